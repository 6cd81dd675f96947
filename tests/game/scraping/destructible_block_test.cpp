#include "game/scraping/destructible_block.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tulvane::brindle::testing
