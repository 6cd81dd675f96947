/*
 * Copies the two objects' positions into the line every frame while there is a target.
 */
#include "framework/camera/pav_line_renderer_setter.h"

#include "platform/core/error.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual::cam {

PLAT_REGISTER(PavLineRendererSetter);

void PavLineRendererSetter::Start() {
  lineRenderer = GetComponent<plat::LineRenderer>();
  if (!lineRenderer)
    throw plat::MissingReferenceError("PavLineRendererSetter on " + Obj().Path() +
                                      " has no LineRenderer");
  lineRenderer->SetPositionCount(2);
}

void PavLineRendererSetter::Update() {
  if (!lineRenderer) return;
  if (targetPoint) {
    lineRenderer->SetPosition(0, startPoint->Tf().Position());
    lineRenderer->SetPosition(1, targetPoint->Tf().Position());
  } else if (!isTargetNulled) {
    lineRenderer->SetPositionCount(0);
    isTargetNulled = true;
  }
}

void PavLineRendererSetter::SetTarget(plat::Transform* target) {
  // Update only sets positions, so the two points must exist again first. A null target also
  // passes here, and the next Update empties the line.
  if (lineRenderer) lineRenderer->SetPositionCount(2);
  isTargetNulled = false;
  targetPoint = target ? &target->Obj() : nullptr;
}

}  // namespace tulvane::hypercasual::cam
