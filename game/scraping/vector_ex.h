#pragma once
// Integer form of terrain-plane points. Polygons are kept and clipped in
// 64-bit integers so that the polygon difference is exact; one integer unit
// is 0.00001 world units.

#include <glm/glm.hpp>
#include <polyclipping/clipper.hpp>

namespace tulvane::brindle {

struct VectorEx {
  static constexpr float float2int64 = 100000.0f;

  // Each coordinate times float2int64, truncated toward zero.
  static ClipperLib::IntPoint ToVector2i(glm::vec2 p);
  // Each coordinate converted to single precision, then divided by float2int64.
  static glm::vec2 ToVector2f(const ClipperLib::IntPoint& p);
  static glm::vec3 ToVector3f(const ClipperLib::IntPoint& p);
  static glm::vec3 ToVector3f(glm::vec2 p) { return {p.x, p.y, 0.0f}; }
};

}  // namespace tulvane::brindle
