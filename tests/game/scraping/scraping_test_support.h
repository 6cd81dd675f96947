#pragma once
// Shared helpers of the scraping tests: a fixture that owns a world (and so
// a fresh simplification state), and polygon measures computed without the
// code under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "game/scraping/block_clip.h"
#include "game/scraping/block_geometry.h"
#include "game/scraping/block_simplification.h"
#include "game/scraping/vector_ex.h"
#include "platform/core/world.h"
#include "shuffle_env.h"

namespace tulvane::brindle::testing {

class ScrapingTest : public ::testing::Test {
 protected:
  void SetUp() override { game_test::ShuffleFromEnvironment(world); }

  void SetBounds(ClipperLib::cInt lx, ClipperLib::cInt ly, ClipperLib::cInt ux,
                 ClipperLib::cInt uy) {
    BlockSimplification::Current().currentLowerPoint = {lx, ly};
    BlockSimplification::Current().currentUpperPoint = {ux, uy};
  }

  void TearDown() override { EXPECT_EQ(world.ErrorCount(), 0) << "an error was swallowed in a callback"; }

  plat::World world;
};

// A block at (x, y) of `grid` as set-up makes it: one full square.
inline BlockGeometry InitialBlock(int x, int y, const BlockGrid& grid) {
  BlockGeometry g;
  UpdateBlockBounds(x, y, grid);
  UpdateGeometryWithMoreVertices({InitialBlockSquare(x, y, grid.blockSizeScaled)}, grid.width, grid.height,
                                 grid.depth, g);
  return g;
}

// Shoelace area in integer units², positive for counter-clockwise (Y up).
inline double SignedArea(const ClipperLib::Path& path) {
  double twice = 0.0;
  for (size_t i = 0; i < path.size(); ++i) {
    const ClipperLib::IntPoint& p = path[i];
    const ClipperLib::IntPoint& q = path[(i + 1) % path.size()];
    twice += static_cast<double>(p.X) * static_cast<double>(q.Y) -
             static_cast<double>(q.X) * static_cast<double>(p.Y);
  }
  return twice / 2.0;
}

inline double SignedArea(const ClipperLib::Paths& paths) {
  double sum = 0.0;
  for (const ClipperLib::Path& p : paths) sum += SignedArea(p);
  return sum;
}

inline double SignedArea(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
  return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
}

// The scraper's clip polygon: segmentCount points on the circle, starting at
// its bottom and running clockwise, truncated to integer form.
inline ClipperLib::Path CirclePolygon(glm::vec2 centre, float diameter = 1.2f,
                                      int segmentCount = 10) {
  ClipperLib::Path path;
  const float radius = diameter * 0.5f;
  for (int i = 0; i < segmentCount; ++i) {
    const float angle = (-90.0f + (-360.0f / segmentCount) * i) * 3.14159265358979f / 180.0f;
    path.push_back(VectorEx::ToVector2i(
        {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}));
  }
  return path;
}

// Area (integer units²) of a convex polygon intersected with the axis-aligned
// rectangle [x0, x1] × [y0, y1], by clipping the rectangle against each edge
// of the polygon in double precision.
inline double ConvexIntersectionArea(ClipperLib::Path convex, double x0, double y0, double x1,
                                     double y1) {
  if (SignedArea(convex) < 0) std::reverse(convex.begin(), convex.end());
  std::vector<glm::dvec2> poly = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (size_t e = 0; e < convex.size() && !poly.empty(); ++e) {
    const glm::dvec2 a(static_cast<double>(convex[e].X), static_cast<double>(convex[e].Y));
    const ClipperLib::IntPoint& nb = convex[(e + 1) % convex.size()];
    const glm::dvec2 b(static_cast<double>(nb.X), static_cast<double>(nb.Y));
    auto side = [&](glm::dvec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::vector<glm::dvec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const glm::dvec2 p = poly[i];
      const glm::dvec2 q = poly[(i + 1) % poly.size()];
      const double sp = side(p);
      const double sq = side(q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    poly = std::move(out);
  }
  double twice = 0.0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::dvec2 p = poly[i];
    const glm::dvec2 q = poly[(i + 1) % poly.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2.0;
}

}  // namespace tulvane::brindle::testing
