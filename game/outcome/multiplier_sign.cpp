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
  t.Field("richText", &MultiplierSign::richText).Field("score", &MultiplierSign::score);
}

void MultiplierSign::AssignScore(int s) {
  score = s;
  if (plat::RichText* label = richText.Get()) label->SetText("x" + std::to_string(s));
}

void MultiplierSign::OnTriggerEnter(plat::Collider& other) {
  if (!other.Obj().CompareTag(Tags::Player)) return;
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
      .Field("downwardTranslationAmount", &MultiplierSignCreator::downwardTranslationAmount)
      .Field("hueStep", &MultiplierSignCreator::hueStep)
      .Field("saturation", &MultiplierSignCreator::saturation)
      .Field("value", &MultiplierSignCreator::value)
      .Field("distanceBetweenTemplates", &MultiplierSignCreator::distanceBetweenTemplates)
      .Field("startingPosition", &MultiplierSignCreator::startingPosition)
      .Field("activeCount", &MultiplierSignCreator::activeCount);
}

float MultiplierSignCreator::MeasureTemplateDepth() const {
  if (!multiplierSignTemplate) return 0;
  // An inactive holder at the origin keeps the instance out of physics and
  // out of every callback; the bounds are then those of the template itself.
  plat::World& w = GetWorld();
  plat::Object* holder = w.CreateObject("MultiplierSignMeasure");
  holder->SetActive(false);
  plat::Object* probe = plat::Instantiate(multiplierSignTemplate, &holder->Tf());
  plat::Bounds b;
  bool found = probe && plat::MeshRenderer::FindWorldBounds(*probe, b);
  w.Destroy(holder);
  return found ? b.Size().z : 0;
}

void MultiplierSignCreator::Start() {
  distanceBetweenTemplates = MeasureTemplateDepth();
  if (distanceBetweenTemplates <= 0)
    plat::Log::Warning(
        "MultiplierSignCreator on '" + Obj().Path() +
        "': the sign template has no depth along z, so its signs stack in one place");
  startingPosition = Tf().Position() + Tf().Forward() * (distanceBetweenTemplates * 0.5f) -
                     Tf().Up() * downwardTranslationAmount;
  while (activeCount < count) AddMultiplierSign();
}

plat::Vec4 MultiplierSignCreator::ColorOf(int k) const {
  float h = std::fmod(hueStep * static_cast<float>(k), 1.0f);
  return plat::Vec4(plat::HsvToRgb(h, saturation, value), 1);
}

void MultiplierSignCreator::AddMultiplierSign() {
  if (!multiplierSignTemplate)
    throw plat::MissingReferenceError("MultiplierSignCreator on '" + Obj().Path() +
                                      "' has no multiplierSignTemplate");
  int k = ++activeCount;
  plat::Object* sign =
      plat::Instantiate(multiplierSignTemplate, startingPosition, Tf().Rotation(), &Tf());
  if (auto* renderer = sign->GetComponentInChildren<plat::MeshRenderer>(true))
    renderer->GetMaterial()->color = ColorOf(k);
  MultiplierSign* ms = sign->GetComponentInChildren<MultiplierSign>(true);
  if (ms) ms->AssignScore(k);
  startingPosition += Tf().Forward() * distanceBetweenTemplates;
  if (ms) {
    plat::Ref<MultiplierSignCreator> self(this);
    ms->OnMultiplierSignReached.Add([self](int place) {
      if (MultiplierSignCreator* c = self.Get()) c->CheckCountAndAdd(place);
    });
  }
}

void MultiplierSignCreator::CheckCountAndAdd(int place) {
  if (place >= activeCount) AddMultiplierSign();
}

void UnrollScoreController::Declare(plat::TypeBuilder<UnrollScoreController>& t) {
  t.Field("score", &UnrollScoreController::score);
}

}  // namespace tulvane::brindle
