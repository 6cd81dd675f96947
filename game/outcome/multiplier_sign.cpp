/*
 * Builds a row of numbered signs and records on the racer the number of the sign it enters. Start
 * measures the template, works out where the first sign stands and adds signs until the row holds
 * the configured count. Each sign stores its number, and when the user's racer enters it passes
 * that number to the score controller and then raises its event. The creator listens to that event
 * on the signs it builds and lengthens the row when the last one is reached.
 */
#include "game/outcome/multiplier_sign.h"

#include <cmath>
#include <string>

#include "game/racer/layers.h"
#include "game/sound/sound_cues.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/loader.h"
#include "platform/ui/text.h"

namespace tulvane::brindle {

PLAT_REGISTER(MultiplierSign);
PLAT_REGISTER(MultiplierSignCreator);
PLAT_REGISTER(UnrollScoreController);

void MultiplierSign::Declare(plat::TypeBuilder<MultiplierSign>& t) {
  t.Field("richText", &MultiplierSign::richText)
      .Field("score", &MultiplierSign::score)
      .Range(0, MultiplierSignCreator::kMaxSigns);
}

void MultiplierSign::AssignScore(int s) {
  score = s;
  if (plat::RichText* label = richText.Get()) label->SetText("x" + std::to_string(s));
}

void MultiplierSign::OnTriggerEnter(plat::Collider& other) {
  // Opponents pass through without a score, a sound or a longer row.
  if (!other.Obj().CompareTag(Tags::Player)) return;
  // The score is overwritten, not kept at its highest: entering sign 5 and then sign 3 leaves 3.
  // It is set before the event is raised, so listeners already find the new value.
  if (auto* scoreController = other.Obj().GetComponent<UnrollScoreController>())
    scoreController->SetScore(score);
  plat::OneShotParams pop;
  pop.pitch = SignPopPitch(score);
  PlayCue(GetWorld(), Cue::SignPop, pop);
  OnMultiplierSignReached.Invoke(score);
}

void MultiplierSignCreator::Declare(plat::TypeBuilder<MultiplierSignCreator>& t) {
  t.Field("multiplierSignTemplate", &MultiplierSignCreator::multiplierSignTemplate)
      .Field("count", &MultiplierSignCreator::count)
      .Range(0, kMaxSigns)
      .Field("downwardTranslationAmount", &MultiplierSignCreator::downwardTranslationAmount)
      .Range(-1000, 1000)
      .Field("hueStep", &MultiplierSignCreator::hueStep)
      .Range(-1, 1)
      .Field("saturation", &MultiplierSignCreator::saturation)
      .Range(0, 1)
      .Field("value", &MultiplierSignCreator::value)
      .Range(0, 1)
      .Field("distanceBetweenTemplates", &MultiplierSignCreator::distanceBetweenTemplates)
      .Range(0, 1000)
      .Field("startingPosition", &MultiplierSignCreator::startingPosition)
      .Range(-1e6, 1e6)
      .Field("activeCount", &MultiplierSignCreator::activeCount)
      .Range(0, kMaxSigns)
      .Check([](const MultiplierSignCreator& c, plat::BuildBudget&) {
        // The row is laid one template depth apart: a template of no depth
        // would put every sign in one place.
        if (c.multiplierSignTemplate && !(c.MeasureTemplateDepth() > 0))
          throw plat::FieldError("the sign template '" + c.multiplierSignTemplate->Path() +
                                 "' has no depth along z, so its signs would stack in one place");
      });
}

float MultiplierSignCreator::MeasureTemplateDepth() const {
  if (!multiplierSignTemplate) return 0;
  // An inactive holder at the origin keeps the instance out of physics and
  // out of every callback; the bounds are then those of the template itself.
  plat::World& w = GetWorld();
  // The holder has to be inactive before the template is instantiated under it, or the probe would
  // come to life in the scene for a moment.
  plat::Object* holder = w.CreateObject("MultiplierSignMeasure");
  holder->SetActive(false);
  plat::Object* probe = plat::Instantiate(multiplierSignTemplate, &holder->Tf());
  plat::Bounds b;
  bool found = probe && plat::MeshRenderer::FindWorldBounds(*probe, b);
  w.Destroy(holder);
  // No template, no probe or no mesh all end as depth 0, which both the load check and Start
  // refuse.
  return found ? b.Size().z : 0;
}

void MultiplierSignCreator::Start() {
  const float depth = MeasureTemplateDepth();
  // Refused as loading refuses it: no row of signs in one place.
  if (!(depth > 0))
    throw plat::Error(
        "MultiplierSignCreator on '" + Obj().Path() +
        "': the sign template has no depth along z, so its signs would stack in one place");
  // The measured depth replaces whatever value was loaded for this field.
  distanceBetweenTemplates = depth;
  // Half a depth forward puts the near edge of a centred sign at the creator. With depth 2, a drop
  // of 0.1 and a creator at the origin facing +z, the first sign stands at (0, -0.1, 1) and the
  // second at z = 3.
  startingPosition = Tf().Position() + Tf().Forward() * (distanceBetweenTemplates * 0.5f) -
                     Tf().Up() * downwardTranslationAmount;
  while (activeCount < count) AddMultiplierSign();
}

plat::Vec4 MultiplierSignCreator::ColorOf(int k) const {
  // With a step of 0.05, sign 5 has hue 0.25, and sign 21 comes to 1.05, which wraps to 0.05, the
  // hue of sign 1.
  float h = std::fmod(hueStep * static_cast<float>(k), 1.0f);
  return plat::Vec4(plat::HsvToRgb(h, saturation, value), 1);
}

void MultiplierSignCreator::AddMultiplierSign() {
  if (!multiplierSignTemplate)
    throw plat::MissingReferenceError("MultiplierSignCreator on '" + Obj().Path() +
                                      "' has no multiplierSignTemplate");
  // Counted up before use, so the first sign is x1 and activeCount is also the number of the last
  // sign built.
  int k = ++activeCount;
  plat::Object* sign =
      plat::Instantiate(multiplierSignTemplate, startingPosition, Tf().Rotation(), &Tf());
  if (auto* renderer = sign->GetComponentInChildren<plat::MeshRenderer>(true))
    renderer->GetMaterial()->color = ColorOf(k);
  MultiplierSign* ms = sign->GetComponentInChildren<MultiplierSign>(true);
  if (ms) ms->AssignScore(k);
  // After the first sign, startingPosition serves as the place of the next one, so signs added
  // during play carry on the row without a gap.
  startingPosition += Tf().Forward() * distanceBetweenTemplates;
  if (ms) {
    // The listener holds a Ref and checks it, so an event raised once the creator is gone adds
    // nothing.
    plat::Ref<MultiplierSignCreator> self(this);
    ms->OnMultiplierSignReached.Add([self](int place) {
      if (MultiplierSignCreator* c = self.Get()) c->CheckCountAndAdd(place);
    });
  }
}

void MultiplierSignCreator::CheckCountAndAdd(int place) {
  // With 10 signs built, entering sign 10 adds x11; entering sign 10 again, or sign 3, adds
  // nothing. At kMaxSigns the row stops growing.
  if (place >= activeCount && activeCount < kMaxSigns) AddMultiplierSign();
}

void UnrollScoreController::Declare(plat::TypeBuilder<UnrollScoreController>& t) {
  t.Field("score", &UnrollScoreController::score).Range(0, MultiplierSignCreator::kMaxSigns);
}

}  // namespace tulvane::brindle
