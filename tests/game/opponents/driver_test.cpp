// The opponent driver on a real course: it steers its racer after its
// agent, paces the agent, runs through the regions in order, stops when its
// racer leaves the race, and stands still on bad levels.

#include "opponent_fixture.h"

namespace opponents_test {
namespace {

// This class name hides the fixture's Driver() helper inside the tests, which is why they call it
// as OpponentFixture::Driver(o).
class Driver : public OpponentFixture {};

TEST_F(Driver, SwitchesItsAgentOffItsObjectAndSteersTowardsIt) {
  Road(-5, 80, 10);
  Navigation();
  Regions({{60, {0}}});
  Object* o = Opponent({0, 0, 0});
  Movement(o).SetEnabled(false);  // the racer stays where the test puts it
  Frame();
  NavMeshAgent& a = Agent(o);
  EXPECT_FALSE(a.UpdatePosition());
  EXPECT_FALSE(a.UpdateRotation());
  EXPECT_FALSE(a.UpdateUpAxis());
  ASSERT_TRUE(a.HasDestination());
  EXPECT_NEAR(a.Destination().z, 60, 1e-3f);
  // The top speed is the multiplier 20 times the opponent's speed of 6, so 120.
  EXPECT_FLOAT_EQ(OpponentFixture::Driver(o).navAgentMaxSpeed, 20 * 6.0f);

  // The agent 5 to the racer's right: half steering, and half speed for a
  // lead of 5 beside it.
  Frame();
  Vec3 agent = a.NextPosition();
  // Taking the agent's own z leaves a purely sideways offset. An offset of 5 steers by 0.5, and a
  // distance of 5 also halves the agent's pace from 120 to 60.
  o->Tf().SetPosition({agent.x - 5, 0, agent.z});
  Frame();
  EXPECT_NEAR(Movement(o).Horizontal(), 0.5f, 0.02f);
  EXPECT_NEAR(a.Speed(), 60, 3);
  // Now 15 to its left: full steering the other way.
  agent = a.NextPosition();
  // The position is read again because the agent may have moved since. An offset of -15 would
  // steer by -1.5, which is clamped to -1.
  o->Tf().SetPosition({agent.x + 15, 0, agent.z});
  Frame();
  EXPECT_FLOAT_EQ(Movement(o).Horizontal(), -1);
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST_F(Driver, TheAgentsSpeedIsTheRacersAtStart) {
  Road(-5, 40, 10);
  Navigation();
  Object* o = Opponent({0, 0, 0});
  OpponentFixture::Driver(o).SetEnabled(false);  // nothing paces the agent
  Frame();
  // With the driver off, the agent must hold the racer's own settings speed, not the multiplied
  // top speed the driver works with.
  EXPECT_FLOAT_EQ(Agent(o).Speed(), Movement(o).Settings()->Speed());
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST_F(Driver, RunsThroughTheRegionsInOrderAndSteersItsRacerToTheirLanes) {
  Road(-5, 100, 10);
  Navigation();
  Regions({{20, {2}}, {40, {-2}}, {60, {0}}});
  Object* o = Opponent({0, 0, 0});
  auto& d = OpponentFixture::Driver(o);
  std::vector<std::string> taken;
  float xAt30 = 0, xAt50 = 0;
  // The condition doubles as a recorder. It notes a waypoint only when its path differs from the
  // last one noted, and it keeps overwriting the x values until the racer passes z 30 and z 50, so
  // each ends as the last sample before that line.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Object* p = d.currentAIPoint.Get())
          if (taken.empty() || taken.back() != p->Path()) taken.push_back(p->Path());
        float z = o->Tf().Position().z;
        if (z < 30) xAt30 = o->Tf().Position().x;
        if (z < 50) xAt50 = o->Tf().Position().x;
        // Regions are indexed from 0, so index 3 means that all three have been passed.
        return d.currentRegionIndex == 3;
      },
      20));
  EXPECT_EQ(taken, (std::vector<std::string>{"Regions/Region 1/Point 1", "Regions/Region 2/Point 1",
                                             "Regions/Region 3/Point 1"}));
  EXPECT_EQ(d.currentAIPoint.Get(), nullptr);  // past the last region
  // The racer itself went over to each lane, a little behind its agent.
  EXPECT_GT(xAt30, 0.5f);
  EXPECT_LT(xAt50, -0.5f);
  EXPECT_EQ(w.ErrorCount(), 0);
}

// Four opponents compete for regions of three points, so one is left over. Which one it is does
// not matter to the test.
TEST_F(Driver, AFourthOpponentInRegionsOfThreeGetsNoWaypointAndStopsAdvancing) {
  Road(-5, 100, 12);
  Navigation();
  Regions({{30, {-2, 0, 2}}, {60, {-2, 0, 2}}});
  std::vector<Object*> ops;
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) ops.push_back(Opponent({x, 0, 0}));
  Frame();
  // Held as references, not raw pointers, so that the test can check after the run that each
  // driver still exists.
  std::vector<Ref<PlayerMovementArtificialInput>> drivers;
  int without = 0;
  for (Object* o : ops) {
    drivers.emplace_back(&OpponentFixture::Driver(o));
    if (!OpponentFixture::Driver(o).currentAIPoint) ++without;
  }
  ASSERT_EQ(without, 1);
  Run(8);
  for (auto& d : drivers) {
    ASSERT_TRUE(d);
    // A missing waypoint alone does not single out the leftover driver, as a driver past the last
    // region has none either. The region index tells them apart: a driver that got a waypoint must
    // have advanced by at least one region, and the leftover one stays at 0.
    if (d->currentAIPoint || d->currentRegionIndex > 0) {
      EXPECT_GE(d->currentRegionIndex, 1);
    } else {
      EXPECT_EQ(d->currentRegionIndex, 0);  // never advanced
    }
  }
  EXPECT_EQ(w.ErrorCount(), 0);
}

// The parameter says whether the user's racer keeps its navigation obstacle. The false case is the
// control: it shows that the detour comes from the obstacle and not from the course.
class DriverMeetingTheUser : public OpponentFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DriverMeetingTheUser, GoesRoundTheUsersRacerInItsWayWhenItIsAnObstacle) {
  Road(-5, 80, 10);
  Navigation();
  Regions({{45, {0}}});
  Object* user = Racer("templates/racer.json", {0, 0, 15});
  Movement(user).SetEnabled(false);  // standing in the opponent's line
  if (!GetParam()) w.Destroy(user->GetComponent<NavMeshObstacle>());
  Object* o = Opponent({0, 0, 0});
  float closest = 1e9f;
  ASSERT_TRUE(RunUntil(
      [&] {
        Vec3 d = o->Tf().Position() - user->Tf().Position();
        // Tracks the smallest distance between the two centres on the ground plane. The large
        // starting value lets the first sample replace it.
        closest = std::min(closest, glm::length(Vec2(d.x, d.z)));
        // The user's racer stands at z 15, so the run ends once the opponent is 10 past it.
        return o->Tf().Position().z > 25;
      },
      10));
  if (GetParam()) {
    EXPECT_GT(closest, 0.45f);  // passed beside it (the capsules are 0.3 round)
  } else {
    EXPECT_LT(closest, 0.3f);  // without the obstacle it walks straight into it
  }
  EXPECT_EQ(w.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriverMeetingTheUser, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           // GoogleTest builds the test's name from this string, so it has to be
                           // unique within the suite and free of spaces and punctuation.
                           return std::string(i.param ? "Obstacle" : "NoObstacle");
                         });

struct LeaveCase {
  const char* name;
  GameState state;
  // The expected enabled state of the driver one frame after the racer enters the given state.
  // Success and Lost switch it off, while Fail leaves it on.
  bool driverStaysOn;
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class DriverLeavingTheRace : public OpponentFixture,
                             public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DriverLeavingTheRace, IsSwitchedOffWhenItsRacerWinsOrLoses) {
  Road(-5, 40, 10);
  Navigation();
  Regions({{20, {0}}});
  Object* o = Opponent({0, 0, 0});
  Frame();
  // The state changes only after a first frame, so it reaches a driver that is already running.
  // The second frame gives the driver its chance to react.
  Sf(o).SetState(GetParam().state);
  Frame();
  EXPECT_EQ(OpponentFixture::Driver(o).Enabled(), GetParam().driverStaysOn);
  EXPECT_EQ(w.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriverLeavingTheRace,
                         ::testing::Values(LeaveCase{"Success", GameState::Success, false},
                                           LeaveCase{"Lost", GameState::Lost, false},
                                           LeaveCase{"FailKeepsDriving", GameState::Fail, true}),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) {
                           return std::string(i.param.name);
                         });

// Drops the height, so the standing-still checks concern only movement along the ground.
Vec3 Ground(Vec3 p) {
  return {p.x, 0, p.z};
}

TEST_F(Driver, AWaypointOffTheMeshLoadsWithOneErrorNamingItAndTheOpponentStandsStill) {
  Road(-5, 40, 10);
  Navigation();
  Regions({{20, {30}}});  // beside the road, over nothing
  Object* o = Opponent({1, 0, 0});
  ::testing::internal::CaptureStderr();
  Run(1);
  // Fetching the text also ends the capture, so failure messages from the checks below reach the
  // console again.
  std::string log = ::testing::internal::GetCapturedStderr();
  // The run covers many frames, so a count of 1 also shows that the problem is reported once and
  // not again each frame.
  EXPECT_EQ(w.ErrorCount(), 1) << log;
  errorsExpected = 1;
  EXPECT_NE(log.find("'Regions/Region 1/Point 1'"), std::string::npos) << log;
  EXPECT_NE(log.find("off the navigation mesh"), std::string::npos) << log;
  EXPECT_TRUE(OpponentFixture::Driver(o).IsStandingStill());
  Vec3 p = Ground(o->Tf().Position());
  EXPECT_NEAR(p.x, 1, 1e-3f);
  EXPECT_NEAR(p.z, 0, 1e-3f);
}

TEST_F(Driver, WithNoWalkableGeometryTheLevelLoadsWithOneErrorAndOpponentsStandStill) {
  Road(-5, 40, 10);
  ::testing::internal::CaptureStderr();
  // The road is not in this mask, so the surface finds nothing to build a mesh from although the
  // course has a road.
  Navigation(LayerMasks::Water);  // a level whose walkable layers hold nothing
  Regions({{20, {-1, 1}}});
  Object* a = Opponent({-1, 0, 0});
  Object* b = Opponent({1, 0, 2});
  Run(1);
  std::string log = ::testing::internal::GetCapturedStderr();
  // Two opponents are affected, yet one error is expected: the surface reports the cause and the
  // opponents add none of their own.
  EXPECT_EQ(w.ErrorCount(), 1) << log;
  errorsExpected = 1;
  EXPECT_NE(log.find("'Navigation'"), std::string::npos) << log;
  EXPECT_NE(log.find("no walkable geometry"), std::string::npos) << log;
  // The opponents start at different places, so each is compared with its own starting point.
  for (auto [o, at] : {std::pair{a, Vec3{-1, 0, 0}}, std::pair{b, Vec3{1, 0, 2}}}) {
    EXPECT_TRUE(OpponentFixture::Driver(o).IsStandingStill());
    Vec3 p = Ground(o->Tf().Position());
    EXPECT_NEAR(p.x, at.x, 1e-3f);
    EXPECT_NEAR(p.z, at.z, 1e-3f);
  }
}

TEST_F(Driver, WithoutRegionsTheOpponentSaysSoAndStandsStill) {
  Road(-5, 40, 10);
  Navigation();
  // Regions() is deliberately not called, so the one error has to name the object that is absent.
  Object* o = Opponent({0, 0, 0});
  ::testing::internal::CaptureStderr();
  Run(0.5);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(w.ErrorCount(), 1) << log;
  errorsExpected = 1;
  EXPECT_NE(log.find("'Regions'"), std::string::npos) << log;
  EXPECT_TRUE(OpponentFixture::Driver(o).IsStandingStill());
  EXPECT_NEAR(o->Tf().Position().z, 0, 1e-3f);
}

}  // namespace
}  // namespace opponents_test
