#include "game/scraping/clip_reach.h"

#include <algorithm>

namespace tulvane::brindle {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using Wide = __int128;

// Twice the signed area of (o, a, b); exact for any 64-bit coordinates the
// clipper accepts.
Wide Cross(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
  return Wide(a.X - o.X) * Wide(b.Y - o.Y) - Wide(a.Y - o.Y) * Wide(b.X - o.X);
}

// Sign of the x step from a to b: -1, 0 or 1.
int StepSign(const IntPoint& a, const IntPoint& b) {
  return (b.X > a.X) - (b.X < a.X);
}

// Whether the closed polygon is strictly convex and simple: every turn goes
// the same way with no straight or doubled point, and the edges turn round
// once (the x step changes sign exactly twice; a star turns round more
// often). `sign` is 1 for counter-clockwise, -1 for clockwise.
bool StrictlyConvex(const ClipperLib::Path& p, int& sign) {
  const size_t n = p.size();
  if (n < 3) return false;
  sign = 0;
  int changes = 0;
  int lastStep = 0;
  for (size_t i = 0; i < n; ++i) {
    const IntPoint& a = p[i];
    const IntPoint& b = p[(i + 1) % n];
    const IntPoint& c = p[(i + 2) % n];
    const Wide turn = Cross(a, b, c);
    if (turn == 0) return false;
    const int s = turn > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
    const int step = StepSign(a, b);
    if (step == 0) continue;
    if (lastStep != 0 && step != lastStep) ++changes;
    lastStep = step;
  }
  // The change between the last signed step and the first one, round the loop.
  for (size_t i = 0; i < n; ++i) {
    const int step = StepSign(p[i], p[(i + 1) % n]);
    if (step == 0) continue;
    if (step != lastStep) ++changes;
    break;
  }
  return changes == 2;
}

}  // namespace

void ClipReach::Reset(const ClipperLib::Path& clip) {
  hull_.clear();
  if (clip.size() < 3) return;
  // A strictly convex polygon (the scraper's circle) is its own hull.
  if (int sign = 0; StrictlyConvex(clip, sign)) {
    if (sign > 0) {
      hull_.assign(clip.begin(), clip.end());
    } else {
      hull_.assign(clip.rbegin(), clip.rend());
    }
    SetBox();
    return;
  }
  // Monotone chain; strict turns only, so collinear points are dropped.
  ClipperLib::Path& pts = points_;
  pts.assign(clip.begin(), clip.end());
  std::sort(pts.begin(), pts.end(), [](const IntPoint& a, const IntPoint& b) {
    return a.X != b.X ? a.X < b.X : a.Y < b.Y;
  });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return;
  ClipperLib::Path& hull = hull_;
  hull.resize(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) {  // all points on one line
    hull.clear();
    return;
  }
  SetBox();
}

void ClipReach::SetBox() {
  lower_ = upper_ = hull_[0];
  for (const IntPoint& p : hull_) {
    lower_.X = std::min(lower_.X, p.X);
    lower_.Y = std::min(lower_.Y, p.Y);
    upper_.X = std::max(upper_.X, p.X);
    upper_.Y = std::max(upper_.Y, p.Y);
  }
}

bool ClipReach::MayCut(const IntPoint& lower, const IntPoint& upper) const {
  if (hull_.empty()) return false;
  if (upper_.X <= lower.X || lower_.X >= upper.X) return false;
  if (upper_.Y <= lower.Y || lower_.Y >= upper.Y) return false;
  // A hull edge separates the box when every corner lies on its outer side
  // or on its line (the hull runs counter-clockwise, inside on the left).
  const IntPoint corners[4] = {lower, {upper.X, lower.Y}, upper, {lower.X, upper.Y}};
  const size_t n = hull_.size();
  for (size_t i = 0; i < n; ++i) {
    const IntPoint& a = hull_[i];
    const IntPoint& b = hull_[(i + 1) % n];
    bool separates = true;
    for (const IntPoint& c : corners) {
      if (Cross(a, b, c) > 0) {
        separates = false;
        break;
      }
    }
    if (separates) return false;
  }
  return true;
}

}  // namespace tulvane::brindle
