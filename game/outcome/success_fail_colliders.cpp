#include "game/outcome/success_fail_colliders.h"

#include "game/racer/layers.h"
#include "game/racer/player_controller.h"
#include "game/racer/success_fail.h"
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
    return;
  }
  someoneHasAlreadyReached = true;
  sf->SetState(GameState::Success);
  if (!isUser) return;
  if (plat::Object* c = confetti.Get()) {
    // The effect travels with the user's racer, straight above its origin.
    c->Tf().SetParent(&racer.Tf(), true);
    c->Tf().SetLocalPosition({0, c->Tf().LocalPosition().y, 0});
  }
}

void FailColliders::OnTriggerEnter(plat::Collider& other) {
  if (other.Obj().CompareTag(kOpponentTag)) {
    GetWorld().Destroy(&other.Obj());
    return;
  }
  SuccessFailColliders::OnTriggerEnter(other);
}

}  // namespace tulvane::brindle
