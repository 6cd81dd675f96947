#include "game/scraping/destructible_terrain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/mesh_filter.h"
#include "shuffle_env.h"
#include "terrain_fixture.h"

namespace tulvane::brindle::testing {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

TEST_F(TerrainTest, SetUpTruncatesTheBoxToWholeBlocksAndMovesTheOriginToTheGridCorner) {
  TerrainSetup setup;
  setup.boxSize = {10.3f, 4.9f, 0.5f};
  setup.boxCenter = {0.4f, -0.2f, 0.1f};
  setup.position = {3.0f, 2.0f, -1.0f};
  // World centre of the box before set-up: position + R · centre.
  const glm::vec3 worldCentre = setup.position + plat::Euler(setup.eulerDegrees) * setup.boxCenter;

  DestructibleTerrain* t = MakeTerrain(setup);
  auto* box = t->GetComponent<plat::BoxCollider>();
  EXPECT_EQ(t->ResolutionX(), 10);
  EXPECT_EQ(t->ResolutionY(), 4);
  EXPECT_FLOAT_EQ(t->Width(), 10.0f);
  EXPECT_FLOAT_EQ(t->Height(), 4.0f);
  EXPECT_EQ(t->BlockSizeScaled(), 100000);
  EXPECT_EQ(box->Size(), glm::vec3(10.0f, 4.0f, 0.5f));
  EXPECT_EQ(box->Center(), glm::vec3(5.0f, 2.0f, 0.25f));
  const glm::vec3 after = t->Tf().TransformPoint(box->Center());
  EXPECT_NEAR(glm::distance(after, worldCentre), 0.0f, 1e-5f);
  // The grid's lower-left corner: the old centre minus half the new box.
  const glm::vec3 corner = t->Tf().TransformPoint(glm::vec3(0.0f));
  const glm::vec3 expected =
      worldCentre - plat::Euler(setup.eulerDegrees) * glm::vec3(5.0f, 2.0f, 0.25f);
  EXPECT_NEAR(glm::distance(corner, expected), 0.0f, 1e-5f);

  ASSERT_EQ(t->Blocks().size(), 40u);
  EXPECT_EQ(t->Tf().ChildCount(), 40);
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 4; ++y) {
      DestructibleBlock* b = t->Block(x, y);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Obj().Name(), "DestructableBlock");
      EXPECT_EQ(b->Tf().Parent(), &t->Tf());
      EXPECT_EQ(b->Tf().LocalPosition(), glm::vec3(0.0f));
      EXPECT_EQ(b->Renderer()->SharedMaterial(), material);
      EXPECT_TRUE(b->GetMesh()->IsDynamic());
      EXPECT_DOUBLE_EQ(SignedArea(b->Polygons()), 1e10) << x << "," << y;
    }
  }
  // Block (x, y) sits at index x + resolutionX · y and covers its own square.
  EXPECT_EQ(t->Blocks()[3 + 10 * 2].Get(), t->Block(3, 2));
  EXPECT_EQ(t->Block(3, 2)->Polygons()[0],
            (Path{{300000, 300000}, {300000, 200000}, {400000, 200000}, {400000, 300000}}));
}

TEST_F(TerrainTest, BoxSmallerThanOneBlockGivesNoBlocksAndEveryClipFalse) {
  TerrainSetup setup;
  setup.boxSize = {0.9f, 5.0f, 0.5f};
  DestructibleTerrain* t = MakeTerrain(setup);
  EXPECT_EQ(t->ResolutionX(), 0);
  EXPECT_TRUE(t->Blocks().empty());
  EXPECT_FALSE(t->ExecuteClip(PolygonClip(Rect(-1, -1, 3, 3))));
}

TEST_F(TerrainTest, SetUpPreconditionsAreErrors) {
  struct Case {
    const char* name;
    glm::vec3 boxSize;
    bool withBox;
    bool withEnvironment;
    const char* message;
  } cases[] = {
      {"no box", {4, 4, 1}, false, true, "needs a BoxCollider"},
      {"no environment", {4, 4, 1}, true, false, "needs an Environment"},
      {"too long", {6, 10800, 1}, true, true, "at most 10700"},
      {"too wide", {10701, 6, 1}, true, true, "at most 10700"},
      {"negative", {-1e30f, 6, 1}, true, true, "a side may not be negative"},
      {"over the block budget", {1000, 1000, 1}, true, true,
       "would create 1000000 blocks, beyond the budget of 100000"},
  };
  for (const Case& c : cases) {
    plat::World w;
    game_test::ShuffleFromEnvironment(w);
    if (c.withEnvironment) w.CreateObject("Env")->AddComponent<Environment>();
    plat::Object* o = w.CreateObject(c.name);
    o->SetActive(false);  // set-up waits until the test calls it
    plat::BoxCollider* box = c.withBox ? o->AddComponent<plat::BoxCollider>() : nullptr;
    if (box) box->SetSize(c.boxSize);
    auto* t = o->AddComponent<DestructibleTerrain>();
    try {
      t->Awake();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const plat::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(t->Blocks().empty()) << c.name;
    EXPECT_EQ(o->Tf().ChildCount(), 0) << c.name;
    if (box) {
      EXPECT_EQ(box->Size(), c.boxSize) << c.name << ": a refused box is left alone";
    }
    EXPECT_FALSE(t->ExecuteClip(PolygonClip(Rect(0, 0, 2, 2)))) << c.name;
  }
}

TEST_F(TerrainTest, LargestAllowedTerrainClipsExactly) {
  TerrainSetup setup;
  setup.boxSize = {2.0f, 10700.0f, 0.5f};
  setup.blockSize = 50.0f;  // 214 rows: the far end is near 1.07e9 integer units
  DestructibleTerrain* t = MakeTerrain(setup);
  ASSERT_EQ(t->ResolutionY(), 214);
  ASSERT_EQ(t->ResolutionX(), 0) << "2 < 50: no columns";
  setup.boxSize = {100.0f, 10700.0f, 0.5f};
  t = MakeTerrain(setup, "Wide");
  ASSERT_EQ(t->ResolutionX(), 2);
  EXPECT_TRUE(t->ExecuteClip(PolygonClip(Rect(-10, 10650, 60, 10710))));
  const double area = SignedArea(t->Block(0, 213)->Polygons());
  EXPECT_DOUBLE_EQ(area, 50.0 * 1e5 * 50.0 * 1e5 - 50.0 * 1e5 * 50.0 * 1e5)
      << "the whole last block is gone";
}

TEST_F(TerrainTest, InitialRimChainsOfInteriorEdgeAndCornerBlocks) {
  TerrainSetup setup;  // 4 × 4 of 1
  DestructibleTerrain* t = MakeTerrain(setup);
  struct Case {
    int x, y;
    size_t colliders;
    int points;  // of the one chain
    uint32_t vertices, indices;
  } cases[] = {
      {1, 2, 0, 0, 4, 6},    // interior: no walls
      {0, 1, 1, 2, 8, 12},   // left rim
      {2, 3, 1, 2, 8, 12},   // top rim
      {0, 0, 1, 3, 12, 18},  // lower-left corner: two rim sides in one chain
      {3, 3, 1, 3, 12, 18},  // upper-right corner
  };
  for (const Case& c : cases) {
    DestructibleBlock* b = t->Block(c.x, c.y);
    EXPECT_EQ(b->Colliders().size(), c.colliders) << c.x << "," << c.y;
    if (c.colliders == 1) {
      EXPECT_EQ(b->Colliders()[0]->PointCount(), c.points);
    }
    EXPECT_EQ(b->GetMesh()->VertexCount(), c.vertices);
    EXPECT_EQ(b->GetMesh()->IndexCount(), c.indices);
    EXPECT_EQ(b->Obj().GetComponents<plat::EdgeCollider2D>().size(), c.colliders);
  }
  // The left rim chain runs along X = 0.
  for (glm::vec2 p : t->Block(0, 1)->Colliders()[0]->PointsRef()) EXPECT_EQ(p.x, 0.0f);
}

TEST_F(TerrainTest, RemovalIsJudgedByTheShrinkOfTheRenderedSize) {
  // 8 × 8 blocks of 0.5: interior blocks (no walls yet) and rim blocks.
  struct Case {
    const char* name;
    Path clip;
    int bx, by;
    bool removed;
    double areaLeft;  // of block (bx, by), fraction of the block
  } cases[] = {
      {"whole interior block", Rect(1.4f, 1.4f, 2.1f, 2.1f), 3, 3, true, 0.0},
      {"whole rim block", Rect(-0.5f, 1.4f, 0.6f, 2.1f), 0, 3, true, 0.0},
      {"half of a rim block", Rect(-0.5f, 1.4f, 0.25f, 2.1f), 0, 3, true, 0.5},
      // The first cut of an interior block gives it walls; its footprint
      // halves, so it counts.
      {"half of an interior block", Rect(1.4f, 1.4f, 1.75f, 2.1f), 3, 3, true, 0.5},
      // A notch in the middle of one side leaves the bounding box as it was.
      {"notch in a rim block", Rect(0.2f, 0.4f, 0.3f, 0.6f), 0, 0, false, 0.96},
      {"notch in an interior block", Rect(1.7f, 1.9f, 1.8f, 2.1f), 3, 3, false, 0.96},
  };
  for (const Case& c : cases) {
    plat::World w;
    game_test::ShuffleFromEnvironment(w);
    material = std::make_shared<plat::Material>();
    w.CreateObject("Env")->AddComponent<Environment>()->destructibleTerrainMaterial = material;
    TerrainSetup setup;
    setup.boxSize = {4, 4, 0.5f};
    setup.blockSize = 0.5f;
    w.BeginBatch();
    plat::Object* o = w.CreateObject("T");
    o->Tf().SetLocalEulerAngles(setup.eulerDegrees);
    o->AddComponent<plat::BoxCollider>()->SetSize(setup.boxSize);
    auto* t = o->AddComponent<DestructibleTerrain>();
    t->blockSize = setup.blockSize;
    w.EndBatch();
    EXPECT_EQ(t->ExecuteClip(PolygonClip(c.clip)), c.removed) << c.name;
    const double left = SignedArea(t->Block(c.bx, c.by)->Polygons()) / (50000.0 * 50000.0);
    EXPECT_NEAR(left, c.areaLeft, 1e-6) << c.name;
    if (c.areaLeft == 0.0) {
      DestructibleBlock* b = t->Block(c.bx, c.by);
      EXPECT_EQ(b->GetMesh()->VertexCount(), 0u) << c.name;
      EXPECT_EQ(b->GetMesh()->IndexCount(), 0u) << c.name;
      EXPECT_TRUE(b->Colliders().empty()) << c.name;
      EXPECT_TRUE(b->Obj().GetComponents<plat::EdgeCollider2D>().empty()) << c.name;
      EXPECT_EQ(b->MeshSize(), glm::vec3(0.0f)) << c.name;
      // Later clips of an empty block change nothing and remove nothing.
      EXPECT_FALSE(t->ExecuteClip(PolygonClip(c.clip))) << c.name;
    }
  }
}

TEST_F(TerrainTest, ClipBoundsOutsideTheGridChangeNothing) {
  TerrainSetup setup;     // 4 × 4 of 1
  setup.literal = true;  // every overlapped block is rebuilt: the count shows which were tested
  DestructibleTerrain* t = MakeTerrain(setup);
  const Path farAway = Rect(100, 100, 101, 101);
  struct Case {
    const char* name;
    ClipBounds bounds;
    int rebuilt;
  } cases[] = {
      {"upper x at -blockSize", {{-3, 0}, {-1, 3}}, 0},
      {"upper y below -blockSize", {{0, -3}, {3, -1.5f}}, 0},
      {"lower x past the last column", {{4, 0}, {6, 3}}, 0},
      {"lower y past the last row", {{0, 4.5f}, {3, 6}}, 0},
      {"not a number", {{NAN, 0}, {1, 1}}, 0},
      {"huge", {{-1e30f, -1e30f}, {-1e29f, 1e30f}}, 0},
      // Truncation toward zero: -0.5 maps to column 0, which is tested.
      {"upper x between -blockSize and 0", {{-2, 0}, {-0.5f, 1.5f}}, 2},
  };
  for (const Case& c : cases) {
    std::vector<Paths> before;
    for (const auto& b : t->Blocks()) before.push_back(b->Polygons());
    EXPECT_FALSE(t->ExecuteClip(PolygonClip(farAway, c.bounds))) << c.name;
    EXPECT_EQ(t->LastClipRebuiltBlocks(), c.rebuilt) << c.name;
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_DOUBLE_EQ(SignedArea(t->Blocks()[i]->Polygons()), SignedArea(before[i])) << c.name;
  }
}

TEST_F(TerrainTest, EachTerrainClipsWithItsOwnTolerance) {
  TerrainSetup fine;
  fine.blockSize = 0.5f;
  TerrainSetup coarse = fine;
  coarse.simplifyEpsilonPercent = 20.0f;  // 0.1 world units
  DestructibleTerrain* a = MakeTerrain(coarse, "Coarse");
  DestructibleTerrain* b = MakeTerrain(fine, "Fine");
  // A 40-point circle round the corner shared by blocks (0..1, 0..1).
  Path circle = CirclePolygon({0.5f, 0.5f}, 0.8f, 40);
  // Each block keeps its bounding box (a quarter bite from one corner).
  EXPECT_FALSE(a->ExecuteClip(PolygonClip(circle)));
  EXPECT_EQ(BlockSimplification::Current().epsilon, 10000);
  EXPECT_FALSE(b->ExecuteClip(PolygonClip(circle)));
  EXPECT_EQ(BlockSimplification::Current().epsilon, 0);
  size_t coarsePoints = a->Block(1, 1)->Polygons()[0].size();
  size_t finePoints = b->Block(1, 1)->Polygons()[0].size();
  EXPECT_GT(finePoints, coarsePoints + 5);
  EXPECT_EQ(finePoints, 14u) << "a quarter of the 40-gon (11 arc points) and three corners";
}

// The rendered size a block keeps from its last rebuild is the renderer's
// own after anything that changes it: the block's placement, the mesh
// edited from outside, another mesh in the filter.
TEST_F(TerrainTest, KeptRenderedSizeFollowsEveryChangeOfTheBlock) {
  struct Case {
    const char* name;
    std::function<void(DestructibleTerrain&, DestructibleBlock&)> change;
  };
  const Case cases[] = {
      {"terrain scaled",
       [](DestructibleTerrain& t, DestructibleBlock&) {
         t.Tf().SetLocalScale({2, 3, 1});
       }},
      {"terrain turned",
       [](DestructibleTerrain& t, DestructibleBlock&) {
         t.Tf().SetLocalEulerAngles({90, 30, 0});
       }},
      {"block turned",
       [](DestructibleTerrain&, DestructibleBlock& b) {
         b.Tf().SetLocalEulerAngles({0, 0, 45});
       }},
      {"mesh edited",
       [](DestructibleTerrain&, DestructibleBlock& b) {
         std::vector<glm::vec3> v = b.GetMesh()->Vertices();
         for (glm::vec3& p : v) p *= 0.5f;
         b.GetMesh()->SetVertices(v);
       }},
      {"another mesh",
       [](DestructibleTerrain&, DestructibleBlock& b) {
         auto other = plat::Mesh::Create("other");
         other->SetVertices({{0, 0, 0}, {0.1f, 0.2f, 0.3f}});
         b.GetComponent<plat::MeshFilter>()->SetMesh(other);
       }},
  };
  for (const Case& c : cases) {
    DestructibleTerrain* t = MakeTerrain({}, c.name);
    ASSERT_TRUE(t->ExecuteClip(PolygonClip(Rect(-1, -1, 5, 0.2f)))) << c.name;
    DestructibleBlock* b = t->Block(1, 0);
    const glm::vec3 kept = b->MeshSize();
    ASSERT_EQ(kept, b->Renderer()->WorldBounds().Size()) << c.name;
    c.change(*t, *b);
    const glm::vec3 fresh = b->Renderer()->WorldBounds().Size();
    ASSERT_NE(fresh, kept) << c.name << ": the change shows in the size";
    EXPECT_EQ(b->MeshSize(), fresh) << c.name;
    EXPECT_EQ(b->MeshSize(), fresh) << c.name << ", asked again";
  }
  EXPECT_EQ(world.ErrorCount(), 0);
}

// A terrain moved between two clips judges the second as one placed there
// from the start: removal and sizes alike.
TEST_F(TerrainTest, ClipAfterTheTerrainMovedJudgesAsAFreshOne) {
  const glm::vec3 scale{3.0f, 3.0f, 1.0f};
  DestructibleTerrain* moved = MakeTerrain({}, "Moved");
  DestructibleTerrain* placed = MakeTerrain({}, "Placed");
  placed->Tf().SetLocalScale(scale);
  const PolygonClip first(Rect(-1, -1, 5, 0.2f)), second(Rect(-1, -1, 5, 0.4f));
  EXPECT_TRUE(moved->ExecuteClip(first));
  EXPECT_TRUE(placed->ExecuteClip(first));
  moved->Tf().SetLocalScale(scale);
  // Judged by the unscaled size kept from the first clip, the second would
  // seem to add material.
  EXPECT_TRUE(moved->ExecuteClip(second));
  EXPECT_TRUE(placed->ExecuteClip(second));
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) {
      const DestructibleBlock* a = moved->Block(x, y);
      const DestructibleBlock* b = placed->Block(x, y);
      EXPECT_EQ(a->MeshSize(), b->MeshSize()) << x << ", " << y;
      EXPECT_EQ(a->MeshSize(), a->Renderer()->WorldBounds().Size()) << x << ", " << y;
    }
  }
  EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace tulvane::brindle::testing
