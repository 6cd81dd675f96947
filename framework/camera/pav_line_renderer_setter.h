#pragma once
// Keeps a two-point line between two objects. When the target goes, the line
// is emptied once; SetTarget draws it again.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/line_renderer.h"

namespace tulvane::hypercasual::cam {

class PavLineRendererSetter : public plat::Component {
  PLAT_COMPONENT(PavLineRendererSetter, plat::Component)
 public:
  plat::Ref<plat::Object> startPoint;
  plat::Ref<plat::Object> targetPoint;
  bool isTargetNulled = false;
  plat::Ref<plat::LineRenderer>
      lineRenderer;  // the one on this object, taken before the first frame

  static void Declare(plat::TypeBuilderFor<PavLineRendererSetter> auto& t) {
    t.Field("startPoint", &PavLineRendererSetter::startPoint)
        .Field("targetPoint", &PavLineRendererSetter::targetPoint);
  }

  // An error without a line renderer on the object.
  void Start() override;
  // An error with a target but no start point.
  void Update() override;
  virtual void SetTarget(plat::Transform* target);
};

}  // namespace tulvane::hypercasual::cam
