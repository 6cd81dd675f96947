#pragma once
// An axis-aligned rectangle in screen pixels, origin at the bottom left.

#include <algorithm>

#include "platform/core/math.h"

namespace plat {

struct ScreenRect {
  Vec2 min{0};
  Vec2 size{0};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Edges included, so adjacent rectangles share their border.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  ScreenRect Intersect(const ScreenRect& o) const {
    Vec2 lo = glm::max(min, o.min);
    Vec2 hi = glm::min(Max(), o.Max());
    return {lo, glm::max(hi - lo, Vec2(0))};
  }
};

}  // namespace plat
