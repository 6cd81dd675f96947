/*
 * Passes the object of each collider entering the trigger to the world for destruction,
 * unfiltered.
 */
#include "game/outcome/any_destroyer.h"

#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

namespace tulvane::brindle {

PLAT_REGISTER(AnyDestroyer);

void AnyDestroyer::OnTriggerEnter(plat::Collider& other) {
  GetWorld().Destroy(&other.Obj());
}

}  // namespace tulvane::brindle
