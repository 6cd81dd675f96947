#pragma once
// The racer's one door to its animator: fires the triggers of its moves,
// keeps the "Dead" flag and the walk speed, and relays the clips' events.
// The user's racer's final "Success" or "Loss" asks the in-level UI to end
// the level.

#include "platform/anim/animator.h"
#include "platform/core/event.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

class PlayerMovementController;
class UIManagement;

class PlayerCharacterAnimationController : public plat::Component {
  PLAT_COMPONENT(PlayerCharacterAnimationController, plat::Component)
 public:
  plat::Ref<plat::Animator> anim;
  plat::Ref<UIManagement> uiManagement;
  plat::Event<> OnFallEvent;
  plat::Event<> OnJumpEvent;
  plat::Event<> OnFallFlatEndedEvent;

  static void Declare(plat::TypeBuilder<PlayerCharacterAnimationController>& t);

  void Awake() override;

  virtual bool IsDead() const { return isDead_; }
  virtual void SetIsDead(bool dead);
  virtual bool IsDancing() const { return isDancing_; }
  virtual void SetIsDancing(bool dancing);
  float WalkingMultiplier() const { return walkingMultiplier_; }
  void SetWalkingMultiplier(float v);

  virtual void Jump() { Trigger("Jump"); }
  virtual void Continue() { Trigger("Continue"); }
  virtual void Success();
  virtual void CelebrationWalk() { Trigger("CelebrationWalk"); }
  virtual void Lose();
  virtual void GetHit() { Trigger("GetHit"); }
  virtual void GetUp() { Trigger("GetUp"); }
  virtual void StartFalling() { Trigger("StartFalling"); }
  virtual void Disable();
  virtual void Enable();

  // Animation events.
  void OnFall() { OnFallEvent.Invoke(); }
  void OnJump() { OnJumpEvent.Invoke(); }
  void OnFallFlatEnded() { OnFallFlatEndedEvent.Invoke(); }

 protected:
  plat::Animator* GetAnimator() const { return anim.Get(); }
  void SetAnimator(plat::Animator* a) { anim = a; }

 private:
  void Trigger(const char* name) {
    if (plat::Animator* a = anim.Get()) a->SetTrigger(name);
  }
  void OpenFinishScreenForUser();
  bool isDead_ = false;
  bool isDancing_ = false;
  float walkingMultiplier_ = 0;
  int animParamBoolDeadHashId_ = 0;
  int animParamTriggerSuccessId_ = 0;
  plat::Ref<PlayerMovementController> playerMovement_;
};

}  // namespace tulvane::brindle
