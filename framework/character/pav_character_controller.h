#pragma once
// The character root: ties the animation, input and movement modules
// together and initialises the animation module before the first frame.

#include "framework/character/pav_character_interfaces.h"
#include "platform/core/component.h"

namespace tulvane::hypercasual::character {

class PavCharacterController : public plat::Component, public IPavCharacterController {
  PLAT_COMPONENT(PavCharacterController, plat::Component)
 public:
  IPavCharacterAnimationController* AnimationController() override { return animation_.Get(*this); }
  void SetAnimationController(IPavCharacterAnimationController* c) override { animation_.Set(c); }
  IPavCharacterInputController* InputController() override { return input_.Get(*this); }
  void SetInputController(IPavCharacterInputController* c) override { input_.Set(c); }
  IPavCharacterMovementController* MovementController() override { return movement_.Get(*this); }
  void SetMovementController(IPavCharacterMovementController* c) override { movement_.Set(c); }

  // An error without an animation module.
  void Start() override;

 private:
  PavModuleRef<IPavCharacterAnimationController> animation_;
  PavModuleRef<IPavCharacterInputController> input_;
  PavModuleRef<IPavCharacterMovementController> movement_;
};

}  // namespace tulvane::hypercasual::character
