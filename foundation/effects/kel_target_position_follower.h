#pragma once
// Follows a target at an offset, smoothly (a critically damped spring of
// 0.3 s), after every frame update; a camera's two framings.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace tulvane {

class KelTargetPositionFollower : public plat::Component {
  PLAT_COMPONENT(KelTargetPositionFollower, plat::Component)
 public:
  static constexpr float kSmoothTime = 0.3f;
  plat::Vec3 offset{0};
  plat::Ref<plat::Object> target;
  plat::Vec3 velocity{0};  // the smoothing's own state

  static void Declare(plat::TypeBuilder<KelTargetPositionFollower>& t);

  plat::Transform* Target() const { return target.Get() ? &target.Get()->Tf() : nullptr; }
  void SetTarget(plat::Object* o) { target = o; }
  plat::Vec3 Offset() const { return offset; }
  void SetOffset(plat::Vec3 o) { offset = o; }

  void LateUpdate() override;
  // A view from the side: the offset moved right and back, turned down.
  virtual void SetCamera();
  // The view from behind and above.
  virtual void ResetCamera();
};

// Removes the on-device log viewer (and itself) when its scene starts, or
// when it is created if asked to.
class KelLogViewerInvoker : public plat::Component {
  PLAT_COMPONENT(KelLogViewerInvoker, plat::Component)
 public:
  bool invokeOnAwake = false;
  bool invokeOnStart = true;
  plat::Ref<plat::Object> reporter;

  static void Declare(plat::TypeBuilderFor<KelLogViewerInvoker> auto& t) {
    t.Field("invokeOnAwake", &KelLogViewerInvoker::invokeOnAwake)
        .Field("invokeOnStart", &KelLogViewerInvoker::invokeOnStart)
        .Field("reporter", &KelLogViewerInvoker::reporter)
        .Method("Execute", &KelLogViewerInvoker::Execute);
  }

  void Awake() override {
    if (invokeOnAwake) Execute();
  }
  void Start() override {
    if (invokeOnStart) Execute();
  }
  virtual void Execute();
};

}  // namespace tulvane
