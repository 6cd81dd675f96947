#include "foundation/ai/kel_ai_target_controller_base.h"

#include <cmath>

#include "platform/core/error.h"

namespace tulvane::ai {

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
