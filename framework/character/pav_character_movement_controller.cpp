/*
 * Moves the character by one frame's worth per call. The steer mode decides which axes are read
 * from the input module, then the two-axis Move sets the animation speed, steps along the object's
 * own forward axis and turns it. Settings are always required, an input module only when the mode
 * reads one.
 */
#include "framework/character/pav_character_movement_controller.h"

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::character {

PLAT_REGISTER(PavCharacterMovementController);
PLAT_REGISTER(PavContinuousCharacterMovementController);

PavCharacterMovementSettings& PavCharacterMovementController::RequireSettings() const {
  if (!settings)
    throw plat::MissingReferenceError("PavCharacterMovementController on " + Obj().Path() +
                                      " has no settings");
  return *settings;
}

IPavCharacterInputController& PavCharacterMovementController::RequireInput() {
  IPavCharacterInputController* input = InputController();
  if (!input)
    throw plat::MissingReferenceError("PavCharacterMovementController on " + Obj().Path() +
                                      " has no input module");
  return *input;
}

void PavCharacterMovementController::Move() {
  switch (RequireSettings().SteerMode()) {
    case PavSteerMode::Horizontal:
      Move(RequireInput().HorizontalAxisValue());
      break;
    case PavSteerMode::AllDirections: {
      IPavCharacterInputController& input = RequireInput();
      float h = input.HorizontalAxisValue();
      Move(h, input.VerticalAxisValue());
      break;
    }
    case PavSteerMode::Vertical:
      break;
  }
}

void PavCharacterMovementController::Move(float h, float v) {
  PavCharacterMovementSettings& s = RequireSettings();
  // The animation module is optional: without one the character just moves.
  IPavCharacterAnimationController* animation = AnimationController();
  // Checked before the animation call, or the speed that the death animation set to 0 would be
  // raised again.
  if (animation && animation->IsDeath()) return;
  if (animation) animation->Move(s.AnimationSpeed());
  float dt = plat::Time::DeltaTime();
  // With speed 7 and a frame of 0.02 s, v = 0.5 steps 0.07 units, v = -0.5 steps 0.07 back, and v
  // = 0 steps the full 0.14.
  float f = v == 0 ? 1.0f : v;
  Tf().Translate(plat::axis::kForward * (f * s.Speed() * dt), plat::Space::kSelf);
  // Turning after the step means the new heading first counts in the next move. At 100 degrees per
  // second, h = 1 turns 2 degrees in 0.02 s.
  Tf().Rotate(plat::axis::kUp, s.RotationSpeed() * h * dt, plat::Space::kSelf);
}

}  // namespace tulvane::hypercasual::character
