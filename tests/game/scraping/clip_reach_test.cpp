// The clip's reach: a strictly convex clip is taken as its own hull, every
// other shape (a star, a dent, a doubled or straight point) goes through the
// full hull construction, and both answer the same reach questions.

#include "game/scraping/clip_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tulvane::brindle {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;

// A regular polygon of `n` points of radius `r` round (cx, cy), rounded to
// integer points as the scraper makes its circle; clockwise when `clockwise`.
Path Regular(int n, double r, double cx, double cy, bool clockwise, double startDegrees = -90) {
  Path p;
  for (int i = 0; i < n; ++i) {
    const double a = (startDegrees + (clockwise ? -360.0 : 360.0) * i / n) * 3.14159265358979 / 180;
    p.push_back({static_cast<ClipperLib::cInt>(std::lround(cx + r * std::cos(a))),
                 static_cast<ClipperLib::cInt>(std::lround(cy + r * std::sin(a)))});
  }
  return p;
}

// The same cycle of points, whatever the first one.
bool SameCycle(const Path& a, const Path& b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  const auto at = std::find(b.begin(), b.end(), a[0]);
  if (at == b.end()) return false;
  const size_t k = static_cast<size_t>(at - b.begin());
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[(k + i) % b.size()])) return false;
  return true;
}

// The hull built the long way: the clip with a doubled first point, which
// no strictly convex polygon has, so the shortcut cannot take it.
Path GeneralHull(const Path& clip) {
  Path doubled = clip;
  doubled.insert(doubled.begin(), clip.front());
  return ClipReach(doubled).Hull();
}

struct ConvexCase {
  std::string name;
  Path clip;
};

class ConvexClip : public ::testing::TestWithParam<ConvexCase> {};

TEST_P(ConvexClip, IsItsOwnCounterClockwiseHull) {
  const Path& clip = GetParam().clip;
  const ClipReach reach(clip);
  ASSERT_TRUE(reach.CutsAnything());
  EXPECT_TRUE(SameCycle(reach.Hull(), GeneralHull(clip)));
  // Counter-clockwise: positive area.
  EXPECT_GT(ClipperLib::Area(reach.Hull()), 0);
}

TEST_P(ConvexClip, AnswersAsTheGeneralHull) {
  const Path& clip = GetParam().clip;
  Path doubled = clip;
  doubled.insert(doubled.begin(), clip.front());
  const ClipReach fast(clip), general(doubled);
  // Boxes on a grid round the clip, of several sizes, touching included.
  ClipperLib::cInt lx = clip[0].X, ly = clip[0].Y, ux = lx, uy = ly;
  for (const IntPoint& p : clip) {
    lx = std::min(lx, p.X), ly = std::min(ly, p.Y);
    ux = std::max(ux, p.X), uy = std::max(uy, p.Y);
  }
  const ClipperLib::cInt step = std::max<ClipperLib::cInt>(1, (ux - lx) / 6);
  int cut = 0, kept = 0;
  for (ClipperLib::cInt x = lx - 2 * step; x <= ux + step; x += step) {
    for (ClipperLib::cInt y = ly - 2 * step; y <= uy + step; y += step) {
      for (ClipperLib::cInt size : {step / 3 + 1, step, 2 * step}) {
        const IntPoint lower{x, y}, upper{x + size, y + size};
        const bool a = fast.MayCut(lower, upper);
        EXPECT_EQ(a, general.MayCut(lower, upper)) << x << ", " << y << " size " << size;
        (a ? cut : kept)++;
      }
    }
  }
  EXPECT_GT(cut, 0);
  EXPECT_GT(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ConvexClip,
    ::testing::Values(
        ConvexCase{"ScraperCircleClockwise", Regular(10, 60000, 250000, 1050000, true)},
        ConvexCase{"CircleCounterClockwise", Regular(10, 60000, 250000, 1050000, false)},
        ConvexCase{"Triangle", {{0, 0}, {100, 0}, {0, 100}}},
        ConvexCase{"SquareClockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        ConvexCase{"FineCircle", Regular(64, 5000, -3, 7, true, 11)}),
    [](const ::testing::TestParamInfo<ConvexCase>& info) { return info.param.name; });

// Shapes that are not strictly convex keep the hull of their points, never
// their own outline.
TEST(ClipReach, ShapesNotStrictlyConvexTakeTheGeneralHull) {
  struct Case {
    const char* name;
    Path clip;
    Path hull;  // counter-clockwise, any first point
  };
  const Path pentagon = Regular(5, 1000, 0, 0, false);
  // Every turn of a star goes the same way, but it turns round twice.
  const Path star = {pentagon[0], pentagon[2], pentagon[4], pentagon[1], pentagon[3]};
  const Case cases[] = {
      {"star", star, pentagon},
      {"star clockwise", Path(star.rbegin(), star.rend()), pentagon},
      {"dent", {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"straight point",
       {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"doubled point", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
      {"closing point repeated", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
  };
  for (const Case& c : cases) {
    const ClipReach reach(c.clip);
    EXPECT_TRUE(SameCycle(reach.Hull(), c.hull)) << c.name;
  }
}

TEST(ClipReach, DegenerateClipsReachNothing) {
  const Path cases[] = {{}, {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}, {10, 10}}, {{3, 3}, {3, 3}, {3, 3}}};
  for (const Path& c : cases) {
    const ClipReach reach(c);
    EXPECT_FALSE(reach.CutsAnything());
    EXPECT_FALSE(reach.MayCut({-100, -100}, {100, 100}));
  }
}

}  // namespace
}  // namespace tulvane::brindle
