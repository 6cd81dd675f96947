#pragma once
// The input module: the on-screen joystick's two axes, each read afresh.
// A value set by hand lasts until the next read.

#include "framework/character/pav_character_interfaces.h"
#include "platform/core/component.h"
#include "platform/ui/joystick.h"

namespace tulvane::hypercasual::character {

class PavCharacterInputController : public plat::Component, public IPavCharacterInputController {
  PLAT_COMPONENT(PavCharacterInputController, plat::Component)
 public:
  plat::Ref<plat::Joystick> joystick;  // set in the scene, or the first one of the loaded scenes
  float horizontalAxisValue = 0;
  float verticalAxisValue = 0;

  static void Declare(plat::TypeBuilderFor<PavCharacterInputController> auto& t) {
    t.Field("joystick", &PavCharacterInputController::joystick);
  }

  // 0 without a joystick.
  float HorizontalAxisValue() override;
  void SetHorizontalAxisValue(float value) override { horizontalAxisValue = value; }
  float VerticalAxisValue() override;
  void SetVerticalAxisValue(float value) override { verticalAxisValue = value; }

 protected:
  virtual plat::Joystick* Joystick();
  virtual void SetJoystick(plat::Joystick* j) { joystick = j; }
};

// The first on-screen joystick of the loaded scenes, or none.
plat::Joystick* FindJoystick();

}  // namespace tulvane::hypercasual::character
