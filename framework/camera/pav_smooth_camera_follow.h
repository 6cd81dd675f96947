#pragma once
// Keeps its object at a fixed world offset from a target, after all frame
// updates: at once, or critically damped (reaching the goal in about
// smoothTime seconds). The rotation is left alone; without a target the
// object stays where it is.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace tulvane::hypercasual::cam {

class PavSmoothCameraFollow : public plat::Component {
  PLAT_COMPONENT(PavSmoothCameraFollow, plat::Component)
 public:
  bool smoothFollow = false;
  float smoothTime = 0.5f;
  plat::Vec3 followOffset{0};
  plat::Ref<plat::Object> target;
  plat::Vec3 velocity{0};  // the damping's, carried between frames

  static void Declare(plat::TypeBuilderFor<PavSmoothCameraFollow> auto& t) {
    t.Field("smoothFollow", &PavSmoothCameraFollow::smoothFollow)
        .Field("smoothTime", &PavSmoothCameraFollow::smoothTime)
        .Range(0, 100)
        .Field("followOffset", &PavSmoothCameraFollow::followOffset)
        .Range(-1e6, 1e6)
        .Field("target", &PavSmoothCameraFollow::target);
  }

  virtual bool SmoothFollow() const { return smoothFollow; }
  virtual void SetSmoothFollow(bool v) { smoothFollow = v; }
  virtual float SmoothTime() const { return smoothTime; }
  virtual void SetSmoothTime(float v) { smoothTime = v; }
  virtual plat::Transform* Target() const { return target ? &target->Tf() : nullptr; }
  virtual void SetTarget(plat::Transform* t) { target = t ? &t->Obj() : nullptr; }
  virtual plat::Vec3 FollowOffset() const { return followOffset; }
  virtual void SetFollowOffset(plat::Vec3 v) { followOffset = v; }

  void LateUpdate() override;
};

}  // namespace tulvane::hypercasual::cam
