/*
 * Moves the object to the target's position plus the offset, once per LateUpdate.
 */
#include "framework/camera/pav_smooth_camera_follow.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::cam {

PLAT_REGISTER(PavSmoothCameraFollow);

void PavSmoothCameraFollow::LateUpdate() {
  // Target, offset and smoothing are read through virtual getters, so a subclass can supply them
  // without setting the fields.
  plat::Transform* t = Target();
  if (!t) return;
  plat::Vec3 goal = t->Position() + FollowOffset();
  plat::Vec3 next = goal;
  if (SmoothFollow())
    next = plat::SmoothDamp(Tf().Position(), goal, velocity, SmoothTime(), plat::Time::DeltaTime());
  Tf().SetPosition(next);
}

}  // namespace tulvane::hypercasual::cam
