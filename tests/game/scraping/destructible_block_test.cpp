/*
 * Drives a single DestructibleBlock by hand, without a terrain. The collider tests pass chain
 * lists to UpdateColliders in succession and compare addresses before and after, to see what was
 * kept, rewritten or destroyed. The mesh test has no terrain to prepare the shared simplification
 * state, so it sets the tolerance and block bounds itself before cutting a square and rebuilding
 * the geometry from it.
 */
#include "game/scraping/destructible_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/world.h"
#include "platform/render/mesh_filter.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {
namespace {

TEST_F(ScrapingTest, BlockCreatesItsMeshAtAddAndReusesCollidersInOrder) {
  plat::Object* o = world.CreateObject("DestructableBlock");
  auto* block = o->AddComponent<DestructibleBlock>();
  ASSERT_NE(block->GetMesh(), nullptr) << "made inside the add call";
  EXPECT_TRUE(block->GetMesh()->IsDynamic());
  ASSERT_NE(o->GetComponent<plat::MeshFilter>(), nullptr);
  EXPECT_EQ(o->GetComponent<plat::MeshFilter>()->GetMesh(), block->GetMesh());
  EXPECT_EQ(block->Renderer(), o->GetComponent<plat::MeshRenderer>());

  const EdgeChains three = {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}, {3, 1}}, {{5, 5}, {6, 6}}};
  block->UpdateColliders(three);
  ASSERT_EQ(block->Colliders().size(), 3u);
  // Kept as a bare address so that, after the list shrinks from three chains to one, reuse can be
  // told from a new collider with equal points.
  plat::EdgeCollider2D* first = block->Colliders()[0].Get();
  EXPECT_EQ(block->Colliders()[1]->PointCount(), 3);
  block->UpdateColliders({{{7, 7}, {8, 8}, {9, 9}, {9, 10}}});
  ASSERT_EQ(block->Colliders().size(), 1u);
  EXPECT_EQ(block->Colliders()[0].Get(), first) << "the first collider is kept";
  EXPECT_EQ(first->PointCount(), 4);
  EXPECT_EQ(o->GetComponents<plat::EdgeCollider2D>().size(), 1u) << "the surplus two destroyed";
  block->UpdateColliders({});
  EXPECT_TRUE(o->GetComponents<plat::EdgeCollider2D>().empty());
}

TEST_F(ScrapingTest, ColliderOfAnUnchangedChainIsLeftAsItIs) {
  plat::Object* o = world.CreateObject("DestructableBlock");
  auto* block = o->AddComponent<DestructibleBlock>();
  block->UpdateColliders({{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}, {3, 1}}});
  ASSERT_EQ(block->Colliders().size(), 2u);
  // The addresses of the point storage serve as markers: a collider that is written again gets
  // other storage, even where its points come out equal.
  const glm::vec2* kept = block->Colliders()[0]->PointsRef().data();
  const glm::vec2* changed = block->Colliders()[1]->PointsRef().data();

  const EdgeChains next = {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}, {3, 2}}};
  block->UpdateColliders(next);
  EXPECT_EQ(block->Colliders()[0]->PointsRef().data(), kept) << "not rewritten";
  EXPECT_NE(block->Colliders()[1]->PointsRef().data(), changed) << "rewritten";
  EXPECT_EQ(block->Colliders()[0]->Points(), next[0]);
  EXPECT_EQ(block->Colliders()[1]->Points(), next[1]);

  // Equal as numbers is not enough: -0 and 0 differ in what is stored.
  block->UpdateColliders({{{-0.0f, 0}, {1, 0}}, next[1]});
  // -0.0f == 0.0f holds, so an equality check would pass even if the update had been skipped; only
  // the sign bit shows the write.
  EXPECT_TRUE(std::signbit(block->Colliders()[0]->PointsRef()[0].x));
}

TEST_F(ScrapingTest, RebuiltMeshCarriesTheNormalsARecalculationGives) {
  plat::Object* o = world.CreateObject("DestructableBlock");
  auto* block = o->AddComponent<DestructibleBlock>();
  const BlockGrid grid{3, 3, 25000, 0.75f, 0.75f, 0.5f};
  BlockSimplification::Current().epsilon = SimplifyEpsilon(2.0f, 0.25f);
  UpdateBlockBounds(0, 1, grid);
  ClipperLib::Paths bitten;
  // Block (0, 1) covers x 0 to 0.25 and y 0.25 to 0.5. The circle has radius 0.1 round x 0.26, so
  // it reaches in to about 0.16 and bites the right side.
  ASSERT_TRUE(DifferenceOfBlock({InitialBlockSquare(0, 1, grid.blockSizeScaled)},
                                CirclePolygon({0.26f, 0.4f}, 0.2f), bitten));
  block->UpdateGeometryWithMoreVertices(bitten, grid.width, grid.height, grid.depth);
  // A copy, because RecalculateNormals overwrites the mesh's own normals.
  const std::vector<glm::vec3> written = block->GetMesh()->Normals();
  ASSERT_EQ(written.size(), block->GetMesh()->VertexCount());
  ASSERT_GT(written.size(), 4u);
  block->GetMesh()->RecalculateNormals();
  // Compared byte for byte, so even a last-bit difference fails.
  EXPECT_EQ(std::memcmp(written.data(), block->GetMesh()->Normals().data(),
                        written.size() * sizeof(glm::vec3)),
            0);
}

}  // namespace
}  // namespace tulvane::brindle::testing
