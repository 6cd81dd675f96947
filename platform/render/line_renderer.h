#pragma once
// Draws a strip through a list of points, in world space or in the object's
// own space.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace plat {

class Camera;
class Mesh;

class LineRenderer : public Component {
  PLAT_COMPONENT(LineRenderer, Component)
 public:
  float startWidth = 1;
  float endWidth = 1;
  bool useWorldSpace = true;
  std::vector<Vec3> positions;
  std::shared_ptr<Material> material;

  static void Declare(TypeBuilderFor<LineRenderer> auto& t) {
    t.Field("startWidth", &LineRenderer::startWidth)
        .Range(0, 1000)
        .Field("endWidth", &LineRenderer::endWidth)
        .Range(0, 1000)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("positions", &LineRenderer::positions)
        .Range(-1e6, 1e6)
        .Field("material", &LineRenderer::material);
  }
  void Awake() override;
  void OnDestroy() override;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Keeps the first points; new ones start at the origin. Negative is an error.
  void SetPositionCount(int count);
  // An error out of range.
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  // A point in world space, whatever useWorldSpace says.
  Vec3 WorldPosition(int index) const;

  void BakeMesh(Mesh& mesh, const Camera* camera, bool useTransform) const;
};

}  // namespace plat
