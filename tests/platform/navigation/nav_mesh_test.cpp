// Building the mesh: which geometry is walkable, what the mesh covers, the
// navigation-only areas over gaps, and the settings asset.

#include <functional>

#include "nav_fixture.h"
#include "platform/core/asset.h"
#include "platform/physics/queries.h"
#include "platform/physics/rigid_body.h"

namespace plat::testing {
namespace {

// The two roads leave a gap of 8 units, from z = 20 to z = 28, with nothing in it.
TEST_F(NavTest, MeshCoversTheRoadTopsButNotTheGapBetweenThem) {
  Road(0, 20);
  Road(28, 48);
  Surface();
  ASSERT_NE(Mesh(), nullptr);
  EXPECT_GT(Mesh()->PolygonCount(), 0);
  // The query point floats half a unit above the road, and the search reaches 1 unit vertically,
  // so it finds the top at y = 0.
  std::optional<Vec3> on = Mesh()->FindNearest({1, 0.5f, 10}, {0.5f, 1, 0.5f});
  ASSERT_TRUE(on);
  EXPECT_NEAR(on->y, 0, 0.15f);
  EXPECT_NEAR(on->x, 1, 1e-3f);
  // The agent radius keeps the mesh off the road's edges.
  EXPECT_GE(Mesh()->BoundsMin().x, -3 + settings->agentRadius - settings->cellSize);
  EXPECT_LE(Mesh()->BoundsMax().x, 3 - settings->agentRadius + settings->cellSize);
  // z = 24 is the middle of the gap, 4 units from either road, and the search reaches 1 unit along
  // z.
  EXPECT_FALSE(Mesh()->FindNearest({0, 0, 24}, {1, 2, 1}));
  // Both ends lie on the mesh but on separate pieces. The result is then empty rather than the
  // length of a part of the way.
  EXPECT_FALSE(Mesh()->PathLength({0, 0, 2}, {0, 0, 45}, {1, 2, 1}));
  std::optional<float> along = Mesh()->PathLength({0, 0, 2}, {0, 0, 18}, {1, 2, 1});
  ASSERT_TRUE(along);
  EXPECT_NEAR(*along, 16, 0.2f);
  EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(NavTest, AnAreaLetsAgentsCrossAGapThatRaysStillSee) {
  Road(0, 20);
  Road(28, 48);
  // Reaches 1 unit over each road's end, so that the walkable ground runs on without a break from
  // z = 0 to z = 48.
  Area(19, 29);
  Surface();
  ASSERT_NE(Mesh(), nullptr);
  std::optional<float> across = Mesh()->PathLength({0, 0, 2}, {0, 0, 45}, {1, 2, 1});
  ASSERT_TRUE(across);
  // The way is straight, from z = 2 to z = 45.
  EXPECT_NEAR(*across, 43, 0.3f);
  // Nothing solid was added: a ray down into the gap finds no ground.
  EXPECT_FALSE(Physics::Raycast({0, 1, 24}, {0, -1, 0}, 5));
  // The same kind of ray does hit the road, which shows that the miss over the gap comes from the
  // gap and not from the ray.
  EXPECT_TRUE(Physics::Raycast({0, 1, 10}, {0, -1, 0}, 5));

  NavMeshAgent* a = Agent({0, 0, 2}, 8);
  ASSERT_TRUE(a->SetDestination({0, 0, 45}));
  // 43 units at speed 8 take about 5.4 seconds, so 10 leave room for speeding up.
  EXPECT_TRUE(RunUntil([&] { return Horizontal(a->NextPosition(), {0, 0, 45}) < 0.5f; }, 10));
  EXPECT_EQ(world.ErrorCount(), 0);
}

// One row of the table below: make places the ground, and walkable says whether a surface built
// afterwards should get a mesh from it. PrintTo lets a failure show the row's name instead of its
// raw bytes.
struct GeometryCase {
  const char* name;
  std::function<void(NavTest&, World&)> make;
  bool walkable;
  friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
};

class WalkableGeometry : public NavTest, public ::testing::WithParamInterface<GeometryCase> {
 public:
  // With a height of 1 and a length of 10, the top lies at y = 0 and the box runs from z = 0 to z
  // = 10, around the point (0, 0, 5) that the test looks up.
  Object* Box(Vec3 size) {
    Object* o = world.CreateObject("Ground");
    o->SetLayer(kRoadLayer);
    o->Tf().SetPosition({0, -0.5f, 5});
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
};

TEST_P(WalkableGeometry, OnlyStaticSolidGroundOnWalkableLayersCounts) {
  // The ground has to exist before Surface(), which builds the mesh as soon as its batch ends.
  GetParam().make(*this, world);
  NavMeshSurface* s = Surface();
  if (GetParam().walkable) {
    ASSERT_NE(Mesh(), nullptr);
    EXPECT_TRUE(Mesh()->FindNearest({0, 0, 5}, {0.5f, 1, 0.5f}));
    EXPECT_EQ(world.ErrorCount(), 0);
  } else {
    // During loading a failed build only raises the error count and leaves the world without a
    // mesh. Calling Build directly throws instead.
    EXPECT_EQ(Mesh(), nullptr);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_THROW(s->Build(), Error);  // and again when asked again
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkableGeometry,
    ::testing::Values(
        GeometryCase{"RoadBox",
                     [](NavTest& t, World&) {
                       // GeometryCase is declared before WalkableGeometry, so make takes the base
                       // type. The cast holds because TEST_P passes its own fixture.
                       static_cast<WalkableGeometry&>(t).Box({6, 1, 10});
                     },
                     true},
        GeometryCase{"RotatedAndMirroredBox",
                     [](NavTest& t, World&) {
                       Object* o = static_cast<WalkableGeometry&>(t).Box({6, 1, 10});
                       o->Tf().SetRotation(Euler(0, 30, 0));
                       // Mirroring on one axis turns the winding of triangles around, yet the top
                       // must still count as facing up. The turn of 30 degrees about the vertical
                       // keeps it level.
                       o->Tf().SetLocalScale({-1, 1, 1});
                     },
                     true},
        GeometryCase{"UpwardMeshCollider",
                     [](NavTest&, World& w) {
                       Object* o = w.CreateObject("Floor");
                       o->SetLayer(kRoadLayer);
                       // The order 0, 1, 2 gives edges (0, 0, 10) and (6, 0, 10), whose cross
                       // product is (0, 60, 0), pointing up.
                       o->AddComponent<MeshCollider>()->SetGeometry(
                           {{-3, 0, 0}, {-3, 0, 10}, {3, 0, 10}, {3, 0, 0}}, {0, 1, 2, 0, 2, 3});
                     },
                     true},
        GeometryCase{"DownwardMeshCollider",
                     [](NavTest&, World& w) {
                       Object* o = w.CreateObject("Ceiling");
                       o->SetLayer(kRoadLayer);
                       // The same corners with two indices swapped in each triangle, so the cross
                       // product points down.
                       o->AddComponent<MeshCollider>()->SetGeometry(
                           {{-3, 0, 0}, {-3, 0, 10}, {3, 0, 10}, {3, 0, 0}}, {0, 2, 1, 0, 3, 2});
                     },
                     false},
        GeometryCase{"TriggerBox",
                     [](NavTest& t, World&) {
                       static_cast<WalkableGeometry&>(t)
                           .Box({6, 1, 10})
                           ->GetComponent<BoxCollider>()
                           ->SetTrigger(true);
                     },
                     false},
        GeometryCase{"BoxOnAnotherLayer",
                     [](NavTest& t, World&) {
                       // The surface walks the mask 1 << 7, which does not contain layer 0.
                       static_cast<WalkableGeometry&>(t).Box({6, 1, 10})->SetLayer(0);
                     },
                     false},
        GeometryCase{
            "BoxOnABody",
            [](NavTest& t, World&) {
              auto* rb =
                  static_cast<WalkableGeometry&>(t).Box({6, 1, 10})->AddComponent<RigidBody>();
              // Even a kinematic body, which forces do not push, keeps its collider out of the
              // mesh.
              rb->SetKinematic(true);
            },
            false},
        GeometryCase{"DisabledCollider",
                     [](NavTest& t, World&) {
                       static_cast<WalkableGeometry&>(t)
                           .Box({6, 1, 10})
                           ->GetComponent<BoxCollider>()
                           ->SetEnabled(false);
                     },
                     false},
        GeometryCase{"BoxNarrowerThanAnAgent",
                     [](NavTest& t, World&) {
                       // Keeping the agent radius clear of both long edges leaves no width to walk
                       // on.
                       static_cast<WalkableGeometry&>(t).Box({0.4f, 1, 10});
                     },
                     false}),
    [](const ::testing::TestParamInfo<GeometryCase>& i) { return std::string(i.param.name); });

TEST_F(NavTest, SettingsAssetLoads) {
  auto s = AssetDatabase::Load<NavMeshSettings>("settings/navigation.json");
  ASSERT_TRUE(s);
  // These numbers repeat the asset's contents, so a change to settings/navigation.json has to be
  // made here as well.
  EXPECT_FLOAT_EQ(s->cellSize, 0.3f);
  EXPECT_FLOAT_EQ(s->agentRadius, 0.3f);
  EXPECT_EQ(s->vertsPerPoly, 6);
  EXPECT_FLOAT_EQ(s->queryExtents.y, 2);
}

TEST_F(NavTest, UnusableSettingsAreRefusedWithTheReason) {
  Road(0, 20);
  // Surface() hands over this same shared settings object, so the bad value must be set before
  // that call.
  settings->cellSize = 0;
  ::testing::internal::CaptureStderr();
  NavMeshSurface* s = Surface();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(world.ErrorCount(), 1);
  // A try block instead of EXPECT_THROW, because the message must name the setting at fault.
  try {
    s->Build();
    ADD_FAILURE() << "built with a cell size of 0";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("cell size"), std::string::npos) << e.what();
  }
}

TEST_F(NavTest, ANewerLevelsMeshOutlivesTheOldSurface) {
  Road(0, 20);
  NavMeshSurface* old = Surface();
  NavMeshAgent* a = Agent({0, 0, 5});
  ASSERT_TRUE(a->IsOnNavMesh());
  Surface(1 << kRoadLayer, "Navigation 2");
  const NavMesh* fresh = Mesh();
  EXPECT_TRUE(a->IsOnNavMesh());  // placed again on the new mesh
  // The old surface goes after the new mesh is in place, and its removal must not take that mesh
  // with it.
  world.Destroy(&old->Obj());
  // Steps 6 frames, so that anything the removal sets off has happened before the checks.
  Run(0.1);
  EXPECT_EQ(Mesh(), fresh);
  EXPECT_TRUE(a->IsOnNavMesh());
  EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace plat::testing
