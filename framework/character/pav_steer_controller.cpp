/*
 * Steers an object by moving its transform directly, with the mode choosing between a run-and-turn
 * handler and a world-direction one. The joystick subclass only supplies the axes and goes through
 * the same Steer. Each call applies one frame's time, so it is meant to be called once per frame.
 */
#include "framework/character/pav_steer_controller.h"

#include "foundation/input/kel_input_util.h"
#include "framework/character/pav_character_input_controller.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::character {

PLAT_REGISTER(PavSteerController);
PLAT_REGISTER(PavJoystickSteerController);

void PavSteerController::Steer(float h, float v) {
  switch (SteerMode()) {
    case PavSteerMode::Horizontal: {
      float axis = KelInputUtil::GetCrossPlatformHorizontalAxis(kTouchSteeringSpeed);
      OnSteerHorizontal(axis == 0 ? h : axis);
      break;
    }
    case PavSteerMode::AllDirections:
      OnSteerAllDirections(h, v);
      break;
    case PavSteerMode::Vertical:
      break;
  }
}

void PavSteerController::OnSteerAllDirections(float h, float v) {
  // The direction's length scales the speed: (0.5, 0) moves at half of CurrentSpeed, (0.6, 0.8) at
  // all of it.
  plat::Vec3 d = plat::axis::kRight * h + plat::axis::kForward * v;
  if (IsRotatable()) Tf().LookAt(Tf().Position() + d);
  Tf().Translate(d * (plat::Time::DeltaTime() * CurrentSpeed()), plat::Space::kWorld);
}

void PavSteerController::OnSteerHorizontal(float h) {
  float dt = plat::Time::DeltaTime();
  // Turned before the step, which is in the object's own space and so already follows the new
  // heading.
  if (IsRotatable()) Tf().Rotate(plat::axis::kUp, dt * h * RotateSpeed(), plat::Space::kSelf);
  plat::Vec3 d = plat::axis::kForward;
  // Sideways motion is added to the forward run: h = 1 moves along (1, 0, 1), diagonally.
  if (!IsRotatable()) d += plat::axis::kRight * h;
  Tf().Translate(d * (dt * CurrentSpeed()), plat::Space::kSelf);
}

plat::Joystick* PavJoystickSteerController::Joystick() {
  if (!joystick) joystick = FindJoystick();
  return joystick.Get();
}

void PavJoystickSteerController::Steer() {
  plat::Joystick* j = Joystick();
  Steer(j ? j->Horizontal() : 0.0f, j ? j->Vertical() : 0.0f);
}

}  // namespace tulvane::hypercasual::character
