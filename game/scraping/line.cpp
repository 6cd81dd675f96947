#include "game/scraping/line.h"

#include <cmath>

namespace tulvane::brindle {

Line::Line(const ClipperLib::IntPoint& p1, const ClipperLib::IntPoint& p2) {
  const ClipperLib::cInt dx = p2.X - p1.X;
  const ClipperLib::cInt dy = p2.Y - p1.Y;
  const float length = std::sqrt(static_cast<float>(dx * dx + dy * dy));
  if (length == 0.0f) {
    // Dividing by the zero length would make every distance NaN, and the
    // simplification would then drop the whole run between the two points.
    isPoint_ = true;
    pointX_ = static_cast<float>(p1.X);
    pointY_ = static_cast<float>(p1.Y);
    return;
  }
  a = -static_cast<float>(dy) / length;
  b = static_cast<float>(dx) / length;
  c = -(b * static_cast<float>(p1.Y) + a * static_cast<float>(p1.X));
}

float Line::GetDistance(const ClipperLib::IntPoint& p) const {
  const float x = static_cast<float>(p.X);
  const float y = static_cast<float>(p.Y);
  if (isPoint_) return std::hypot(x - pointX_, y - pointY_);
  return std::fabs(c + b * y + a * x);
}

}  // namespace tulvane::brindle
