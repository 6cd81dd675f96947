#include "game/scraping/block_clip.h"

#include <gtest/gtest.h>

#include <random>

#include "param_names.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

constexpr float kBlockSize = 0.25f;
constexpr ClipperLib::cInt kS = 25000;
constexpr double kBlockArea = static_cast<double>(kS) * kS;

// A 4 × 4 grid of 0.25 blocks, depth 1.
BlockGrid Grid4x4() {
  return BlockGrid{4, 4, kS, 1.0f, 1.0f, 1.0f};
}


// Sum of the top-face triangle areas (world units²); positive.
double TopFaceArea(const BlockGeometry& g) {
  double sum = 0.0;
  size_t top = 0;
  for (const Path& p : g.polygons) top += p.size();
  for (size_t t = 0; t < g.triangles.size(); t += 3) {
    if (g.triangles[t] >= top) break;  // side walls follow
    sum -= SignedArea(glm::dvec2(g.vertices[g.triangles[t]]),
                      glm::dvec2(g.vertices[g.triangles[t + 1]]),
                      glm::dvec2(g.vertices[g.triangles[t + 2]]));
  }
  return sum;
}

TEST_F(ScrapingTest, SimplifyEpsilonIsAPercentOfTheBlockInIntegerUnits) {
  EXPECT_EQ(SimplifyEpsilon(2.0f, 0.25f), 500);
  EXPECT_EQ(SimplifyEpsilon(0.0f, 0.25f), 0);
  EXPECT_EQ(SimplifyEpsilon(1.5f, 1.0f), 1500);
}

TEST_F(ScrapingTest, BlockBoundsLieOneBlockOutsideTheRim) {
  const BlockGrid grid = Grid4x4();
  UpdateBlockBounds(0, 0, grid);
  EXPECT_EQ(BlockSimplification::Current().currentLowerPoint, (ClipperLib::IntPoint{-kS, -kS}));
  EXPECT_EQ(BlockSimplification::Current().currentUpperPoint, (ClipperLib::IntPoint{kS, kS}));
  UpdateBlockBounds(3, 2, grid);
  EXPECT_EQ(BlockSimplification::Current().currentLowerPoint,
            (ClipperLib::IntPoint{3 * kS, 2 * kS}));
  EXPECT_EQ(BlockSimplification::Current().currentUpperPoint,
            (ClipperLib::IntPoint{5 * kS, 3 * kS}));
}

TEST_F(ScrapingTest, InitialSquareIsCounterClockwise) {
  EXPECT_GT(SignedArea(InitialBlockSquare(2, 3, kS)), 0.0);
  EXPECT_DOUBLE_EQ(SignedArea(InitialBlockSquare(2, 3, kS)), kBlockArea);
}

// With tolerance 0 the remaining area of one cut equals the block minus its
// intersection with the clip polygon, measured here without the clipping library.
struct CutCase {
  const char* name;
  glm::vec2 centre;
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class SingleCut : public ScrapingTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SingleCut, RemainingAreaIsTheBlockMinusTheClip) {
  const BlockGrid grid = Grid4x4();
  const int x = 1, y = 1;
  const BlockGeometry before = InitialBlock(x, y, grid);
  const Path circle = CirclePolygon(GetParam().centre);
  BlockGeometry after;
  ClipBlock(before.polygons, circle, x, y, grid, after);

  const double expected =
      kBlockArea - ConvexIntersectionArea(circle, x * kS, y * kS, (x + 1) * kS, (y + 1) * kS);
  EXPECT_NEAR(SignedArea(after.polygons), expected, 1e-4 * kBlockArea);
  EXPECT_NEAR(TopFaceArea(after) * 1e10, expected, 1e-4 * kBlockArea);
  for (const Path& p : after.polygons) EXPECT_GT(SignedArea(p), 0.0);
  for (const glm::vec3& v : after.vertices) EXPECT_TRUE(plat::IsFinite(v));
}

INSTANTIATE_TEST_SUITE_P(Positions, SingleCut,
                         ::testing::Values(CutCase{"CoversTheBlock", {0.375f, 0.375f}},
                                           CutCase{"BitesTheTopSide", {0.375f, 1.08f}},
                                           CutCase{"TakesACorner", {-0.2f, -0.2f}},
                                           CutCase{"TakesTheRightPart", {0.95f, 0.4f}},
                                           CutCase{"Misses", {0.375f, 1.5f}},
                                           CutCase{"BitesTheLeftSide", {-0.23f, 0.37f}}),
                         test_names::ByName());

TEST_F(ScrapingTest, ClipCoveringTheBlockEmptiesIt) {
  const BlockGrid grid = Grid4x4();
  BlockGeometry g = InitialBlock(2, 1, grid);
  const glm::vec3 before = g.BoundsSize();
  ClipBlock(g.polygons, CirclePolygon({0.625f, 0.375f}), 2, 1, grid, g);
  EXPECT_TRUE(g.polygons.empty());
  EXPECT_TRUE(g.vertices.empty());
  EXPECT_TRUE(g.triangles.empty());
  EXPECT_TRUE(g.edgesList.empty());
  EXPECT_EQ(g.BoundsSize(), glm::vec3(0.0f));
  EXPECT_TRUE(CountsAsRemoval(before, g.BoundsSize(), 0.005f));
}

TEST_F(ScrapingTest, NotchInASideRemovesMaterialButDoesNotCount) {
  // Block (1, 0) has its side wall on the bottom rim already; the notch bites
  // the middle of its top side and leaves the bounding box as it was.
  const BlockGrid grid = Grid4x4();
  BlockGeometry g = InitialBlock(1, 0, grid);
  const glm::vec3 before = g.BoundsSize();
  ClipBlock(g.polygons, CirclePolygon({0.375f, 0.25f + 0.6f - 0.02f}), 1, 0, grid, g);
  EXPECT_LT(SignedArea(g.polygons), kBlockArea * 0.999);
  EXPECT_EQ(g.BoundsSize(), before);
  EXPECT_FALSE(CountsAsRemoval(before, g.BoundsSize(), 0.005f));

  // Cutting the whole top strip back shrinks the block: that counts.
  const glm::vec3 notched = g.BoundsSize();
  ClipBlock(g.polygons, CirclePolygon({0.375f, 0.25f + 0.6f - 0.1f}), 1, 0, grid, g);
  EXPECT_LT(g.BoundsSize().y, notched.y - 0.05f);
  EXPECT_TRUE(CountsAsRemoval(notched, g.BoundsSize(), 0.005f));
}

TEST_F(ScrapingTest, CutContourGetsCollidersButSharedSidesDoNot) {
  // A corner bite on interior block (1, 1): the arc is one chain; the
  // remaining straight sides lie on shared bounds and get none.
  const BlockGrid grid = Grid4x4();
  BlockGeometry g = InitialBlock(1, 1, grid);
  ClipBlock(g.polygons, CirclePolygon({0.9f, 0.9f}), 1, 1, grid, g);
  ASSERT_EQ(g.edgesList.size(), 1u);
  const EdgeChain& arc = g.edgesList[0];
  ASSERT_GE(arc.size(), 2u);
  // Both ends of the arc are on the block's sides, its inner points are not.
  auto onSide = [](glm::vec2 p) {
    return p.x == 0.25f || p.x == 0.5f || p.y == 0.25f || p.y == 0.5f;
  };
  EXPECT_TRUE(onSide(arc.front()));
  EXPECT_TRUE(onSide(arc.back()));
  for (size_t i = 1; i + 1 < arc.size(); ++i) EXPECT_FALSE(onSide(arc[i]));
}

TEST_F(ScrapingTest, EmptyClipPolygonLeavesTheMaterial) {
  const BlockGrid grid = Grid4x4();
  BlockGeometry g = InitialBlock(1, 1, grid);
  ClipBlock(g.polygons, {}, 1, 1, grid, g);
  EXPECT_DOUBLE_EQ(SignedArea(g.polygons), kBlockArea);
  EXPECT_EQ(g.vertices.size(), 4u);
}

// Random cumulative cuts on every block of a small grid: with tolerance 0
// the top faces always cover exactly the stored material; with a tolerance
// every vertex stays finite, and the area never grows by more than the
// tolerance times the contour length in one clip.
class CumulativeCuts : public ScrapingTest, public ::testing::WithParamInterface<float> {};

TEST_P(CumulativeCuts, TopFaceCoversTheMaterialAndStaysFinite) {
  const float percent = GetParam();
  const BlockGrid grid = Grid4x4();
  BlockSimplification::Current().epsilon = SimplifyEpsilon(percent, kBlockSize);
  const double eps = static_cast<double>(BlockSimplification::Current().epsilon);

  std::vector<BlockGeometry> blocks;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) blocks.push_back(InitialBlock(x, y, grid));

  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> pos(-0.5f, 1.5f);
  for (int cut = 0; cut < 60; ++cut) {
    const Path circle = CirclePolygon({pos(rng), pos(rng)});
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        BlockGeometry& g = blocks[x + 4 * y];
        const double areaBefore = SignedArea(g.polygons);
        double perimeter = 0.0;
        for (const Path& p : g.polygons)
          for (size_t i = 0; i < p.size(); ++i) {
            const ClipperLib::IntPoint& q = p[(i + 1) % p.size()];
            perimeter += std::hypot(double(q.X - p[i].X), double(q.Y - p[i].Y));
          }
        ClipBlock(g.polygons, circle, x, y, grid, g);
        const double areaAfter = SignedArea(g.polygons);
        for (const glm::vec3& v : g.vertices) ASSERT_TRUE(plat::IsFinite(v));
        for (const glm::vec2& uv : g.uvs) ASSERT_TRUE(plat::IsFinite(uv));
        ASSERT_LE(areaAfter, areaBefore + eps * (perimeter + 8 * kS) + 1.0)
            << "cut " << cut << " block " << x << "," << y;
        if (percent == 0.0f) {
          ASSERT_NEAR(TopFaceArea(g) * 1e10, areaAfter, 1e-4 * kBlockArea)
              << "cut " << cut << " block " << x << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, CumulativeCuts, ::testing::Values(0.0f, 2.0f, 10.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return info.param == 0 ? std::string("Exact")
                                                  : std::to_string(static_cast<int>(info.param)) + "Percent";
                         });

}  // namespace
}  // namespace tulvane::brindle::testing
