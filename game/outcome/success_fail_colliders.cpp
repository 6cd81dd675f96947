#include "game/outcome/success_fail_colliders.h"

#include "game/racer/layers.h"
#include "game/racer/player_controller.h"
#include "game/racer/success_fail.h"
#include "game/sound/sound_cues.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace tulvane::brindle {

PLAT_REGISTER(SuccessFailColliders);
PLAT_REGISTER(SuccessColliders);
PLAT_REGISTER(FailColliders);

namespace {
constexpr const char* kOpponentTag = "Opponent";
constexpr const char* kConfettiTag = "ConfettiExplosion";
}  // namespace

void SuccessFailColliders::Start() {
  FindUiManagement();
}

void SuccessFailColliders::FindUiManagement() { uiManagement = GetWorld().FindObjectOfType<UIManagement>(); }

void SuccessFailColliders::OpenFinishScreen() {
  if (UIManagement* ui = uiManagement.Get()) ui->OpenFinishScreen();
}

void SuccessFailColliders::OnTriggerEnter(plat::Collider& other) {
  if (other.Obj().CompareTag(Tags::Player)) OpenFinishScreen();
}

void SuccessColliders::Declare(plat::TypeBuilder<SuccessColliders>& t) {
  t.Field("someoneHasAlreadyReached", &SuccessColliders::someoneHasAlreadyReached)
      .Field("confetti", &SuccessColliders::confetti);
}

void SuccessColliders::Start() {
  SuccessFailColliders::Start();
  someoneHasAlreadyReached = false;
  confetti = GetWorld().FindWithTag(kConfettiTag);
}

void SuccessColliders::OnTriggerEnter(plat::Collider& other) {
  plat::Object& racer = other.Obj();
  bool isUser = racer.CompareTag(Tags::Player);
  if (!isUser && !racer.CompareTag(kOpponentTag)) return;
  if (!racer.GetComponent<PlayerController>()) return;
  SuccessFail* sf = racer.GetComponent<SuccessFail>();
  if (!sf) return;
  // A falling racer passes through; a racer already counted here (its
  // collider left the volume and came back) keeps its result.
  GameState s = sf->State();
  if (s == GameState::Fail || s == GameState::Success || s == GameState::Lost) return;

  // From here on only the racer's own components move it.
  if (auto* rb = racer.GetComponent<plat::RigidBody>())
    rb->SetConstraints(plat::RigidBody::kFreezeAll);

  if (someoneHasAlreadyReached) {
    sf->SetState(GameState::Lost);
    if (isUser) PlayLevelResult(GetWorld(), false);
    return;
  }
  someoneHasAlreadyReached = true;
  sf->SetState(GameState::Success);
  if (!isUser) return;
  PlayLevelResult(GetWorld(), true);
  if (plat::Object* c = confetti.Get()) {
    // The effect travels with the user's racer, straight above its origin.
    c->Tf().SetParent(&racer.Tf(), true);
    c->Tf().SetLocalPosition({0, c->Tf().LocalPosition().y, 0});
  }
}

void FailColliders::OnTriggerEnter(plat::Collider& other) {
  plat::Object& racer = other.Obj();
  bool isOpponent = racer.CompareTag(kOpponentTag);
  if (isOpponent || racer.CompareTag(Tags::Player)) Splash(racer);
  if (isOpponent) {
    GetWorld().Destroy(&racer);
    return;
  }
  // The user's racer in the water has failed, whatever it was doing (it may
  // slip off a bridge while still walking): otherwise the level-ending
  // routine finds no result and the level never ends.
  if (other.Obj().CompareTag(Tags::Player))
    if (auto* sf = other.Obj().GetComponent<SuccessFail>()) {
      GameState s = sf->State();
      if (s != GameState::Fail && s != GameState::Success && s != GameState::Lost) sf->SetState(GameState::Fail);
    }
  SuccessFailColliders::OnTriggerEnter(other);
}

void FailColliders::Splash(plat::Object& racer) {
  // A racer with several colliders enters once per collider: one splash.
  std::erase_if(splashed_, [](const plat::Ref<plat::Object>& r) { return !r; });
  for (auto& r : splashed_)
    if (r.Get() == &racer) return;
  splashed_.push_back(&racer);
  PlaySplash(GetWorld(), racer.Tf().Position());
}

}  // namespace tulvane::brindle
