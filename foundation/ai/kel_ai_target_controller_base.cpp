#include "foundation/ai/kel_ai_target_controller_base.h"

#include <cmath>

#include "platform/core/error.h"
#include "platform/core/type_builder.h"

namespace tulvane::ai {

#ifdef __EMSCRIPTEN__
// An unregistered base that other files look up by type: kept out of line
// for emscripten's clang as PLAT_REGISTER does for registered types.
[[gnu::used]] static const plat::TypeInfo& (*const kTypeOfBase)() =
    &plat::TypeOf<KelAITargetControllerBase>;
#endif

float HorizontalDistance(plat::Vec3 a, plat::Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

plat::Transform& KelAITargetControllerBase::RequireOwner() const {
  plat::Transform* owner = Owner();
  if (!owner)
    throw plat::MissingReferenceError("target controller on " + Obj().Path() +
                                      " has no owner: call Initialize(owner) first");
  return *owner;
}

bool KelAITargetControllerBase::IsReachedToTargetPosition(float stoppingDistance) {
  return HorizontalDistance(RequireOwner().Position(), targetPosition_) < stoppingDistance;
}

}  // namespace tulvane::ai
