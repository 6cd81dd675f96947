/*
 * Turns calls from game code into animator parameters and, for the user's racer, into the end of
 * the level. Awake must run first, since it finds the animator, the movement controller and the
 * in-level UI that the later calls use. Without an animator the animation is skipped, but the
 * finish screen is still asked for.
 */
#include "game/racer/player_character_animation_controller.h"

#include "game/outcome/ui_management.h"
#include "game/racer/player_movement_controller.h"

#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(PlayerCharacterAnimationController);

void PlayerCharacterAnimationController::Declare(plat::TypeBuilder<PlayerCharacterAnimationController>& t) {
  t.Field("anim", &PlayerCharacterAnimationController::anim);
  t.Method("OnFall", &PlayerCharacterAnimationController::OnFall)
      .Method("OnJump", &PlayerCharacterAnimationController::OnJump)
      .Method("OnFallFlatEnded", &PlayerCharacterAnimationController::OnFallFlatEnded);
}

void PlayerCharacterAnimationController::Awake() {
  animParamBoolDeadHashId_ = plat::Animator::StringToHash("Dead");
  animParamTriggerSuccessId_ = plat::Animator::StringToHash("Success");
  // An animator set in the scene wins over the one on this object.
  if (!anim) anim = GetComponent<plat::Animator>();
  playerMovement_ = GetComponentInParent<PlayerMovementController>(true);
  uiManagement = GetWorld().FindObjectOfType<UIManagement>();
}

void PlayerCharacterAnimationController::Success() {
  Trigger("Success");
  OpenFinishScreenForUser();
}

void PlayerCharacterAnimationController::Lose() {
  Trigger("Loss");
  OpenFinishScreenForUser();
}

// A racer without a movement controller counts as not the user's, so it never ends the level.
void PlayerCharacterAnimationController::OpenFinishScreenForUser() {
  PlayerMovementController* m = playerMovement_.Get();
  if (!m || !m->IsControlledByUser()) return;
  // A scene without the in-level UI (a bare test course) ends nothing.
  if (UIManagement* ui = uiManagement.Get()) ui->OpenFinishScreen();
}

void PlayerCharacterAnimationController::SetIsDead(bool dead) {
  // Repeating the current value does not reach the animator.
  if (dead == isDead_) return;
  isDead_ = dead;
  if (plat::Animator* a = anim.Get()) a->SetBool(animParamBoolDeadHashId_, dead);
}

// Each call with true fires the trigger again, even while dancing. Unlike Success(), it does not
// ask for the finish screen; false only clears the flag.
void PlayerCharacterAnimationController::SetIsDancing(bool dancing) {
  isDancing_ = dancing;
  if (dancing)
    if (plat::Animator* a = anim.Get()) a->SetTrigger(animParamTriggerSuccessId_);
}

void PlayerCharacterAnimationController::SetWalkingMultiplier(float v) {
  walkingMultiplier_ = v;
  if (plat::Animator* a = anim.Get()) a->SetFloat("WalkingMultiplier", v);
}

void PlayerCharacterAnimationController::Disable() {
  if (plat::Animator* a = anim.Get()) a->SetEnabled(false);
}

void PlayerCharacterAnimationController::Enable() {
  if (plat::Animator* a = anim.Get()) a->SetEnabled(true);
}

}  // namespace tulvane::brindle
