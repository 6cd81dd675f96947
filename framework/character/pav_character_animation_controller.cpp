/*
 * Turns character actions into animator calls: a float for the running speed and a trigger for
 * each pose, addressed by the hashes kept in the settings asset. Those hashes are filled by
 * Initialize, so it has to run before Move or a Play method. Settings and animator are checked at
 * every use, and a missing one throws instead of being skipped.
 */
#include "framework/character/pav_character_animation_controller.h"

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::character {

PLAT_REGISTER(PavCharacterAnimationController);

plat::Animator* PavCharacterAnimationController::Animator() {
  if (!anim) {
    // The object's own animator wins over one in its children. A miss leaves anim empty, so the
    // next call searches again.
    plat::Animator* found = GetComponent<plat::Animator>();
    if (!found) found = GetComponentInChildren<plat::Animator>();
    anim = found;
  }
  return anim.Get();
}

plat::Animator& PavCharacterAnimationController::RequireAnimator() {
  plat::Animator* a = Animator();
  if (!a)
    throw plat::MissingReferenceError("PavCharacterAnimationController on " + Obj().Path() +
                                      " has no animator");
  return *a;
}

PavCharacterAnimationParameterSettings& PavCharacterAnimationController::RequireSettings() const {
  if (!parameterSettings)
    throw plat::MissingReferenceError("PavCharacterAnimationController on " + Obj().Path() +
                                      " has no parameter settings");
  return *parameterSettings;
}

void PavCharacterAnimationController::Initialize() {
  // The hashes are written into the asset itself, so characters holding the same asset share them.
  RequireSettings().Initialize();
}

void PavCharacterAnimationController::Move(float value) {
  RequireAnimator().SetFloat(RequireSettings().MoveSpeedParameterHashId(), value);
}

void PavCharacterAnimationController::StopMovement() {
  Move(0);
}

void PavCharacterAnimationController::Fire(int hash) {
  // The speed goes to 0 before the trigger is set, so the pose does not start with the last
  // running speed still in the animator.
  StopMovement();
  RequireAnimator().SetTrigger(hash);
}

void PavCharacterAnimationController::PlayIdleAnimation() {
  Fire(RequireSettings().IdleParameterHashId());
}
void PavCharacterAnimationController::PlayFightIdleAnimation() {
  Fire(RequireSettings().FightIdleParameterHashId());
}
void PavCharacterAnimationController::PlayJumpAnimation() {
  Fire(RequireSettings().JumpParameterHashId());
}
void PavCharacterAnimationController::PlayJoyfulJumpAnimation() {
  Fire(RequireSettings().JoyfulJumpParameterHashId());
}

void PavCharacterAnimationController::PlayDeathBackwardAnimation() {
  // Marked before the calls that can throw, so the character counts as dead even if its settings
  // or animator are missing.
  SetIsDeath(true);
  Fire(RequireSettings().DeathBackwardParameterHashId());
}

void PavCharacterAnimationController::PlayDeathForwardAnimation() {
  SetIsDeath(true);
  Fire(RequireSettings().DeathForwardParameterHashId());
}

}  // namespace tulvane::hypercasual::character
