#pragma once
// The common part of the target controllers: the owner, the current target
// object and the position to head for, and the reach test.

#include "foundation/ai/kel_ai_target_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace tulvane::ai {

class KelAITargetControllerBase : public plat::Component, public IKelAITargetController {
  PLAT_COMPONENT(KelAITargetControllerBase, plat::Component)
 public:
  plat::Transform* Owner() const override { return TransformOf(owner_); }
  plat::Transform* Target() const override { return TransformOf(target_); }
  plat::Vec3 TargetPosition() const override { return targetPosition_; }

  void Initialize(plat::Transform* owner) override { SetOwner(owner); }
  plat::Transform* GoToLast() override = 0;
  plat::Transform* GoToNext() override = 0;
  // Whether the owner is less than stoppingDistance from TargetPosition in
  // the horizontal plane. An error before Initialize.
  bool IsReachedToTargetPosition(float stoppingDistance) override;
  void GoToPosition(plat::Vec3 position) override { targetPosition_ = position; }

 protected:
  void SetOwner(plat::Transform* owner) { owner_ = owner ? &owner->Obj() : nullptr; }
  void SetTarget(plat::Transform* target) { target_ = target ? &target->Obj() : nullptr; }
  void SetTargetPosition(plat::Vec3 p) { targetPosition_ = p; }
  // The owner, or an error naming the missing Initialize.
  plat::Transform& RequireOwner() const;

 private:
  static plat::Transform* TransformOf(const plat::Ref<plat::Object>& o) {
    plat::Object* obj = o.Get();
    return obj ? &obj->Tf() : nullptr;
  }
  plat::Ref<plat::Object> owner_;
  plat::Ref<plat::Object> target_;
  plat::Vec3 targetPosition_{0};
};

}  // namespace tulvane::ai
