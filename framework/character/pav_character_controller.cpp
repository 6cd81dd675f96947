/*
 * At start, finds the character's animation module and has it hash its parameter names, which its
 * Move and Play calls rely on; the input and movement modules are not looked up here.
 */
#include "framework/character/pav_character_controller.h"

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::character {

PLAT_REGISTER(PavCharacterController);

void PavCharacterController::Start() {
  IPavCharacterAnimationController* animation = AnimationController();
  if (!animation)
    throw plat::MissingReferenceError("PavCharacterController on " + Obj().Path() +
                                      " has no animation module");
  animation->Initialize();
}

}  // namespace tulvane::hypercasual::character
