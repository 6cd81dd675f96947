#pragma once
// Debug drawers of a scene: they draw through plat::Gizmos while gizmos are
// on (the app's --gizmos, which counts as the editor with every drawer
// selected); otherwise they draw nothing and do no work per frame.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/gizmos.h"

namespace plat {
class BoxCollider;
}

namespace tulvane {

class KelGizmosDrawerBase : public plat::Component, public plat::GizmoSource {
  PLAT_COMPONENT(KelGizmosDrawerBase, plat::Component)
 public:
  bool _isDrawGizmos = true;
  bool _isDrawGizmosWhenSelected = true;

  static void Declare(plat::TypeBuilderFor<KelGizmosDrawerBase> auto& t) {
    t.Field("_isDrawGizmos", &KelGizmosDrawerBase::_isDrawGizmos)
        .Field("_isDrawGizmosWhenSelected", &KelGizmosDrawerBase::_isDrawGizmosWhenSelected);
  }

  bool IsDrawGizmos() const { return _isDrawGizmos; }
  bool IsDrawGizmosWhenSelected() const { return _isDrawGizmosWhenSelected; }

  void OnEnable() override { plat::Gizmos::AddSource(*this); }
  void OnDisable() override { plat::Gizmos::RemoveSource(*this); }
  void OnDestroy() override { plat::Gizmos::RemoveSource(*this); }

  // The editor's two passes, every drawer selected: the pass of all gizmos
  // draws those not drawn "when selected", the selected pass the others.
  void DrawGizmos() override {
    if (IsDrawGizmos() && !IsDrawGizmosWhenSelected()) OnGizmos();
    if (IsDrawGizmos() && IsDrawGizmosWhenSelected()) OnGizmos();
  }

 protected:
  KelGizmosDrawerBase() = default;
  virtual void OnGizmos() {}
};

// A vertical line through the centre of a box collider's bounds.
class KelBoxColliderBoundsCenterGizmos : public KelGizmosDrawerBase {
  PLAT_COMPONENT(KelBoxColliderBoundsCenterGizmos, KelGizmosDrawerBase)
 public:
  plat::Vec4 color{1, 0, 0, 1};
  plat::Ref<plat::BoxCollider> boxCollider;
  static void Declare(plat::TypeBuilder<KelBoxColliderBoundsCenterGizmos>& t);

 protected:
  void OnGizmos() override;
};

// The path through the last positions, point to point.
class KelLastPositionsLineGizmosDrawer : public KelGizmosDrawerBase {
  PLAT_COMPONENT(KelLastPositionsLineGizmosDrawer, KelGizmosDrawerBase)
 public:
  plat::Vec4 _color{0, 0, 1, 1};
  std::vector<plat::Vec3> LastPositions;
  static void Declare(plat::TypeBuilder<KelLastPositionsLineGizmosDrawer>& t);

 protected:
  void OnGizmos() override;
};

// From each position a line 1000 units up.
class KelLineDrawerOnPositionsGizmos : public KelGizmosDrawerBase {
  PLAT_COMPONENT(KelLineDrawerOnPositionsGizmos, KelGizmosDrawerBase)
 public:
  plat::Vec4 color{1, 0, 0, 1};
  std::vector<plat::Vec3> positions;
  static void Declare(plat::TypeBuilder<KelLineDrawerOnPositionsGizmos>& t);

 protected:
  void OnGizmos() override;
};

// A sphere round its object, wire or solid.
class KelSphereGizmosDrawer : public KelGizmosDrawerBase {
  PLAT_COMPONENT(KelSphereGizmosDrawer, KelGizmosDrawerBase)
 public:
  bool _isWireframe = true;
  plat::Vec4 _color{0, 1, 0, 1};
  plat::Vec3 _center{0};
  float _radius = 0;
  static void Declare(plat::TypeBuilder<KelSphereGizmosDrawer>& t);

  bool IsWireframe() const { return _isWireframe; }
  plat::Vec4 Color() const { return _color; }
  plat::Vec3 Center() const { return _center; }
  float Radius() const { return _radius; }

 protected:
  void OnGizmos() override;
  virtual void DrawSphere(plat::Vec3 center, float radius);
};

}  // namespace tulvane
