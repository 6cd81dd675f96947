#pragma once
// Followers that place their object at a fixed offset from a target: the
// plain one only holds the target and offset; the continuous one moves its
// object to target + offset every frame (no smoothing, no rotation).

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

class TargetFollower : public plat::Component {
  PLAT_COMPONENT(TargetFollower, plat::Component)
 public:
  plat::Ref<plat::Object> target;
  plat::Vec3 offset{0};

  static void Declare(plat::TypeBuilderFor<TargetFollower> auto& t) {
    t.Field("target", &TargetFollower::target)
        .Field("offset", &TargetFollower::offset)
        .Range(-1e6, 1e6);
  }
  virtual plat::Object* Target() const { return target.Get(); }
  virtual void SetTarget(plat::Object* t) { target = t; }
  virtual plat::Vec3 Offset() const { return offset; }
  virtual void SetOffset(plat::Vec3 o) { offset = o; }
};

class ContinuousTargetFollower : public TargetFollower {
  PLAT_COMPONENT(ContinuousTargetFollower, TargetFollower)
 public:
  static void Declare(plat::TypeBuilderFor<ContinuousTargetFollower> auto&) {}
  void Update() override { Follow(); }

 protected:
  virtual void Follow();
};

}  // namespace tulvane::brindle
