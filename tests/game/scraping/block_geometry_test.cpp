#include "game/scraping/block_geometry.h"

#include <gtest/gtest.h>

#include "game/scraping/block_clip.h"
#include "param_names.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

constexpr ClipperLib::cInt kS = 25000;  // a 0.25 block

// A 3 × 3 grid of 0.25 blocks: 0.75 × 0.75, depth 0.5.
BlockGrid Grid3x3() {
  return BlockGrid{3, 3, kS, 0.75f, 0.75f, 0.5f};
}


struct RimCase {
  const char* name;
  int x, y;
  BlockGrid grid;
  EdgeChains chains;
  friend void PrintTo(const RimCase& c, std::ostream* os) { *os << c.name; }
};

class InitialBlockRim : public ScrapingTest, public ::testing::WithParamInterface<RimCase> {};

TEST_P(InitialBlockRim, ChainsRunAlongTheGridRimOnly) {
  const RimCase& c = GetParam();
  const BlockGeometry g = InitialBlock(c.x, c.y, c.grid);
  EXPECT_EQ(g.edgesList, c.chains);

  size_t segments = 0;
  for (const EdgeChain& chain : c.chains) segments += chain.size() - 1;
  EXPECT_EQ(g.vertices.size(), 4 + 4 * segments);
  EXPECT_EQ(g.uvs.size(), g.vertices.size());
  EXPECT_EQ(g.triangles.size(), 6 + 6 * segments);
  ASSERT_EQ(g.polygons.size(), 1u);
  EXPECT_EQ(g.polygons[0], InitialBlockSquare(c.x, c.y, c.grid.blockSizeScaled));
}

INSTANTIATE_TEST_SUITE_P(
    GridPositions, InitialBlockRim,
    ::testing::Values(
        RimCase{"Interior", 1, 1, Grid3x3(), {}},
        RimCase{"BottomEdge", 1, 0, Grid3x3(), {{{0.25f, 0.0f}, {0.5f, 0.0f}}}},
        RimCase{"LeftEdge", 0, 1, Grid3x3(), {{{0.0f, 0.5f}, {0.0f, 0.25f}}}},
        RimCase{"LowerLeftCorner", 0, 0, Grid3x3(), {{{0.0f, 0.25f}, {0.0f, 0.0f}, {0.25f, 0.0f}}}},
        RimCase{
            "UpperRightCorner", 2, 2, Grid3x3(), {{{0.75f, 0.5f}, {0.75f, 0.75f}, {0.5f, 0.75f}}}},
        // A grid of one block: every side is rim, one closed chain.
        RimCase{"SingleBlock",
                0,
                0,
                BlockGrid{1, 1, kS, 0.25f, 0.25f, 0.5f},
                {{{0.0f, 0.25f}, {0.0f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.25f}, {0.0f, 0.25f}}}}),
    test_names::ByName());

TEST_F(ScrapingTest, SquareTopFaceIsWrittenBackToFrontWithTerrainWideUvs) {
  const BlockGeometry g = InitialBlock(1, 1, Grid3x3());
  ASSERT_EQ(g.vertices.size(), 4u);
  // The square is (x0, y1), (x0, y0), (x1, y0), (x1, y1); reversed here.
  EXPECT_EQ(g.vertices[0], glm::vec3(0.5f, 0.5f, 0.0f));
  EXPECT_EQ(g.vertices[1], glm::vec3(0.5f, 0.25f, 0.0f));
  EXPECT_EQ(g.vertices[2], glm::vec3(0.25f, 0.25f, 0.0f));
  EXPECT_EQ(g.vertices[3], glm::vec3(0.25f, 0.5f, 0.0f));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(g.uvs[i].x, g.vertices[i].x / 0.75f);
    EXPECT_FLOAT_EQ(g.uvs[i].y, g.vertices[i].y / 0.75f);
  }
  EXPECT_EQ(g.triangles.size(), 6u);
  EXPECT_EQ(g.BoundsSize(), glm::vec3(0.25f, 0.25f, 0.0f));
}

TEST_F(ScrapingTest, SideWallStandsOnEachChainSegment) {
  const BlockGeometry g = InitialBlock(1, 0, Grid3x3());
  ASSERT_EQ(g.vertices.size(), 8u);
  EXPECT_EQ(g.vertices[4], glm::vec3(0.25f, 0.0f, 0.0f));
  EXPECT_EQ(g.vertices[5], glm::vec3(0.25f, 0.0f, 0.5f));
  EXPECT_EQ(g.vertices[6], glm::vec3(0.5f, 0.0f, 0.0f));
  EXPECT_EQ(g.vertices[7], glm::vec3(0.5f, 0.0f, 0.5f));
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(g.uvs[i], glm::vec2(0.0f));
  const std::vector<uint32_t> side(g.triangles.begin() + 6, g.triangles.end());
  EXPECT_EQ(side, (std::vector<uint32_t>{4, 6, 5, 6, 7, 5}));
  EXPECT_EQ(g.BoundsSize(), glm::vec3(0.25f, 0.25f, 0.5f));
}

TEST_F(ScrapingTest, RebuildReplacesThePreviousGeometry) {
  const BlockGrid grid = Grid3x3();
  BlockGeometry g = InitialBlock(0, 0, grid);
  ASSERT_EQ(g.edgesList.size(), 1u);
  UpdateBlockBounds(1, 1, grid);
  UpdateGeometryWithMoreVertices({InitialBlockSquare(1, 1, kS)}, grid.width, grid.height,
                                 grid.depth, g);
  EXPECT_TRUE(g.edgesList.empty());
  EXPECT_EQ(g.vertices.size(), 4u);
  EXPECT_EQ(g.triangles.size(), 6u);

  // Rebuilding from its own polygon list must not lose them.
  UpdateGeometryWithMoreVertices(g.polygons, grid.width, grid.height, grid.depth, g);
  EXPECT_EQ(g.polygons, Paths{InitialBlockSquare(1, 1, kS)});
  EXPECT_EQ(g.vertices.size(), 4u);

  UpdateGeometryWithMoreVertices({}, grid.width, grid.height, grid.depth, g);
  EXPECT_TRUE(g.polygons.empty());
  EXPECT_TRUE(g.vertices.empty());
  EXPECT_TRUE(g.uvs.empty());
  EXPECT_TRUE(g.triangles.empty());
  EXPECT_EQ(g.BoundsSize(), glm::vec3(0.0f));
}

TEST_F(ScrapingTest, DegeneratePolygonsGiveFiniteGeometryWithoutTopFace) {
  const BlockGrid grid = Grid3x3();
  UpdateBlockBounds(1, 1, grid);
  BlockSimplification::Current().epsilon = 100;
  const Paths degenerate = {{},
                            {{30000, 30000}},
                            {{30000, 30000}, {40000, 30000}},
                            {{30000, 30000}, {40000, 30000}, {50000, 30000}},
                            {{30000, 30000}, {30000, 30000}, {30000, 30000}, {30000, 30000}}};
  BlockGeometry g;
  UpdateGeometryWithMoreVertices(degenerate, grid.width, grid.height, grid.depth, g);
  EXPECT_EQ(g.polygons.size(), 3u);  // the empty and the one-point polygon are dropped
  EXPECT_EQ(g.uvs.size(), g.vertices.size());
  for (const glm::vec3& v : g.vertices) EXPECT_TRUE(plat::IsFinite(v));
  for (const glm::vec2& uv : g.uvs) EXPECT_TRUE(plat::IsFinite(uv));
  for (uint32_t i : g.triangles) EXPECT_LT(i, g.vertices.size());
  EXPECT_EQ(g.triangles.size() % 3, 0u);
}

}  // namespace
}  // namespace tulvane::brindle::testing
