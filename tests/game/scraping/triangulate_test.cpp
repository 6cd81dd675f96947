/*
 * Runs Triangulate::Execute on ranges of a vertex list and checks the index triples it appends.
 * The outlines are clockwise with Y up and are placed behind unrelated leading vertices, so an
 * index that ignores the range start shows up at once. For sound outlines the triangle count, the
 * winding and the summed area must all agree with the polygon. The remaining tests feed in ranges
 * that are too short, wound the wrong way or flat, and check the two geometric predicates
 * directly.
 */
#include "game/scraping/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "param_names.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {
namespace {

struct Outline {
  std::string name;
  std::vector<glm::vec2> points;  // clockwise with Y up
  friend void PrintTo(const Outline& c, std::ostream* os) { *os << c.name; }
};

// Polygon point i ends up at index offset + i, so with an offset of 3 a square takes indices 3 to
// 6. The filler at (100, 100) lies far from every outline, so a triangle that used it would also
// spoil the area sum.
std::vector<glm::vec3> WithOffset(const std::vector<glm::vec2>& points, int offset) {
  // Leading vertices that do not belong to the polygon check that only the
  // given range is used.
  std::vector<glm::vec3> v(offset, glm::vec3(100.0f, 100.0f, 0.0f));
  for (glm::vec2 p : points) v.emplace_back(p, 0.0f);
  return v;
}

// Shoelace sum over the closed outline, with the last point joined to the first by the modulo. The
// result is negative for clockwise points: the unit square in the suite gives -1. Working in
// double keeps the rounding well under the 1e-6 tolerance of the comparison.
double OutlineArea(const std::vector<glm::vec2>& pts) {
  double twice = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::dvec2 p = pts[i];
    const glm::dvec2 q = pts[(i + 1) % pts.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2.0;
}

class TriangulateOutline : public ScrapingTest, public ::testing::WithParamInterface<Outline> {};

TEST_P(TriangulateOutline, ClockwiseTrianglesCoverThePolygonExactly) {
  const std::vector<glm::vec2>& pts = GetParam().points;
  const int offset = 3;
  const std::vector<glm::vec3> v = WithOffset(pts, offset);
  std::vector<uint32_t> triangles = {7, 7, 7};  // existing indices are kept
  Triangulate::Execute(v, offset, offset + static_cast<int>(pts.size()), triangles);

  // A simple polygon of n points splits into n - 2 triangles. The square therefore gives 3 kept
  // indices plus 3 * 2 new ones, 9 in all.
  ASSERT_EQ(triangles.size(), 3 + 3 * (pts.size() - 2));
  EXPECT_EQ(triangles[0], 7u);
  double sum = 0.0;
  for (size_t t = 3; t < triangles.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k) {
      ASSERT_GE(triangles[t + k], static_cast<uint32_t>(offset));
      ASSERT_LT(triangles[t + k], v.size());
    }
    const double area = SignedArea(glm::dvec2(v[triangles[t]]), glm::dvec2(v[triangles[t + 1]]),
                                   glm::dvec2(v[triangles[t + 2]]));
    // Flat triangles pass, since an outline may have points in line. Because no triangle may count
    // as positive, a flipped triangle cannot cancel an overlap elsewhere in the sum.
    EXPECT_LE(area, 1e-9) << "triangle " << t / 3 << " is not clockwise";
    sum += area;
  }
  EXPECT_NEAR(sum, OutlineArea(pts), 1e-6);
}

// The radius alternates between 1 and 0.4, so every second point is a concave corner. Star(5) has
// 10 points, each 36 degrees further clockwise, and must give 8 triangles.
std::vector<glm::vec2> Star(int points) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < 2 * points; ++i) {
    const float angle = -3.14159265f * i / points;  // clockwise
    const float r = i % 2 ? 0.4f : 1.0f;
    out.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    ConvexAndConcave, TriangulateOutline,
    ::testing::Values(
        Outline{"Square", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        Outline{"Hexagon",
                {{0, 1}, {0.87f, 0.5f}, {0.87f, -0.5f}, {0, -1}, {-0.87f, -0.5f}, {-0.87f, 0.5f}}},
        Outline{"LShape", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}},
        Outline{"Comb",
                {{0, 2},
                 {0.5f, 2},
                 {0.5f, 0.5f},
                 {1, 0.5f},
                 {1, 2},
                 {1.5f, 2},
                 {1.5f, 0.5f},
                 {2, 0.5f},
                 {2, 2},
                 {2.5f, 2},
                 {2.5f, 0},
                 {0, 0}}},
        Outline{"Star", Star(5)},
        // A block corner bitten by the circle: concave arc points.
        Outline{"BittenSquare",
                {{0, 0.25f},
                 {0.15f, 0.25f},
                 {0.17f, 0.2f},
                 {0.2f, 0.17f},
                 {0.25f, 0.15f},
                 {0.25f, 0},
                 {0, 0}}}),
    [](const ::testing::TestParamInfo<Outline>& info) { return info.param.name; });

TEST_F(ScrapingTest, TriangleHasItsThreeIndices) {
  const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}};
  std::vector<uint32_t> triangles;
  // The end of the range is exclusive: 1 to 4 covers indices 1, 2 and 3, which already run
  // clockwise and come back in that order.
  Triangulate::Execute(v, 1, 4, triangles);
  EXPECT_EQ(triangles, (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(ScrapingTest, FewerThanThreeVerticesGiveNothing) {
  const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}};
  std::vector<uint32_t> triangles;
  Triangulate::Execute(v, 0, 2, triangles);
  // An empty range, with start equal to end, must be as harmless as the two-point range before it.
  Triangulate::Execute(v, 1, 1, triangles);
  EXPECT_TRUE(triangles.empty());
}

TEST_F(ScrapingTest, WrongWindingRunsOutOfAttemptsWithoutHanging) {
  // Counter-clockwise: no triple is an ear, so every attempt fails.
  const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-0.5f, 0.5f, 0}};
  std::vector<uint32_t> triangles;
  Triangulate::Execute(v, 0, 5, triangles);
  EXPECT_TRUE(triangles.empty());
}

TEST_F(ScrapingTest, DegenerateOutlineKeepsTheTrianglesFound) {
  // All points on one line: each triple is a flat "ear".
  const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  std::vector<uint32_t> triangles;
  Triangulate::Execute(v, 0, 5, triangles);
  // How many flat triangles are found is left open. What must hold is that whole triples are
  // written and that each index stays within the list.
  EXPECT_EQ(triangles.size() % 3, 0u);
  for (uint32_t i : triangles) EXPECT_LT(i, v.size());
}

TEST_F(ScrapingTest, PointsOnTheTriangleEdgeAreNotInside) {
  const glm::vec2 A(0, 0), B(0, 1), C(1, 0);
  EXPECT_TRUE(Triangulate::TriangleIsClockwise(A, B, C));
  EXPECT_FALSE(Triangulate::TriangleIsClockwise(A, C, B));
  EXPECT_TRUE(Triangulate::TriangleIsClockwise(A, A, C));  // collinear counts
  EXPECT_TRUE(Triangulate::TriangleContainsPoint(A, B, C, {0.2f, 0.2f}));
  // Swapping two corners reverses the winding, yet the answer is the same: containment does not
  // depend on the order of the corners.
  EXPECT_TRUE(Triangulate::TriangleContainsPoint(A, C, B, {0.2f, 0.2f}));
  // This point lies on the edge from B to C, where x + y = 1, and the next one lies on the edge
  // from A to B. Counting either as inside would let a vertex that merely touches an ear block it.
  EXPECT_FALSE(Triangulate::TriangleContainsPoint(A, B, C, {0.5f, 0.5f}));
  EXPECT_FALSE(Triangulate::TriangleContainsPoint(A, B, C, {0.0f, 0.5f}));
  EXPECT_FALSE(Triangulate::TriangleContainsPoint(A, B, C, {1.0f, 1.0f}));
}

}  // namespace
}  // namespace tulvane::brindle::testing
