#include "game/outcome/target_follower.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(TargetFollower);
PLAT_REGISTER(ContinuousTargetFollower);

void ContinuousTargetFollower::Follow() {
  // A target that is gone leaves the object where it was.
  if (plat::Object* t = Target()) Tf().SetPosition(t->Tf().Position() + Offset());
}

}  // namespace tulvane::brindle
