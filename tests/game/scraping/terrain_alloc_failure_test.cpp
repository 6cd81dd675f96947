// A terrain whose set-up runs out of memory is left inert, never half made:
// either every block of its grid is there, or it has no grid and no blocks,
// and a scrape over it removes nothing and reads nothing. Each allocation of
// the set-up fails in turn (a sample of them over the whole set-up).

#include <gtest/gtest.h>

#include "alloc_fault.h"
#include "terrain_fixture.h"

namespace tulvane::brindle::testing {
namespace {

// A 3 x 2 terrain whose set-up is run again with allocation `nth` failing;
// true when one failed. Its first set-up is refused (a block size of 0), so
// only the second, guarded as the engine guards every set-up, allocates.
bool SetUpFailing(plat::World& world, long nth, DestructibleTerrain*& terrain) {
  auto material = std::make_shared<plat::Material>();
  world.CreateObject("Environment")->AddComponent<Environment>()->destructibleTerrainMaterial =
      material;
  world.BeginBatch();
  plat::Object* o = world.CreateObject("Terrain");
  o->Tf().SetLocalEulerAngles({90, 0, 0});
  auto* box = o->AddComponent<plat::BoxCollider>();
  box->SetSize({3, 2, 0.5f});
  box->SetTrigger(true);
  terrain = o->AddComponent<DestructibleTerrain>();
  terrain->blockSize = 0;
  world.EndBatch();
  EXPECT_EQ(world.ErrorCount(), 1) << "a block size of 0 is refused";
  terrain->blockSize = 1;
  alloc_fault::Scope fail(nth);
  world.SafeCall(terrain, "Awake", [terrain] { terrain->Awake(); });
  return alloc_fault::Failed() > 0;
}

TEST(TerrainAllocFailure, EachFailurePointLeavesAWholeTerrainOrAnInertOne) {
  int failedSetUps = 0;
  long nth = 1;
  for (; nth < 100000; nth += 1 + nth / 6) {
    plat::World world;
    DestructibleTerrain* terrain = nullptr;
    const bool failed = SetUpFailing(world, nth, terrain);
    const int rx = terrain->ResolutionX(), ry = terrain->ResolutionY();
    if (failed && rx == 0) {
      ++failedSetUps;
      EXPECT_EQ(world.ErrorCount(), 2) << "allocation " << nth << ": the failure is reported";
      EXPECT_EQ(ry, 0) << "allocation " << nth;
      EXPECT_TRUE(terrain->Blocks().empty()) << "allocation " << nth;
      EXPECT_EQ(terrain->Block(0, 0), nullptr);
      EXPECT_FALSE(terrain->ExecuteClip(PolygonClip(Rect(-1, -1, 4, 4)))) << "allocation " << nth;
      // Blocks made before the failure go with it.
      world.Tick(1.0 / 60);
      EXPECT_EQ(world.FindObjectsOfType<DestructibleBlock>().size(), 0u) << "allocation " << nth;
      continue;
    }
    // A whole terrain: past the set-up's last allocation, or with the failure
    // in one block's own set-up, reported as that block's.
    EXPECT_EQ(rx * ry, 6) << "allocation " << nth;
    ASSERT_EQ(terrain->Blocks().size(), 6u) << "allocation " << nth;
    for (const auto& b : terrain->Blocks()) EXPECT_TRUE(b.Get()) << "allocation " << nth;
    // A block whose own set-up failed takes no cut; the others do.
    const bool cut = terrain->ExecuteClip(PolygonClip(Rect(-0.5f, -0.5f, 1, 1)));
    if (!failed) {
      EXPECT_TRUE(cut);
    }
    // The refused first set-up, and a failure of a block's own set-up.
    EXPECT_EQ(world.ErrorCount(), failed ? 2 : 1) << "allocation " << nth;
    if (!failed) break;
  }
  EXPECT_GT(failedSetUps, 10) << "the sample reached into the set-up";
  EXPECT_LT(nth, 100000) << "the set-up ended";
}

}  // namespace
}  // namespace tulvane::brindle::testing
