#pragma once
// Steering for objects moved directly. Horizontal: the touch drag's axis
// (KelInputUtil with a steering speed of 3), or the given value when the
// drag gives exactly 0; the object turns by it and runs forward (or, not
// rotatable, slides sideways). AllDirections: the input is a direction on
// the world's ground plane; the object faces it and moves along it.
// PavJoystickSteerController takes its input from the on-screen joystick.

#include "framework/character/pav_steer_mode.h"
#include "platform/core/component.h"
#include "platform/ui/joystick.h"

namespace tulvane::hypercasual::character {

class PavSteerController : public plat::Component {
  PLAT_COMPONENT(PavSteerController, plat::Component)
 public:
  static constexpr float kTouchSteeringSpeed = 3;

  PavSteerMode steerMode = PavSteerMode::AllDirections;
  float currentSpeed = 0;  // units per second
  bool isRotatable = true;
  float rotateSpeed = 0;  // degrees per second at full input

  static void Declare(plat::TypeBuilderFor<PavSteerController> auto& t) {
    t.Field("steerMode", &PavSteerController::steerMode)
        .Range(0, 2)
        .Field("currentSpeed", &PavSteerController::currentSpeed)
        .Range(-1000, 1000)
        .Field("isRotatable", &PavSteerController::isRotatable)
        .Field("rotateSpeed", &PavSteerController::rotateSpeed)
        .Range(0, 36000);
  }

  virtual bool IsRotatable() const { return isRotatable; }
  virtual void SetIsRotatable(bool v) { isRotatable = v; }
  virtual float CurrentSpeed() const { return currentSpeed; }
  virtual void SetCurrentSpeed(float v) { currentSpeed = v; }
  virtual float RotateSpeed() const { return rotateSpeed; }
  virtual void SetRotateSpeed(float v) { rotateSpeed = v; }
  virtual PavSteerMode SteerMode() const { return steerMode; }
  virtual void SetSteerMode(PavSteerMode m) { steerMode = m; }

  virtual void Steer(float horizontalAxisValue, float verticalAxisValue);

 protected:
  virtual void OnSteerAllDirections(float horizontalAxisValue, float verticalAxisValue);
  virtual void OnSteerHorizontal(float horizontalAxisValue);
};

class PavJoystickSteerController : public PavSteerController {
  PLAT_COMPONENT(PavJoystickSteerController, PavSteerController)
 public:
  plat::Ref<plat::Joystick> joystick;  // set in the scene, or the first one of the loaded scenes

  static void Declare(plat::TypeBuilderFor<PavJoystickSteerController> auto& t) {
    t.Field("joystick", &PavJoystickSteerController::joystick);
  }

  using PavSteerController::Steer;
  // Steers by the joystick's axes (0 and 0 without one).
  virtual void Steer();

 protected:
  virtual plat::Joystick* Joystick();
  virtual void SetJoystick(plat::Joystick* j) { joystick = j; }
};

}  // namespace tulvane::hypercasual::character
