#pragma once
// The movement module: runs the character forward along its own axis and
// turns it by the horizontal input. A vertical input other than exactly 0
// scales (or, negative, reverses) the forward speed; at exactly 0 the
// character runs at full speed, so a character in AllDirections mode runs on
// with the stick at rest. A dead character is not moved.
// PavContinuousCharacterMovementController moves every frame.

#include "framework/character/pav_character_interfaces.h"
#include "framework/character/pav_character_settings.h"
#include "platform/core/component.h"

namespace tulvane::hypercasual::character {

class PavCharacterMovementController : public plat::Component,
                                       public IPavCharacterMovementController {
  PLAT_COMPONENT(PavCharacterMovementController, plat::Component)
 public:
  std::shared_ptr<PavCharacterMovementSettings> settings;

  static void Declare(plat::TypeBuilderFor<PavCharacterMovementController> auto& t) {
    t.Field("settings", &PavCharacterMovementController::settings);
  }

  IPavCharacterAnimationController* AnimationController() override {
    return animationController_.Get(*this);
  }
  void SetAnimationController(IPavCharacterAnimationController* c) override {
    animationController_.Set(c);
  }
  IPavCharacterInputController* InputController() override { return inputController_.Get(*this); }
  void SetInputController(IPavCharacterInputController* c) override { inputController_.Set(c); }
  std::shared_ptr<PavCharacterMovementSettings> Settings() const override { return settings; }
  void SetSettings(std::shared_ptr<PavCharacterMovementSettings> s) override {
    settings = std::move(s);
  }

  // By the settings' steer mode; Vertical does nothing at all.
  void Move() override;
  void Move(float horizontalAxisValue) override { Move(horizontalAxisValue, 0); }
  void Move(float horizontalAxisValue, float verticalAxisValue) override;

 private:
  PavCharacterMovementSettings& RequireSettings() const;
  IPavCharacterInputController& RequireInput();
  PavModuleRef<IPavCharacterAnimationController> animationController_;
  PavModuleRef<IPavCharacterInputController> inputController_;
};

class PavContinuousCharacterMovementController : public PavCharacterMovementController {
  PLAT_COMPONENT(PavContinuousCharacterMovementController, PavCharacterMovementController)
 public:
  void Update() override { Move(); }
};

}  // namespace tulvane::hypercasual::character
