/*
 * Checks the mesh data computed for one terrain block: a flat top face made from its polygons, and
 * walls wherever its contour is not a border with a neighbouring block. Fresh blocks come from
 * InitialBlock, and cut ones go through ClipBlock or through DifferenceOfBlock followed by a
 * rebuild. A rebuild called by hand takes no block position, so UpdateBlockBounds has to run first
 * to tell it which borders carry no wall. Those bounds and the simplification tolerance are state
 * of the current world that later calls read. In the vertex list the top face comes first, then
 * the walls.
 */
#include "game/scraping/block_geometry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/scraping/block_clip.h"
#include "param_names.h"
#include "platform/render/mesh.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

// Contours use integer coordinates at 100000 units per world unit, so 0.25 * 100000 = 25000.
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
  // GoogleTest finds this friend by argument-dependent lookup and prints the case name in a
  // failure instead of the raw bytes of the struct.
  friend void PrintTo(const RimCase& c, std::ostream* os) { *os << c.name; }
};

class InitialBlockRim : public ScrapingTest, public ::testing::WithParamInterface<RimCase> {};

TEST_P(InitialBlockRim, ChainsRunAlongTheGridRimOnly) {
  const RimCase& c = GetParam();
  const BlockGeometry g = InitialBlock(c.x, c.y, c.grid);
  // Order and direction count here as well. A corner chain has to run (0, 0.25), (0, 0), (0.25,
  // 0), the same way round as the block's square.
  EXPECT_EQ(g.edgesList, c.chains);

  // A chain of n points has n - 1 segments. An interior block has no chain at all, which gives 0;
  // an empty chain inside the list would make the unsigned size() - 1 wrap, so no case may hold
  // one.
  size_t segments = 0;
  for (const EdgeChain& chain : c.chains) segments += chain.size() - 1;
  // Wall segments share no vertices, not even at a corner: each brings four vertices and two
  // triangles. The lower left corner has 2 segments, so 4 + 4 * 2 = 12 vertices and 6 + 6 * 2 = 18
  // indices.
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
  // UVs divide by the size of the whole terrain, not of the block, so the texture runs on across
  // neighbouring blocks. Vertex 0 at x = 0.5 gets 0.5 / 0.75, about 0.667.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(g.uvs[i].x, g.vertices[i].x / 0.75f);
    EXPECT_FLOAT_EQ(g.uvs[i].y, g.vertices[i].y / 0.75f);
  }
  EXPECT_EQ(g.triangles.size(), 6u);
  // The extent along Z is 0 because an interior block has no walls to reach down to the depth.
  EXPECT_EQ(g.BoundsSize(), glm::vec3(0.25f, 0.25f, 0.0f));
}

TEST_F(ScrapingTest, SideWallStandsOnEachChainSegment) {
  const BlockGeometry g = InitialBlock(1, 0, Grid3x3());
  ASSERT_EQ(g.vertices.size(), 8u);
  // The wall's vertices come in pairs for each end of the segment, first at z = 0 and then at the
  // full depth of 0.5.
  EXPECT_EQ(g.vertices[4], glm::vec3(0.25f, 0.0f, 0.0f));
  EXPECT_EQ(g.vertices[5], glm::vec3(0.25f, 0.0f, 0.5f));
  EXPECT_EQ(g.vertices[6], glm::vec3(0.5f, 0.0f, 0.0f));
  EXPECT_EQ(g.vertices[7], glm::vec3(0.5f, 0.0f, 0.5f));
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(g.uvs[i], glm::vec2(0.0f));
  // The first six indices belong to the top face. The wall's two triangles share the diagonal 5-6
  // and are wound so that (v6 - v4) x (v5 - v4) points to -Y, out of the block.
  const std::vector<uint32_t> side(g.triangles.begin() + 6, g.triangles.end());
  EXPECT_EQ(side, (std::vector<uint32_t>{4, 6, 5, 6, 7, 5}));
  EXPECT_EQ(g.BoundsSize(), glm::vec3(0.25f, 0.25f, 0.5f));
}

TEST_F(ScrapingTest, RebuildReplacesThePreviousGeometry) {
  const BlockGrid grid = Grid3x3();
  BlockGeometry g = InitialBlock(0, 0, grid);
  ASSERT_EQ(g.edgesList.size(), 1u);
  // g was built as a corner block with one chain. With the bounds moved to the interior block, all
  // four sides of the new square are borders, so the old chain and its walls have to vanish.
  UpdateBlockBounds(1, 1, grid);
  UpdateGeometryWithMoreVertices({InitialBlockSquare(1, 1, kS)}, grid.width, grid.height,
                                 grid.depth, g);
  EXPECT_TRUE(g.edgesList.empty());
  EXPECT_EQ(g.vertices.size(), 4u);
  EXPECT_EQ(g.triangles.size(), 6u);

  // Rebuilding from its own polygon list must not lose them.
  UpdateGeometryWithMoreVertices(g.polygons, grid.width, grid.height, grid.depth, g);
  // The input and the output list were the same object in this call, so a rebuild that cleared its
  // output before reading the input would end with nothing.
  EXPECT_EQ(g.polygons, Paths{InitialBlockSquare(1, 1, kS)});
  EXPECT_EQ(g.vertices.size(), 4u);

  // A block with nothing left has to drop its old lists and size too, or it would go on showing
  // the previous shape.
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
  // Equal points give edges of zero length, and normalising such an edge divides by zero, so NaN
  // or infinity would show up here.
  for (const glm::vec3& v : g.vertices) EXPECT_TRUE(plat::IsFinite(v));
  for (const glm::vec2& uv : g.uvs) EXPECT_TRUE(plat::IsFinite(uv));
  for (uint32_t i : g.triangles) EXPECT_LT(i, g.vertices.size());
  EXPECT_EQ(g.triangles.size() % 3, 0u);
}

// Bitwise equality of float lists: the rebuild's normals must be the mesh's
// own, not merely close.
template <class V>
bool SameBits(const std::vector<V>& a, const std::vector<V>& b) {
  // memcmp tells 0.0 from -0.0, which == does not. Empty lists are handled first because data()
  // may then be null, which memcmp must not be given. V must have no padding bytes.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(V)) == 0);
}

// Feeds the lists to a real mesh and reads back the normals it computes, as the reference for
// those the rebuild wrote itself.
std::vector<glm::vec3> RecalculatedNormals(const BlockGeometry& g) {
  auto mesh = plat::Mesh::Create();
  mesh->SetVertices(g.vertices);
  mesh->SetUVs(g.uvs);
  mesh->SetTriangles(g.triangles);
  mesh->RecalculateNormals();
  return mesh->Normals();
}

// Block (x, y) of a 3 × 3 grid after the given clips, each subtracted from
// what the one before left, at the game's tolerance.
struct CutCase {
  const char* name;
  int x, y;
  std::vector<Path> clips;
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

// Corners are in integer contour units and run counterclockwise with Y up, the same way as a
// block's square.
Path Rectangle(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt x1, ClipperLib::cInt y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Block (1, 1) spans 25000 to 50000 on both axes. The splitting rectangle overshoots it on the
// left and right and leaves two strips, each 11000 high. The hole's circle spans about 0.295 to
// 0.455, so it touches no side.
const CutCase kCuts[] = {
    {"FreshInterior", 1, 1, {}},
    {"FreshCorner", 0, 0, {}},
    {"BittenFromTheRight", 1, 1, {CirclePolygon({0.62f, 0.36f}, 0.3f)}},
    {"BittenRimBlock",
     0,
     1,
     {CirclePolygon({0.26f, 0.4f}, 0.2f), CirclePolygon({0.1f, 0.26f}, 0.12f)}},
    {"SplitInTwo", 1, 1, {Rectangle(20000, 36000, 55000, 39000)}},
    {"HoleInside", 1, 1, {CirclePolygon({0.375f, 0.375f}, 0.08f, 10)}},
    {"RaggedAllRound",
     1,
     1,
     {CirclePolygon({0.62f, 0.4f}, 0.3f), CirclePolygon({0.3f, 0.64f}, 0.3f),
      CirclePolygon({0.12f, 0.3f}, 0.3f), CirclePolygon({0.42f, 0.12f}, 0.3f),
      CirclePolygon({0.6f, 0.6f}, 0.2f)}},
    {"RemovedWhole", 1, 1, {Rectangle(0, 0, 75000, 75000)}},
};

class BlockAfterCuts : public ScrapingTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(BlockAfterCuts, NormalsAreTheMeshsOwnToTheBit) {
  const CutCase& c = GetParam();
  const BlockGrid grid = Grid3x3();
  // A new world starts with tolerance 0, which removes no points, so it has to be set before the
  // block is built and cut.
  BlockSimplification::Current().epsilon = SimplifyEpsilon(2.0f, 0.25f);
  BlockGeometry g = InitialBlock(c.x, c.y, grid);
  ASSERT_TRUE(SameBits(g.normals, RecalculatedNormals(g)));
  for (const Path& clip : c.clips) {
    ClipBlock(g.polygons, clip, c.x, c.y, grid, g);
    ASSERT_EQ(g.normals.size(), g.vertices.size());
    EXPECT_TRUE(SameBits(g.normals, RecalculatedNormals(g)));
  }
  // The top face looks down the terrain's -Z (a vertex of no triangle has
  // none), the walls sideways.
  size_t top = 0;
  // The top face has one vertex for each polygon point, so this sum is the index of the first wall
  // vertex.
  for (const Path& p : g.polygons) top += p.size();
  for (size_t i = 0; i < top; ++i)
    EXPECT_TRUE(g.normals[i] == glm::vec3(0, 0, -1) || g.normals[i] == glm::vec3(0)) << i;
  // Walls run parallel to Z, so their normals have a Z component of exactly 0.
  for (size_t i = top; i < g.normals.size(); ++i) EXPECT_EQ(g.normals[i].z, 0.0f) << i;
}

// One geometry rebuilt again and again with one set of working lists gives
// what a new geometry with new lists gives, however the number of polygons,
// chains and points grows or shrinks between rebuilds.
TEST_P(BlockAfterCuts, ReusedStorageGivesWhatNewStorageGives) {
  const CutCase& c = GetParam();
  const BlockGrid grid = Grid3x3();
  BlockSimplification::Current().epsilon = SimplifyEpsilon(2.0f, 0.25f);
  // Start from a block with more chains and points than any case has.
  BlockGeometry reused = InitialBlock(0, 0, BlockGrid{1, 1, kS, 0.25f, 0.25f, 0.5f});
  BlockRebuildScratch scratch;
  // The circle spans 0.025 to 0.225 and stays inside the 0.25 block. The closed rim chain
  // therefore survives and the hole adds a second one.
  ClipBlock(reused.polygons, CirclePolygon({0.125f, 0.125f}, 0.1f, 40), 0, 0,
            BlockGrid{1, 1, kS, 0.25f, 0.25f, 0.5f}, reused);
  ASSERT_GE(reused.edgesList.size(), 2u);

  // The rebuild inputs of the case: the square, then each difference.
  std::vector<Paths> inputs{{InitialBlockSquare(c.x, c.y, kS)}};
  BlockGeometry walk = InitialBlock(c.x, c.y, grid);
  for (const Path& clip : c.clips) {
    Paths solution;
    ASSERT_TRUE(DifferenceOfBlock(walk.polygons, clip, solution));
    inputs.push_back(solution);
    UpdateBlockBounds(c.x, c.y, grid);
    // The next clip must bite into the rebuilt, simplified polygons, as it does when ClipBlock is
    // called repeatedly, and not into the raw difference.
    UpdateGeometryWithMoreVertices(solution, grid.width, grid.height, grid.depth, walk);
  }
  for (const Paths& input : inputs) {
    UpdateBlockBounds(c.x, c.y, grid);
    // The reused geometry and scratch still hold the lists of the previous input here, so anything
    // left over shows up as a difference from the fresh build below.
    UpdateGeometryWithMoreVertices(input, grid.width, grid.height, grid.depth, reused, scratch);
    BlockGeometry fresh;
    UpdateGeometryWithMoreVertices(input, grid.width, grid.height, grid.depth, fresh);
    EXPECT_EQ(reused.polygons, fresh.polygons);
    EXPECT_EQ(reused.edgesList, fresh.edgesList);
    EXPECT_EQ(reused.vertices, fresh.vertices);
    EXPECT_EQ(reused.uvs, fresh.uvs);
    EXPECT_EQ(reused.triangles, fresh.triangles);
    EXPECT_TRUE(SameBits(reused.normals, fresh.normals));
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockAfterCuts, ::testing::ValuesIn(kCuts), test_names::ByName());

}  // namespace
}  // namespace tulvane::brindle::testing
