/*
 * Moves a racer by writing its transform: each frame it steps forward by the settings' speed times
 * the frame time, then turns by the steering value. The joystick component turns pointer drags
 * into that value and hands it over through SetHorizontal. Once an unroll target is set, steering
 * no longer counts: the racer heads for the target, lands exactly on it, takes its facing and
 * walks straight on until StopUnrolling disables the component.
 */
#include "game/racer/player_movement_controller.h"

#include <algorithm>

#include "game/racer/player_character_animation_controller.h"
#include "game/racer/player_controller.h"
#include "game/racer/success_fail.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/screen/screen.h"

namespace tulvane::brindle {

PLAT_REGISTER(PlayerMovementSettings);
PLAT_REGISTER(PlayerMovementController);
PLAT_REGISTER(PlayerMovementJoystickInput);

void PlayerMovementController::Declare(plat::TypeBuilder<PlayerMovementController>& t) {
  t.Field("settings", &PlayerMovementController::settings)
      .Field("playerAnim", &PlayerMovementController::playerAnim)
      .Field("horizontal", &PlayerMovementController::horizontal)
      .Range(-1000, 1000)
      .Field("speedMultiplier", &PlayerMovementController::speedMultiplier)
      .Range(0, 1000)
      .Field("unrollTarget", &PlayerMovementController::unrollTarget)
      .Field("isUnrolling", &PlayerMovementController::isUnrolling);
}

void PlayerMovementController::Start() {
  // An agent already moving (a reloaded state) keeps the pace it had.
  if (auto* agent = GetComponent<plat::NavMeshAgent>())
    if (settings && agent->Velocity() == plat::Vec3(0)) agent->SetSpeed(settings->Speed());
  // The presence of a joystick component is looked up once, so one added after Start does not make
  // this the user's racer.
  isControlledByUser = GetComponent<PlayerMovementJoystickInput>() != nullptr;
  successFail_ = GetComponent<SuccessFail>();
  playerController_ = GetComponent<PlayerController>();
}

void PlayerMovementController::Update() {
  if (plat::Input::PointerDown()) pressSeen_ = true;
  // The order matters: the press is noted first, so a press and release within one frame still
  // count, and the flag is cleared last, or no release would ever count.
  isMouseUp_ = isControlledByUser && plat::Input::PointerReleased() && pressSeen_;
  if (plat::Input::PointerReleased()) pressSeen_ = false;
  if (!settings) throw plat::MissingReferenceError("PlayerMovementController on '" + Obj().Path() + "' has no settings");
  if (auto* a = playerAnim.Get()) a->SetWalkingMultiplier(settings->AnimationSpeed());
  float dt = plat::Time::DeltaTime();

  if (plat::Object* target = unrollTarget.Get()) {
    plat::Vec3 offset = target->Tf().Position() - Tf().Position();
    // Dropping the height keeps the racer level and makes arrival a matter of ground distance
    // alone.
    offset.y = 0;
    if (glm::length(offset) > 1e-6f) Tf().SetRotation(plat::LookRotation(offset));
    // When the rest of the way fits into this frame's step, the racer is placed on the spot
    // instead of overshooting and turning back. At speed 5 and a frame of 0.02 s the step is 0.1:
    // with 0.08 left it lands, with 0.3 left it walks on.
    if (glm::length(offset) <= settings->Speed() * dt) {
      Tf().SetPosition(Tf().Position() + offset);
      distanceWalked_ += glm::length(offset);
      isUnrolling = true;
      Tf().SetRotation(plat::LookRotation(target->Tf().Forward()));
      unrollTarget.Reset();
      return;
    }
    Walk(0);
    return;
  }
  float steering = horizontal;
  if (isUnrolling) {
    steering = 0;
  } else if (SuccessFail* sf = successFail_.Get()) {
    GameState s = sf->State();
    // A racer hit on the ground neither walks nor turns; one hit in the air keeps moving forward
    // unsteered, as a failed one does.
    if (s == GameState::Hit && playerController_ && playerController_->IsGrounded()) return;
    if (s == GameState::Hit || s == GameState::Fail) steering = 0;
  }
  Walk(steering);
}

// The step comes before the turn, so this frame's steering bends the path only from the next frame
// on.
void PlayerMovementController::Walk(float steering) {
  float dt = plat::Time::DeltaTime();
  float step = settings->Speed() * dt;
  Tf().Translate(plat::axis::kForward * step, plat::Space::kSelf);
  distanceWalked_ += step;
  Tf().Rotate(plat::axis::kUp, settings->RotationSpeed() * steering * dt, plat::Space::kSelf);
}

void PlayerMovementController::GoToUnrollTarget(plat::Object* target) {
  unrollTarget = target;
  // With the body frozen, physics cannot push or tip the racer while the transform is steered to
  // the target.
  if (auto* rb = GetComponent<plat::RigidBody>()) rb->SetConstraints(plat::RigidBody::kFreezeAll);
}

void PlayerMovementController::StopUnrolling() {
  isUnrolling = false;
  SetEnabled(false);
}

void PlayerMovementJoystickInput::Declare(plat::TypeBuilder<PlayerMovementJoystickInput>& t) {
  t.Field("screenSideMarginRatio", &PlayerMovementJoystickInput::screenSideMarginRatio)
      .Range(0, 1)
      .Field("joystick", &PlayerMovementJoystickInput::joystick);
}

void PlayerMovementJoystickInput::Start() { playerMovementController = GetComponent<PlayerMovementController>(); }

void PlayerMovementJoystickInput::Update() {
  PlayerMovementController* m = playerMovementController.Get();
  if (!m) return;
  float w = static_cast<float>(plat::Screen::Width());
  float margin = screenSideMarginRatio * w;
  float x = plat::Input::PointerPosition().x;
  if (plat::Input::PointerDown()) {
    // The upper bound is raised to at least the margin because std::clamp needs ordered bounds,
    // which a ratio above 0.5 would break. With a width of 1000 and a ratio of 0.1, a press at 30
    // counts as 100.
    firstTouchX = std::clamp(x, margin, std::max(margin, w - margin));
    pressSeen_ = true;
  }
  if (plat::Input::PointerHeld() && pressSeen_) {
    // A margin of half the screen or more leaves no room to steer.
    float span = w * 0.5f - margin;
    // Full steering takes a drag of half the screen less the margin: at width 1000 and margin 100
    // that is 400, so dragging from 300 to 500 gives 0.5.
    m->SetHorizontal(span > 0 ? std::clamp((x - firstTouchX) / span, -1.0f, 1.0f) : 0.0f);
  }
  if (plat::Input::PointerReleased()) {
    m->SetHorizontal(0);
    pressSeen_ = false;
  }
}

}  // namespace tulvane::brindle
