// Agents on the crowd: walking to a destination within their speed and
// acceleration, the switches that leave their object alone, turning,
// steering round obstacles, bad placements, and determinism.

#include <cmath>

#include "expect_vec.h"
#include "nav_fixture.h"

namespace plat::testing {
namespace {

TEST_F(NavTest, AgentWalksToItsDestinationWithinItsSpeedAndAcceleration) {
  Road(0, 60);
  Surface();
  NavMeshAgent* a = Agent({0, 0, 2}, 4);
  a->SetAcceleration(10);
  ASSERT_TRUE(a->IsOnNavMesh());
  ASSERT_TRUE(a->SetDestination({0, 0, 50}));
  EXPECT_NEAR(a->Destination().z, 50, 1e-3f);
  Run(0.1);
  // From rest, 10 units per second squared gives at most 1 unit per second after 0.1 s.
  EXPECT_LE(glm::length(a->Velocity()), 10 * 0.1f + 0.05f);
  float top = 0;
  for (int i = 0; i < 120; ++i) {
    Run(1.0 / 60);
    top = std::max(top, glm::length(a->Velocity()));
  }
  EXPECT_LE(top, 4 + 1e-3f);
  EXPECT_GT(top, 3.9f);
  // The object follows the agent (its position switch is on by default).
  plat_test::ExpectNear(a->Tf().Position(), a->NextPosition(), 1e-4f);
  EXPECT_TRUE(RunUntil([&] { return Horizontal(a->NextPosition(), {0, 0, 50}) < 0.3f; }, 15));
  EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(NavTest, SwitchedOffTheAgentLeavesItsObjectWhereGameCodePutsIt) {
  Road(0, 60);
  Surface();
  NavMeshAgent* a = Agent({0, 0, 2}, 6);
  a->SetUpdatePosition(false);
  a->SetUpdateRotation(false);
  a->SetUpdateUpAxis(false);
  Quat tilted = Euler(10, 0, 5);
  a->Tf().SetRotation(tilted);
  ASSERT_TRUE(a->SetDestination({3, 0, 40}));
  Run(2);
  plat_test::ExpectNear(a->Tf().Position(), {0, 0, 2});
  EXPECT_LT(AngleBetween(a->Tf().Rotation(), tilted), 1e-3f);
  EXPECT_GT(a->NextPosition().z, 8);  // the agent itself walked on
  EXPECT_GT(glm::length(a->Velocity()), 5);
}

TEST_F(NavTest, SwitchedOnTheAgentTurnsItsObjectAtItsAngularSpeedAndKeepsItUpright) {
  Road(0, 60, 20);
  Surface();
  NavMeshAgent* a = Agent({0, 0, 10}, 6);
  a->SetAngularSpeed(90);
  a->SetAcceleration(1000);
  a->Tf().SetRotation(Euler(10, 0, 0));        // tilted, facing +z
  ASSERT_TRUE(a->SetDestination({9, 0, 10}));  // straight to its right
  Run(0.5);
  Vec3 f = a->Tf().Forward();
  float yaw = std::atan2(f.x, f.z) * kRad2Deg;
  EXPECT_GT(yaw, 30);
  EXPECT_LT(yaw, 45 + 3);  // 90 degrees a second for half a second
  plat_test::ExpectNear(a->Tf().Up(), axis::kUp, 1e-4f);
  Run(1);
  f = a->Tf().Forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 90, 2);
}

TEST_F(NavTest, AgentsSteerRoundAnObstacleInTheirWay) {
  Road(0, 60, 10);
  Surface();
  auto closest = [&](bool obstacle) {
    World& w = world;
    Object* rock = w.CreateObject("Rock");
    rock->Tf().SetPosition({0, 0, 25});
    if (obstacle) rock->AddComponent<NavMeshObstacle>()->radius = 0.5f;
    NavMeshAgent* a = Agent({0, 0, 5}, 5);
    a->SetObstacleAvoidance(4);
    EXPECT_TRUE(a->SetDestination({0, 0, 45}));
    float nearest = 1e9f;
    EXPECT_TRUE(RunUntil(
        [&] {
          nearest = std::min(nearest, Horizontal(a->NextPosition(), rock->Tf().Position()));
          return Horizontal(a->NextPosition(), {0, 0, 45}) < 0.5f;
        },
        20));
    w.Destroy(rock);
    w.Destroy(&a->Obj());
    Run(0.1);
    return nearest;
  };
  EXPECT_LT(closest(false), 0.1f);  // with nothing there it walks straight through the spot
  EXPECT_GT(closest(true), 0.5f + 0.4f - 0.1f);
  EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(NavTest, AnObstacleMovesWithItsObject) {
  Road(0, 60, 10);
  Surface();
  Object* racer = world.CreateObject("Racer");
  racer->Tf().SetPosition({0, 0, 5});
  auto* ob = racer->AddComponent<NavMeshObstacle>();
  NavMeshAgent* a = Agent({0, 0, 3}, 0);
  Run(1.0 / 60);
  EXPECT_TRUE(ob->IsOnNavMesh());
  EXPECT_EQ(NavigationWorld::Of(world).CrowdAgentCount(), 2);
  racer->Tf().SetPosition({0, 0, 30});  // off the road: out of the crowd
  racer->Tf().SetPosition({0, 10, 80});
  Run(1.0 / 60);
  EXPECT_FALSE(ob->IsOnNavMesh());
  EXPECT_EQ(NavigationWorld::Of(world).CrowdAgentCount(), 1);
  racer->Tf().SetPosition({0, 0, 30});
  Run(1.0 / 60);
  EXPECT_TRUE(ob->IsOnNavMesh());
  EXPECT_TRUE(a->IsOnNavMesh());
  EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(NavTest,
       WithNoWalkableGeometryTheLevelLoadsWithOneErrorNamingTheSurfaceAndAgentsStandStill) {
  Road(0, 20, 6, 0);  // on a layer the surface does not walk
  NavMeshAgent* a = Agent({0, 0, 2}, 5, "Walker A");
  NavMeshAgent* b = Agent({1, 0, 4}, 5, "Walker B");
  ::testing::internal::CaptureStderr();
  Surface();
  EXPECT_FALSE(a->SetDestination({0, 0, 15}));
  Run(1);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(world.ErrorCount(), 1) << log;
  EXPECT_NE(log.find("'Navigation'"), std::string::npos) << log;
  EXPECT_NE(log.find("no walkable geometry"), std::string::npos) << log;
  EXPECT_FALSE(a->IsOnNavMesh());
  plat_test::ExpectNear(a->NextPosition(), {0, 0, 2});
  plat_test::ExpectNear(b->Tf().Position(), {1, 0, 4});
  plat_test::ExpectNear(a->Velocity(), {0, 0, 0});
}

TEST_F(NavTest, AnAgentOffTheMeshReportsOnceAndStandsStill) {
  Road(0, 20);
  Surface();
  ::testing::internal::CaptureStderr();
  NavMeshAgent* lost = Agent({0, 0, 40}, 5, "Lost Agent");
  NavMeshAgent* fine = Agent({0, 0, 2}, 5);
  EXPECT_FALSE(lost->SetDestination({0, 0, 15}));
  EXPECT_TRUE(fine->SetDestination({0, 0, 15}));
  Run(1);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(world.ErrorCount(), 1) << log;
  EXPECT_NE(log.find("'Lost Agent'"), std::string::npos) << log;
  plat_test::ExpectNear(lost->Tf().Position(), {0, 0, 40});
  EXPECT_GT(fine->NextPosition().z, 4);
}

TEST_F(NavTest, DestinationsOffTheMeshAreRefused) {
  Road(0, 20);
  Surface();
  NavMeshAgent* a = Agent({0, 0, 2});
  ASSERT_TRUE(a->SetDestination({0, 0, 15}));
  EXPECT_FALSE(a->SetDestination({0, 0, 30}));
  EXPECT_FALSE(a->SetDestination({NAN, 0, 5}));
  EXPECT_NEAR(a->Destination().z, 15, 1e-3f);  // kept
  EXPECT_EQ(world.ErrorCount(), 0);
}

// Three agents crossing each other's paths.
std::vector<Vec3> Race() {
  struct Course : NavTest {
    void TestBody() override {}
  } c;
  c.Road(0, 40, 10);
  c.Surface();
  std::vector<NavMeshAgent*> agents = {c.Agent({-3, 0, 2}, 5), c.Agent({0, 0, 2}, 6),
                                       c.Agent({3, 0, 2}, 7)};
  agents[0]->SetDestination({3, 0, 30});
  agents[1]->SetDestination({0, 0, 30});
  agents[2]->SetDestination({-3, 0, 30});
  c.Run(3);
  std::vector<Vec3> out;
  for (auto* a : agents) out.push_back(a->NextPosition());
  return out;
}

TEST(NavDeterminism, TheSameCrowdMovesTheSameWayTwice) {
  std::vector<Vec3> a = Race(), b = Race();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].z, b[i].z);
  }
}

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {

// As a state dump loads one: the agent's own place, velocity and destination
// set before it is switched on, its object off the mesh (a racer falling
// beside the road). It goes on from there and reports nothing.
TEST_F(NavTest, AnAgentGivenItsPlaceGoesOnFromThereThoughItsObjectIsOffTheMesh) {
  Road(0, 60);
  Surface();
  NavMeshAgent* walker = Agent({0, 0, 2}, 6);
  walker->SetUpdatePosition(false);
  ASSERT_TRUE(walker->SetDestination({0, 0, 50}));
  Run(1);
  Vec3 at = walker->NextPosition(), v = walker->Velocity();
  ASSERT_GT(glm::length(v), 5);
  walker->SetEnabled(false);

  world.BeginBatch();
  Object* o = world.CreateObject("Reloaded");
  o->Tf().SetPosition({6, -2, at.z});  // beside the road, in the air
  auto* a = o->AddComponent<NavMeshAgent>();
  a->SetSpeed(6);
  a->SetAcceleration(50);
  a->SetRadius(0.4f);
  a->SetUpdatePosition(false);
  a->SetNextPosition(at);
  a->SetVelocity(v);
  a->SetDestinationPoint(walker->Destination());
  a->SetHasDestination(true);
  world.EndBatch();
  ASSERT_TRUE(a->IsOnNavMesh());
  plat_test::ExpectNear(a->NextPosition(), at, 1e-4f);
  plat_test::ExpectNear(a->Velocity(), v, 1e-4f);
  Run(1.0 / 60);
  // Moving on at its speed, not starting from rest.
  EXPECT_GT(a->NextPosition().z - at.z, 5.5f / 60);
  EXPECT_TRUE(RunUntil([&] { return Horizontal(a->NextPosition(), {0, 0, 50}) < 0.3f; }, 15));
  plat_test::ExpectNear(o->Tf().Position(), {6, -2, at.z});  // the object is game code's
  EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace plat::testing
