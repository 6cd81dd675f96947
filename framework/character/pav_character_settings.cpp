/*
 * Registers both settings assets, declares the fields of the animation one and turns its parameter
 * names into the integer hashes that the animation module passes to the animator.
 */
#include "framework/character/pav_character_settings.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::character {

PLAT_REGISTER(PavCharacterMovementSettings);
PLAT_REGISTER(PavCharacterAnimationParameterSettings);

void PavCharacterAnimationParameterSettings::Declare(
    plat::TypeBuilder<PavCharacterAnimationParameterSettings>& t) {
  using S = PavCharacterAnimationParameterSettings;
  // Only the names are declared. The hashes are derived from them at run time, so a new parameter
  // needs a name here and a matching line in Initialize.
  t.Field("idleParameterName", &S::idleParameterName)
      .Field("deathBackwardParameterName", &S::deathBackwardParameterName)
      .Field("deathForwardParameterName", &S::deathForwardParameterName)
      .Field("fightIdleParameterName", &S::fightIdleParameterName)
      .Field("jumpParameterName", &S::jumpParameterName)
      .Field("joyfulJumpParameterName", &S::joyfulJumpParameterName)
      .Field("moveSpeedParameterName", &S::moveSpeedParameterName);
}

void PavCharacterAnimationParameterSettings::Initialize() {
  // Each hash is a snapshot of its name: changing a name afterwards has no effect until Initialize
  // runs again. Two parameters given the same name share one hash and so address the same animator
  // parameter.
  SetDeathBackwardParameterHashId(plat::Animator::StringToHash(deathBackwardParameterName));
  SetDeathForwardParameterHashId(plat::Animator::StringToHash(deathForwardParameterName));
  SetFightIdleParameterHashId(plat::Animator::StringToHash(fightIdleParameterName));
  SetIdleParameterHashId(plat::Animator::StringToHash(idleParameterName));
  SetJumpParameterHashId(plat::Animator::StringToHash(jumpParameterName));
  SetJoyfulJumpParameterHashId(plat::Animator::StringToHash(joyfulJumpParameterName));
  SetMoveSpeedParameterHashId(plat::Animator::StringToHash(moveSpeedParameterName));
}

}  // namespace tulvane::hypercasual::character
