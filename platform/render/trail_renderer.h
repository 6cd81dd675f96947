#pragma once
// Records the path of its object as points and draws a strip through them.
// Once a frame, after the late updates, a point is added when the object has
// moved at least minVertexDistance from the last one; points older than
// `time` game seconds are dropped (an infinite time keeps them all). The
// newest point is drawn startWidth wide, the oldest endWidth.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace plat {

class Camera;
class Mesh;

class TrailRenderer : public Component {
  PLAT_COMPONENT(TrailRenderer, Component)
 public:
  float time = 5;
  float startWidth = 1;
  float endWidth = 1;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  std::shared_ptr<Material> material;

  static void Declare(TypeBuilderFor<TrailRenderer> auto& t) {
    t.Field("time", &TrailRenderer::time)
        .Range(0, 1e38)  // 1e30 (in float) is "forever"
        .Field("startWidth", &TrailRenderer::startWidth)
        .Range(0, 1000)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Range(0, 1000)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Range(0.001, 1000)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("material", &TrailRenderer::material);
  }
  void Awake() override;
  void OnDestroy() override;

  const std::shared_ptr<Material>& SharedMaterial() const { return material; }
  void SetSharedMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

  // Adds a world-space point now, whatever the distance to the last one.
  void AddPosition(Vec3 worldPosition);
  int PositionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first; an error out of range.
  Vec3 GetPosition(int index) const;
  void Clear() { points_.clear(); }

  // Bakes the strip into `mesh`, turned towards `camera` (flat, facing up,
  // without one). With `useTransform` the vertices are in world space as
  // drawn; without, relative to this object's transform.
  void BakeMesh(Mesh& mesh, const Camera* camera, bool useTransform) const;

  // The once-a-frame step (the render data system calls it).
  void Record();

 private:
  struct Point {
    Vec3 position;
    double time;
  };
  std::vector<Point> points_;
};

}  // namespace plat
