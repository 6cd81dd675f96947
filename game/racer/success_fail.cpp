/*
 * Drives a racer's state: SetState stores the new value, runs its handler and then tells the
 * listeners. Jump is resolved here too: the animation's jump event leads to LandingCheck, which
 * moves the racer to Idle if the detector finds ground and to Fail if not. Fail, Lost and Success
 * switch off parts of the racer, to different extents. The handlers reach those parts through
 * references that Cache collects before the first handler runs.
 */
#include "game/racer/success_fail.h"

#include "game/opponents/player_movement_artificial_input.h"
#include "game/racer/layer_detector.h"
#include "game/racer/player_character_animation_controller.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/trail/trail_renderer_controller.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

namespace tulvane::brindle {

PLAT_REGISTER(SuccessFail);

const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::Start: return "Start";
    case GameState::Success: return "Success";
    case GameState::Fail: return "Fail";
    case GameState::Jump: return "Jump";
    case GameState::Idle: return "Idle";
    case GameState::Lost: return "Lost";
    case GameState::Hit: return "Hit";
  }
  // Reached only by a value outside the enum's names, which SetStateValue can produce since it
  // casts any integer.
  return "?";
}

void SuccessFail::Declare(plat::TypeBuilder<SuccessFail>& t) {
  // The state is exposed through its setter, not as a plain field, so writing it runs the handler
  // as well.
  t.Field("jumpDetector", &SuccessFail::jumpDetector)
      .Property("state", &SuccessFail::StateValue, &SuccessFail::SetStateValue)
      .Range(0, 6);
}

void SuccessFail::Start() {
  // The parts are found first so that the Idle handler can reach them.
  Cache();
  // A state read from a file (a reloaded dump of a racer that had fallen,
  // jumped or finished) stands; a new racer starts Idle.
  if (state_ == GameState::Start) SetState(GameState::Idle);
}

// Both Start and SetState call this, because a state may be set before Start has run. The search
// happens once; parts added later are not picked up.
void SuccessFail::Cache() {
  if (cached_) return;
  cached_ = true;
  colliders.clear();
  for (auto* c : Obj().GetComponentsInChildren<plat::Collider>(true)) colliders.emplace_back(c);
  animationController_ = GetComponentInChildren<PlayerCharacterAnimationController>(true);
  player_ = GetComponent<PlayerController>();
  playerMovement_ = GetComponent<PlayerMovementController>();
  trailRendererController_ = GetComponentInChildren<TrailRendererController>(true);
  if (plat::Object* c = GetWorld().FindWithTag("ConfettiExplosion")) confettiParticles_ = c->GetComponent<plat::ParticleSystem>();
}

void SuccessFail::SetState(GameState s) {
  if (s == state_) return;
  // Stored before the handler runs, so whatever the handler calls already reads the new state, and
  // a repeated request for it returns above.
  state_ = s;
  Cache();
  switch (s) {
    case GameState::Start: break;
    case GameState::Idle: WhenIdle(); break;
    case GameState::Jump: WhenJump(); break;
    case GameState::Hit: WhenHit(); break;
    case GameState::Fail: WhenFail(false); break;
    case GameState::Lost: WhenFail(true); break;
    case GameState::Success: WhenSuccess(); break;
  }
  OnStateChanged.Invoke(s);
}

void SuccessFail::WhenIdle() {
  // Gravity is off during a jump, so a racer that has landed needs it back.
  if (auto* rb = GetComponent<plat::RigidBody>()) rb->SetUseGravity(true);
}

void SuccessFail::WhenJump() {
  // Counted before the animation lookup, so a jump without an animation controller still shows in
  // the summary, though no landing check is registered for it.
  ++jumpCount_;
  PlayerCharacterAnimationController* a = animationController_.Get();
  if (!a) return;
  a->Jump();
  // One landing check per jump: a check left over from an earlier jump
  // would land the racer twice.
  if (landingToken_ == 0) landingToken_ = a->OnJumpEvent.Add([this] { LandingCheck(); });
}

void SuccessFail::LandingCheck() {
  if (auto* a = animationController_.Get()) a->OnJumpEvent.Remove(landingToken_);
  // Cleared only after Remove has used it, and before any state change, so that the next jump can
  // register its own check.
  landingToken_ = 0;
  // Only a racer still in the air lands: one hit or failed meanwhile stays so.
  if (state_ != GameState::Jump) return;
  // A missing detector counts as no ground, and the racer fails.
  if (jumpDetector && jumpDetector->IsDetecting()) {
    SetState(GameState::Idle);
    StartRoutine("ChangeEnabledOfPlowRoutine", ChangeEnabledOfPlowRoutine());
    if (auto* a = animationController_.Get()) a->Continue();
  } else {
    SetState(GameState::Fail);
  }
}

// Gives back the plow that was switched off at take-off, 0.35 seconds after landing. The player is
// looked up after the wait, as the reference may have emptied by then.
plat::Routine SuccessFail::ChangeEnabledOfPlowRoutine() {
  co_await plat::WaitForSeconds{0.35f};
  if (auto* p = player_.Get()) p->ChangeEnabledOfPlowAndCopy(true);
}

void SuccessFail::WhenHit() {
  if (auto* a = animationController_.Get()) a->GetHit();
}

void SuccessFail::WhenFail(bool lost) {
  // A racer that fails out of a jump has its gravity off and would otherwise hang in the air
  // instead of falling.
  if (auto* rb = GetComponent<plat::RigidBody>()) rb->SetUseGravity(true);
  if (auto* t = trailRendererController_.Get()) {
    t->hasInstance = false;
    t->trailObject.Reset();
    t->SetEnabled(false);
  }
  if (auto* a = animationController_.Get()) a->SetIsDead(true);
  if (auto* p = player_.Get()) p->SetEnabled(false);
  // A plain Fail ends here with movement still enabled, so the racer drifts forward unsteered as
  // it falls. Lost goes on to stop the movement and the artificial input and to put the curl away.
  if (!lost) return;
  if (auto* a = animationController_.Get()) a->Lose();
  if (auto* p = player_.Get()) p->DisablePlowAndCurl();
  if (auto* m = playerMovement_.Get()) m->SetEnabled(false);
  if (auto* d = GetComponent<PlayerMovementArtificialInput>()) d->SetEnabled(false);
}

void SuccessFail::WhenSuccess() {
  PlayerMovementController* m = playerMovement_.Get();
  // The user's racer keeps its controller and curl running, since it still has to walk to the
  // target and unroll. Any other racer celebrates on the spot and is switched off at once.
  if (m && m->IsControlledByUser()) {
    if (plat::Object* target = GetWorld().FindWithTag("UnrollTarget")) m->GoToUnrollTarget(target);
    if (auto* a = animationController_.Get()) a->CelebrationWalk();
  } else {
    if (auto* a = animationController_.Get()) a->Success();
    if (auto* p = player_.Get()) {
      p->DisablePlowAndCurl();
      p->SetEnabled(false);
    }
    if (m) m->SetEnabled(false);
    if (auto* d = GetComponent<PlayerMovementArtificialInput>()) d->SetEnabled(false);
  }
  // Confetti already playing, for instance from a racer that finished earlier, is not restarted.
  if (auto* c = confettiParticles_.Get())
    if (!c->IsPlaying()) c->Play(true);
}

}  // namespace tulvane::brindle
