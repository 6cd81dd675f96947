/*
 * Reads the joystick's axes on demand and keeps the last reading in the public fields, finding a
 * joystick in the loaded scenes when none is set.
 */
#include "framework/character/pav_character_input_controller.h"

#include "platform/core/world.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::character {

PLAT_REGISTER(PavCharacterInputController);

plat::Joystick* FindJoystick() {
  return plat::World::Get().FindObjectOfType<plat::Joystick>();
}

plat::Joystick* PavCharacterInputController::Joystick() {
  // An empty result is not remembered, so a joystick that appears later is found on a later read.
  if (!joystick) joystick = FindJoystick();
  return joystick.Get();
}

float PavCharacterInputController::HorizontalAxisValue() {
  plat::Joystick* j = Joystick();
  horizontalAxisValue = j ? j->Horizontal() : 0.0f;
  return horizontalAxisValue;
}

float PavCharacterInputController::VerticalAxisValue() {
  plat::Joystick* j = Joystick();
  verticalAxisValue = j ? j->Vertical() : 0.0f;
  return verticalAxisValue;
}

}  // namespace tulvane::hypercasual::character
