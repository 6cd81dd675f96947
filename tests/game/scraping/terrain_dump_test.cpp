// A scraped terrain written as a state dump and read back: its blocks keep
// their integer polygons, meshes and colliders, and the terrain takes them
// instead of laying a fresh grid.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/scraping/destructible_terrain.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/dump.h"
#include "platform/scene/scene_manager.h"
#include "terrain_fixture.h"

namespace tulvane::brindle::testing {
namespace {

class TerrainDump : public TerrainTest {
 protected:
  void TearDown() override {
    TerrainTest::TearDown();
    std::filesystem::remove(file_);
  }
  std::filesystem::path file_ = std::filesystem::temp_directory_path() /
                                ("brindle-terrain-dump-" + std::to_string(::getpid()) + ".json");
};

TEST_F(TerrainDump, AScrapedTerrainReadsBackWithItsMaterialAndDumpsTheSame) {
  TerrainSetup setup;
  DestructibleTerrain* t = MakeTerrain(setup);
  const double full = TerrainArea(*t);
  // A cut across four blocks and a hole inside one.
  t->ExecuteClip(PolygonClip(Rect(0.5f, 0.5f, 1.5f, 1.2f)));
  t->ExecuteClip(PolygonClip(Rect(2.3f, 2.3f, 2.7f, 2.6f)));
  Frames(1);
  const double area = TerrainArea(*t);
  ASSERT_LT(area, full);
  const std::string first = plat::DumpState(world);
  std::ofstream(file_) << first;

  plat::World other;
  plat::World::Scope scope(other);
  plat::SceneManager::LoadSceneFile(file_.string());
  EXPECT_EQ(plat::DumpState(other), first);
  auto terrains = other.FindObjectsOfType<DestructibleTerrain>();
  ASSERT_EQ(terrains.size(), 1u);
  DestructibleTerrain* read = terrains[0];
  EXPECT_EQ(other.FindObjectsOfType<DestructibleBlock>().size(), 16u) << "no second grid";
  EXPECT_DOUBLE_EQ(TerrainArea(*read), area);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) {
      const DestructibleBlock* a = t->Block(x, y);
      const DestructibleBlock* b = read->Block(x, y);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Polygons(), a->Polygons()) << x << "," << y;
      EXPECT_EQ(b->GetMesh()->Vertices(), a->GetMesh()->Vertices());
      EXPECT_EQ(b->GetMesh()->Triangles(), a->GetMesh()->Triangles());
      EXPECT_EQ(b->GetMesh(), b->GetComponent<plat::MeshFilter>()->GetMesh())
          << "the block draws the mesh it was read with";
      EXPECT_EQ(b->Colliders().size(), a->Colliders().size());
      EXPECT_EQ(b->HasSideWalls(), a->HasSideWalls());
      EXPECT_EQ(b->Geometry().edgesList, a->Geometry().edgesList);
    }
  }

  // The read terrain scrapes on as the first would.
  const PolygonClip more(Rect(1.0f, 1.0f, 3.5f, 1.1f));
  EXPECT_EQ(read->ExecuteClip(more), t->ExecuteClip(more));
  EXPECT_DOUBLE_EQ(TerrainArea(*read), TerrainArea(*t));
  EXPECT_EQ(other.ErrorCount(), 0);
}

}  // namespace
}  // namespace tulvane::brindle::testing
