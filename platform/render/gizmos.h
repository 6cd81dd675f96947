#pragma once
// Debug drawing: lines, spheres and boxes in world space, drawn over a
// frame only while gizmos are on for the world (the app's --gizmos). Sources
// (components that draw gizmos) register once; with gizmos off nobody asks
// them to draw, so they cost nothing per frame.
//
//   plat::Gizmos::DrawLine(a, b, {1, 0, 0, 1});
//   plat::Gizmos::DrawWireSphere(centre, 2, {0, 1, 0, 1});

#include <vector>

#include "platform/core/math.h"

namespace plat {

class GizmoSource {
 public:
  virtual ~GizmoSource() = default;
  // Called once per drawn frame while gizmos are on.
  virtual void DrawGizmos() = 0;
};

struct GizmoLine {
  Vec3 from, to;
  Vec4 color;
};

class Gizmos {
 public:
  // For the current world.
  static bool Enabled();
  static void SetEnabled(bool on);
  static void AddSource(GizmoSource& source);
  static void RemoveSource(GizmoSource& source);

  static void DrawLine(Vec3 from, Vec3 to, Vec4 color);
  // Three great circles.
  static void DrawWireSphere(Vec3 center, float radius, Vec4 color);
  // Rings close together over the whole surface, so it reads as solid.
  static void DrawSphere(Vec3 center, float radius, Vec4 color);
  // The twelve edges of an axis-aligned box.
  static void DrawWireCube(Vec3 center, Vec3 size, Vec4 color);

  // The lines of this frame: asks every source to draw, then gives what
  // they drew. Empty with gizmos off.
  static const std::vector<GizmoLine>& Collect();
};

}  // namespace plat
