/*
 * Encloses a transformed box by folding all eight carried corners into a minimum and maximum.
 */
#include "platform/render/bounds.h"

namespace plat {

Bounds Bounds::Transformed(const Mat4& m) const {
  Vec3 lo(kInfinity), hi(-kInfinity);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: 5 gives +x, -y, +z.
    Vec3 corner = center + Vec3((i & 1) ? extents.x : -extents.x, (i & 2) ? extents.y : -extents.y,
                                (i & 4) ? extents.z : -extents.z);
    Vec3 w = Vec3(m * Vec4(corner, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return FromMinMax(lo, hi);
}

}  // namespace plat
