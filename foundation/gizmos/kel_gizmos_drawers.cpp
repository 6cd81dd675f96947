/*
 * Draws debug lines and spheres for scene objects. An enabled drawer is a gizmo source, and the
 * base class's DrawGizmos calls the OnGizmos overrides below when its flags allow it. The Declare
 * functions name the fields and attach their limits.
 */
#include "foundation/gizmos/kel_gizmos_drawers.h"

#include "foundation/extensions/kel_attributes.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

namespace tulvane {

PLAT_REGISTER(KelGizmosDrawerBase);
PLAT_REGISTER(KelBoxColliderBoundsCenterGizmos);
PLAT_REGISTER(KelLastPositionsLineGizmosDrawer);
PLAT_REGISTER(KelLineDrawerOnPositionsGizmos);
PLAT_REGISTER(KelSphereGizmosDrawer);

namespace {
constexpr float kLongLine = 1000;
}

void KelBoxColliderBoundsCenterGizmos::Declare(
    plat::TypeBuilder<KelBoxColliderBoundsCenterGizmos>& t) {
  t.Field("color", &KelBoxColliderBoundsCenterGizmos::color)
      .Limits(KelMinMaxSliderAttribute(0, 1))
      .Field("boxCollider", &KelBoxColliderBoundsCenterGizmos::boxCollider);
}

void KelBoxColliderBoundsCenterGizmos::OnGizmos() {
  plat::BoxCollider* box = boxCollider.Get();
  if (!box) return;
  // The centre is local to the collider, so it goes through the collider's transform and the line
  // follows the box. The line itself stays on the world's y axis and runs 1000 units each way,
  // 2000 in all.
  plat::Vec3 c = box->Tf().TransformPoint(box->Center());
  plat::Gizmos::DrawLine(c - plat::Vec3(0, kLongLine, 0), c + plat::Vec3(0, kLongLine, 0), color);
}

void KelLastPositionsLineGizmosDrawer::Declare(
    plat::TypeBuilder<KelLastPositionsLineGizmosDrawer>& t) {
  t.Field("_color", &KelLastPositionsLineGizmosDrawer::_color)
      .Limits(KelMinMaxSliderAttribute(0, 1));
}

void KelLastPositionsLineGizmosDrawer::OnGizmos() {
  // Starting at 1 pairs each point with the one before: four points give three segments, and none
  // or one draws nothing.
  for (std::size_t i = 1; i < LastPositions.size(); ++i)
    plat::Gizmos::DrawLine(LastPositions[i - 1], LastPositions[i], _color);
}

void KelLineDrawerOnPositionsGizmos::Declare(plat::TypeBuilder<KelLineDrawerOnPositionsGizmos>& t) {
  t.Field("color", &KelLineDrawerOnPositionsGizmos::color)
      .Limits(KelMinMaxSliderAttribute(0, 1))
      .Field("positions", &KelLineDrawerOnPositionsGizmos::positions)
      .Range(-1e6, 1e6);
}

void KelLineDrawerOnPositionsGizmos::OnGizmos() {
  for (plat::Vec3 p : positions) plat::Gizmos::DrawLine(p, p + plat::Vec3(0, kLongLine, 0), color);
}

void KelSphereGizmosDrawer::Declare(plat::TypeBuilder<KelSphereGizmosDrawer>& t) {
  t.Field("_isWireframe", &KelSphereGizmosDrawer::_isWireframe)
      .Field("_color", &KelSphereGizmosDrawer::_color)
      .Limits(KelMinMaxSliderAttribute(0, 1))
      .Field("_radius", &KelSphereGizmosDrawer::_radius)
      .Limits(plat::FieldLimits{0, 1e6, false});
}

void KelSphereGizmosDrawer::OnGizmos() {
  // The negated test also turns away a NaN radius, along with negatives and the default 0.
  if (!(_radius > 0)) return;
  // Updated only on a frame that draws, so Center() can lag behind the object while gizmos are
  // off.
  _center = Tf().Position();
  DrawSphere(_center, _radius);
}

void KelSphereGizmosDrawer::DrawSphere(plat::Vec3 center, float radius) {
  if (_isWireframe)
    plat::Gizmos::DrawWireSphere(center, radius, _color);
  else
    plat::Gizmos::DrawSphere(center, radius, _color);
}

}  // namespace tulvane
