#include "game/scraping/vector_ex.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tulvane::brindle {
namespace {

// A float-to-integer cast outside the target range (or of NaN) is undefined
// behaviour, so such values saturate instead; finite in-range values are
// truncated toward zero as usual.
ClipperLib::cInt TruncateToInt64(float v) {
  constexpr float kLimit = 9.2233715e18f;  // 2^63, exactly representable
  if (std::isnan(v)) return 0;
  if (v >= kLimit) return std::numeric_limits<ClipperLib::cInt>::max();
  if (v <= -kLimit) return std::numeric_limits<ClipperLib::cInt>::min();
  return static_cast<ClipperLib::cInt>(v);
}

}  // namespace

ClipperLib::IntPoint VectorEx::ToVector2i(glm::vec2 p) {
  return {TruncateToInt64(p.x * float2int64), TruncateToInt64(p.y * float2int64)};
}

glm::vec2 VectorEx::ToVector2f(const ClipperLib::IntPoint& p) {
  return {static_cast<float>(p.X) / float2int64, static_cast<float>(p.Y) / float2int64};
}

glm::vec3 VectorEx::ToVector3f(const ClipperLib::IntPoint& p) {
  return {static_cast<float>(p.X) / float2int64, static_cast<float>(p.Y) / float2int64, 0.0f};
}

}  // namespace tulvane::brindle
