/*
 * Checks how a block's contour is thinned and cut into the chains that later carry walls. Execute
 * drops points that deviate from a chord by no more than the tolerance, keeps points near a bound,
 * and writes the parts of the contour that do not run along a bound into the chain list. Line
 * supplies the distances and GetMask tells which bounds a point lies on. Bounds and tolerance
 * belong to the current world, so the tests set them before calling Execute.
 */
#include "game/scraping/block_simplification.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/scraping/line.h"
#include "param_names.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;

TEST_F(ScrapingTest, LineMeasuresPerpendicularDistanceInIntegerUnits) {
  const Line line({0, 0}, {30000, 40000});
  // a and b form the unit normal of the line: the direction (30000, 40000) has length 50000,
  // giving -40000 / 50000 and 30000 / 50000. The distance of (40000, -30000) is then |-32000 -
  // 18000| = 50000.
  EXPECT_FLOAT_EQ(line.a, -0.8f);
  EXPECT_FLOAT_EQ(line.b, 0.6f);
  EXPECT_EQ(line.angle, 0.0f);
  EXPECT_NEAR(line.GetDistance({40000, -30000}), 50000.0f, 0.01f);
  // This point lies beyond the second end point and still gets 0, so the distance is to the
  // endless line and not to the segment.
  EXPECT_NEAR(line.GetDistance({60000, 80000}), 0.0f, 0.01f);
}

TEST_F(ScrapingTest, LineThroughEqualPointsMeasuresFromThatPoint) {
  const Line line({1000, 2000}, {1000, 2000});
  const float d = line.GetDistance({4000, 6000});
  EXPECT_TRUE(std::isfinite(d));
  // Equal points give no direction to normalise, so the plain distance between points is expected:
  // offsets 3000 and 4000 make 5000.
  EXPECT_FLOAT_EQ(d, 5000.0f);
  EXPECT_EQ(line.GetDistance({1000, 2000}), 0.0f);
}

struct MaskCase {
  const char* name;
  IntPoint p;
  int mask;
  friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class BoundMask : public ScrapingTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(BoundMask, SetsTheBitOfEachBoundLineThePointLiesOn) {
  // The order is lower X, lower Y, upper X, upper Y.
  SetBounds(100, 200, 300, 400);
  EXPECT_EQ(BlockSimplification::Current().GetMask(GetParam().p), GetParam().mask);
}

// Left is 1, right 2, bottom 4 and top 8, and a corner adds two of them, such as 1 + 4 = 5. Only
// exact equality sets a bit: 101 and 99 both miss the left bound at 100.
INSTANTIATE_TEST_SUITE_P(OnAndOneUnitInside, BoundMask,
                         ::testing::Values(MaskCase{"OnTheLeft", {100, 250}, 1},
                                           MaskCase{"InsideTheLeft", {101, 250}, 0},
                                           MaskCase{"OnTheRight", {300, 250}, 2},
                                           MaskCase{"InsideTheRight", {299, 250}, 0},
                                           MaskCase{"OnTheBottom", {150, 200}, 4},
                                           MaskCase{"InsideTheBottom", {150, 201}, 0},
                                           MaskCase{"OnTheTop", {150, 400}, 8},
                                           MaskCase{"InsideTheTop", {150, 399}, 0},
                                           MaskCase{"OnTheBottomLeftCorner", {100, 200}, 5},
                                           MaskCase{"OnTheTopRightCorner", {300, 400}, 10},
                                           MaskCase{"OutsideTheLeft", {99, 250}, 0}),
                         test_names::ByName());

TEST_F(ScrapingTest, EachWorldHasItsOwnToleranceAndBounds) {
  SetBounds(0, 0, 100000, 100000);
  BlockSimplification::Current().epsilon = 1000;
  {
    // Constructing a world makes it the current one, and the end of this scope brings the
    // fixture's world back, with its values untouched.
    plat::World other;
    const BlockSimplification& fresh = BlockSimplification::Current();
    EXPECT_EQ(fresh.epsilon, 0);
    EXPECT_EQ(fresh.currentUpperPoint, (ClipperLib::IntPoint{0, 0}));
    EXPECT_NE(&fresh, &world.Local<BlockSimplification>());
  }
  EXPECT_EQ(BlockSimplification::Current().epsilon, 1000);
  EXPECT_EQ(BlockSimplification::Current().currentUpperPoint,
            (ClipperLib::IntPoint{100000, 100000}));
}

TEST_F(ScrapingTest, PointNearABoundIsOnTheEdges) {
  SetBounds(0, 0, 100000, 100000);
  BlockSimplification::Current().epsilon = 1000;
  // The tolerance is inclusive: a point 1000 units from a bound counts as near it, one at 1001
  // does not. 99000 is exactly 1000 below the upper bound, while 98999 is 1001 away on both axes.
  EXPECT_TRUE(BlockSimplification::Current().PointNotLieOnEdges({1001, 50000}));
  EXPECT_FALSE(BlockSimplification::Current().PointNotLieOnEdges({1000, 50000}));
  EXPECT_FALSE(BlockSimplification::Current().PointNotLieOnEdges({50000, 99000}));
  EXPECT_TRUE(BlockSimplification::Current().PointNotLieOnEdges({98999, 98999}));
}

// A wavy run along y = 50000 inside the block, closed by two far corners: the
// interior points deviate by at most 40 units from the chord.
Path WavyContour(ClipperLib::cInt y) {
  Path p;
  // Both ends of the run, i = 0 and i = 8, are even and so lie at y itself. The chord between them
  // is level, and the four odd points stick out by 40.
  for (int i = 0; i <= 8; ++i) p.push_back({10000 + i * 10000, y + (i % 2 ? 40 : 0)});
  p.push_back({90000, 95000});
  p.push_back({10000, 95000});
  return p;
}

TEST_F(ScrapingTest, ToleranceZeroKeepsEveryPoint) {
  // The bounds lie far outside the contour so that no point is protected by being near one.
  SetBounds(-100000, -100000, 200000, 200000);
  const Path wavy = WavyContour(50000);
  EdgeChains edges;
  const auto kept = BlockSimplification::Current().Execute(wavy, edges);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, wavy);

  // The same contour with a tolerance above the waves loses them.
  BlockSimplification::Current().epsilon = 100;
  edges.clear();
  const auto simplified = BlockSimplification::Current().Execute(wavy, edges);
  ASSERT_TRUE(simplified);
  // Of the 11 points, the seven between the ends of the run go, as 0 and 40 are both within 100.
  // The far corners stay.
  EXPECT_EQ(*simplified, (Path{{10000, 50000}, {90000, 50000}, {90000, 95000}, {10000, 95000}}));
}

TEST_F(ScrapingTest, PointsWithinToleranceOfABoundAreNeverRemoved) {
  // The waves lie 500 units above the lower Y bound, inside the tolerance.
  SetBounds(0, 49500, 100000, 100000);
  // The waves deviate by 40, far less than 1000, and would go if the nearby bound did not protect
  // them. Keeping such points leaves the contour unchanged where it meets a neighbouring block.
  BlockSimplification::Current().epsilon = 1000;
  const Path wavy = WavyContour(50000);
  EdgeChains edges;
  const auto kept = BlockSimplification::Current().Execute(wavy, edges);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, wavy);
}

TEST_F(ScrapingTest, RunBetweenEqualEndPointsIsNotDroppedWhole) {
  // First and last point coincide; the run between them goes far away.
  SetBounds(-100000, -100000, 200000, 200000);
  BlockSimplification::Current().epsilon = 100;
  // The chord from first to last point has no length, so distances are taken from that point:
  // (50000, 50000) is about 70711 away, well over the tolerance. If such a chord measured 0 for
  // all points, the whole run would be removed.
  const Path loop = {{0, 0}, {50000, 0}, {50000, 50000}, {0, 50000}, {0, 0}};
  EdgeChains edges;
  const auto kept = BlockSimplification::Current().Execute(loop, edges);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, loop);
}

TEST_F(ScrapingTest, ContourWithoutBoundSegmentGivesOneClosedChain) {
  SetBounds(-25000, -25000, 50000, 50000);
  const Path triangle = {{1000, 1000}, {20000, 1000}, {10000, 20000}};
  EdgeChains edges;
  ASSERT_TRUE(BlockSimplification::Current().Execute(triangle, edges));
  ASSERT_EQ(edges.size(), 1u);
  // Three points give four entries because the first is repeated to close the chain.
  ASSERT_EQ(edges[0].size(), 4u);
  EXPECT_EQ(edges[0].front(), edges[0].back());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(edges[0][i], VectorEx::ToVector2f(triangle[i]));
}

TEST_F(ScrapingTest, SegmentsAlongBoundsSplitTheContourIntoChains) {
  // Lower Y bound at 0: the square's bottom is a block border, the rest is
  // contour. The chain starting at point 0 and the one ending there are not
  // joined.
  SetBounds(-25000, 0, 50000, 50000);
  const Path square = {{0, 25000}, {0, 0}, {25000, 0}, {25000, 25000}};
  EdgeChains edges;
  // The left side touches the bound only with its lower end and stays in a chain. Only the bottom
  // segment, with both ends on the bound, is left out.
  ASSERT_TRUE(BlockSimplification::Current().Execute(square, edges));
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0], (EdgeChain{{0.0f, 0.25f}, {0.0f, 0.0f}}));
  EXPECT_EQ(edges[1], (EdgeChain{{0.25f, 0.0f}, {0.25f, 0.25f}, {0.0f, 0.25f}}));
}

TEST_F(ScrapingTest, PolygonsOfFewerThanTwoPointsAreDropped) {
  SetBounds(-25000, -25000, 50000, 50000);
  BlockSimplification::Current().epsilon = 100;
  EdgeChains edges;
  EXPECT_FALSE(BlockSimplification::Current().Execute({}, edges));
  EXPECT_FALSE(BlockSimplification::Current().Execute({{10, 10}}, edges));
  EXPECT_TRUE(edges.empty());

  const auto two = BlockSimplification::Current().Execute({{10, 10}, {2000, 10}}, edges);
  ASSERT_TRUE(two);
  // Two points have nothing between them to remove, so they pass through even with a tolerance
  // set.
  EXPECT_EQ(two->size(), 2u);
  ASSERT_EQ(edges.size(), 1u);
  for (glm::vec2 p : edges[0]) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(ScrapingTest, NegativeToleranceLeavesCollinearPointsWithoutRecursingForever) {
  SetBounds(-100000, -100000, 200000, 200000);
  BlockSimplification::Current().epsilon = -5;
  const Path line = {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}};
  std::vector<int> mask(line.size(), 0);
  int removeCount = 0;
  // Even a distance of 0 exceeds a tolerance of -5, so the comparison alone would never let the
  // recursion stop. Points 1 and 2 are counted as removed; the end points 0 and 3 are not
  // candidates.
  BlockSimplification::Current().RamerDouglasPeucker(line, mask, 0, 3, removeCount);
  EXPECT_EQ(removeCount, 2);
}

}  // namespace
}  // namespace tulvane::brindle::testing
