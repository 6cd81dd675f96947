#pragma once
// The animation module: drives the character's animator through the
// parameter names of its settings asset. Either death animation marks the
// character dead for good; the movement module then stops moving it.

#include "framework/character/pav_character_interfaces.h"
#include "framework/character/pav_character_settings.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"

namespace tulvane::hypercasual::character {

class PavCharacterAnimationController : public plat::Component,
                                        public IPavCharacterAnimationController {
  PLAT_COMPONENT(PavCharacterAnimationController, plat::Component)
 public:
  plat::Ref<plat::Animator> anim;  // set in the scene or found on first use
  bool isDeath = false;
  std::shared_ptr<PavCharacterAnimationParameterSettings> parameterSettings;

  static void Declare(plat::TypeBuilderFor<PavCharacterAnimationController> auto& t) {
    t.Field("anim", &PavCharacterAnimationController::anim)
        .Field("parameterSettings", &PavCharacterAnimationController::parameterSettings);
  }

  plat::Animator* Animator() override;
  void SetAnimator(plat::Animator* animator) override { anim = animator; }
  bool IsDeath() const override { return isDeath; }
  void SetIsDeath(bool death) override { isDeath = death; }
  std::shared_ptr<PavCharacterAnimationParameterSettings> ParameterSettings() const override {
    return parameterSettings;
  }
  void SetParameterSettings(
      std::shared_ptr<PavCharacterAnimationParameterSettings> settings) override {
    parameterSettings = std::move(settings);
  }
  void Initialize() override;
  void Move(float value) override;
  void PlayDeathBackwardAnimation() override;
  void PlayDeathForwardAnimation() override;
  void PlayFightIdleAnimation() override;
  void PlayIdleAnimation() override;
  void PlayJumpAnimation() override;
  void PlayJoyfulJumpAnimation() override;
  void StopMovement() override;

 private:
  // Both required: an error naming what is missing.
  plat::Animator& RequireAnimator();
  PavCharacterAnimationParameterSettings& RequireSettings() const;
  void Fire(int hash);
};

}  // namespace tulvane::hypercasual::character
