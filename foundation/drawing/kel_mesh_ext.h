#pragma once
// Extreme vertices of a mesh, in its own space. Among equal ones the first
// wins. A mesh without vertices gives infinity on the asked axis with the
// sign that loses every comparison: top (0, -inf, 0), bottom (0, +inf, 0),
// right (-inf, 0, 0), left (+inf, 0, 0).

#include "platform/core/math.h"

namespace plat {
class Mesh;
}

namespace tulvane::drawing {

class KelMeshExt {
 public:
  static plat::Vec3 GetTopVertex(const plat::Mesh& mesh);
  static plat::Vec3 GetBottomVertex(const plat::Mesh& mesh);
  static plat::Vec3 GetRightVertex(const plat::Mesh& mesh);
  static plat::Vec3 GetLeftVertex(const plat::Mesh& mesh);
};

}  // namespace tulvane::drawing
