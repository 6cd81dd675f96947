/*
 * Lets the character's root, movement, animation and input components call one another without
 * including each other's classes. A component that needs a module holds a PavModuleRef to it,
 * which searches on first read and then answers from its cache. The template's definitions sit in
 * the header because they are instantiated for each interface where they are used.
 */
#pragma once
// The three character modules meet only through these interfaces.

#include <memory>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace plat {
class Animator;
}

namespace tulvane::hypercasual::character {

// Declarations are enough here, since the settings pass through these interfaces only as shared
// pointers.
class PavCharacterAnimationParameterSettings;
class PavCharacterMovementSettings;

class IPavCharacterAnimationController {
 public:
  virtual ~IPavCharacterAnimationController() = default;
  virtual plat::Animator* Animator() = 0;
  virtual void SetAnimator(plat::Animator* animator) = 0;
  // The movement module asks this before each move and stands still when it is true.
  virtual bool IsDeath() const = 0;
  virtual void SetIsDeath(bool death) = 0;
  virtual std::shared_ptr<PavCharacterAnimationParameterSettings> ParameterSettings() const = 0;
  virtual void SetParameterSettings(
      std::shared_ptr<PavCharacterAnimationParameterSettings> settings) = 0;
  // Must run before Move or a Play method, because it computes the hashes they send to the
  // animator.
  virtual void Initialize() = 0;
  virtual void Move(float value) = 0;
  virtual void PlayDeathBackwardAnimation() = 0;
  virtual void PlayDeathForwardAnimation() = 0;
  virtual void PlayFightIdleAnimation() = 0;
  virtual void PlayIdleAnimation() = 0;
  virtual void PlayJumpAnimation() = 0;
  virtual void PlayJoyfulJumpAnimation() = 0;
  virtual void StopMovement() = 0;
};

class IPavCharacterInputController {
 public:
  virtual ~IPavCharacterInputController() = default;
  virtual float HorizontalAxisValue() = 0;
  virtual void SetHorizontalAxisValue(float value) = 0;
  virtual float VerticalAxisValue() = 0;
  virtual void SetVerticalAxisValue(float value) = 0;
};

class IPavCharacterMovementController {
 public:
  virtual ~IPavCharacterMovementController() = default;
  virtual IPavCharacterAnimationController* AnimationController() = 0;
  virtual void SetAnimationController(IPavCharacterAnimationController* controller) = 0;
  virtual IPavCharacterInputController* InputController() = 0;
  virtual void SetInputController(IPavCharacterInputController* controller) = 0;
  virtual std::shared_ptr<PavCharacterMovementSettings> Settings() const = 0;
  virtual void SetSettings(std::shared_ptr<PavCharacterMovementSettings> settings) = 0;
  // Reads the input module by the settings' steer mode, then forwards to one of the overloads
  // below.
  virtual void Move() = 0;
  // Same as a vertical value of 0, which means full forward speed and not a stop.
  virtual void Move(float horizontalAxisValue) = 0;
  virtual void Move(float horizontalAxisValue, float verticalAxisValue) = 0;
};

class IPavCharacterController {
 public:
  virtual ~IPavCharacterController() = default;
  virtual IPavCharacterAnimationController* AnimationController() = 0;
  virtual void SetAnimationController(IPavCharacterAnimationController* controller) = 0;
  virtual IPavCharacterInputController* InputController() = 0;
  virtual void SetInputController(IPavCharacterInputController* controller) = 0;
  virtual IPavCharacterMovementController* MovementController() = 0;
  virtual void SetMovementController(IPavCharacterMovementController* controller) = 0;
};

// A module reference resolved on first read: a component of that kind on
// the owner's object, else the first one among its children. A found module
// is kept while it lives; when none is found the next read looks again.
template <class I>
class PavModuleRef {
 public:
  I* Get(const plat::Component& owner);
  void Set(I* module);

 private:
  // Tells whether the module still lives; module_ is a plain pointer and cannot, so it is only
  // handed out after this has been checked or both have just been set.
  plat::Ref<plat::Component> component_;
  I* module_ = nullptr;
};

template <class I>
I* PavModuleRef<I>::Get(const plat::Component& owner) {
  // While the component lives no search is made, so a nearer module added later does not replace
  // the cached one.
  if (component_) return module_;
  I* found = owner.GetComponent<I>();
  if (!found) found = owner.GetComponentInChildren<I>();
  Set(found);
  return module_;
}

template <class I>
void PavModuleRef<I>::Set(I* module) {
  module_ = module;
  // Casts across from the interface to the component base of the same object. A module that is not
  // a component gives null and is dropped below, which has the same effect as Set(nullptr): the
  // next Get searches again.
  component_ = module ? dynamic_cast<plat::Component*>(module) : nullptr;
  if (!component_) module_ = nullptr;
}

}  // namespace tulvane::hypercasual::character
