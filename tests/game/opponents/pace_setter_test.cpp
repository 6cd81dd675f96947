// The driver's arithmetic: steering towards the agent, the agent's pace
// and the waypoint test, as tables of the cases that matter.

#include "game/opponents/pace_setter.h"

#include <gtest/gtest.h>

namespace tulvane::brindle {
namespace {
using plat::Vec3;

// `right` is the racer's right-hand direction as a unit vector. A positive `expected` steers
// towards it, a negative one away from it.
struct SteerCase {
  const char* name;
  Vec3 racer, right, agent;
  float expected;
  friend void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(Steering, IsTheSidewaysOffsetTimesTheMultiplierClamped) {
  const SteerCase& c = GetParam();
  // The multiplier 0.1 reaches full steering at a sideways offset of 10. Only the part of the
  // offset along `right` counts: for TurnedRacer the offset is (4, 0, -5), which along (0, 0, -1)
  // is 5 and gives 0.5.
  EXPECT_NEAR(SteeringTowards(c.racer, c.right, c.agent, 0.1f), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Steering,
    ::testing::Values(SteerCase{"FiveRightHalf", {0, 0, 0}, {1, 0, 0}, {5, 0, 0}, 0.5f},
                      SteerCase{"FifteenRightFull", {0, 0, 0}, {1, 0, 0}, {15, 0, 0}, 1.0f},
                      SteerCase{"FiveLeftNegative", {0, 0, 0}, {1, 0, 0}, {-5, 0, 0}, -0.5f},
                      SteerCase{"FifteenLeftClamped", {0, 0, 0}, {1, 0, 0}, {-15, 0, 0}, -1.0f},
                      SteerCase{"StraightAheadNone", {0, 0, 0}, {1, 0, 0}, {0, 0, 9}, 0.0f},
                      SteerCase{"HeightDoesNotCount", {0, 0, 0}, {1, 0, 0}, {5, 4, 0}, 0.5f},
                      SteerCase{"RacerBelowDoesNotCount", {0, -3, 0}, {1, 0, 0}, {5, 0, 0}, 0.5f},
                      // Facing +x the right hand points to -z.
                      SteerCase{"TurnedRacer", {2, 0, 2}, {0, 0, -1}, {6, 0, -3}, 0.5f}),
    [](const ::testing::TestParamInfo<SteerCase>& i) { return std::string(i.param.name); });

// `velocity` is the agent's. Its direction decides whether the racer counts as ahead.
struct PaceCase {
  const char* name;
  Vec3 racer, agent, velocity;
  // Keeping it a share lets the table stand unchanged if the top speed differs.
  float expected;  // as a share of the top speed
  friend void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }
};

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, SlowsWithTheLeadAndRacesARacerThatOvertook) {
  const PaceCase& c = GetParam();
  const float top = 20 * 6.0f;  // the default multiplier times an opponent's speed
  // With a follow distance of 10, the share falls linearly with the distance, from 1 at the same
  // spot to 0 at 10 and beyond. A racer ahead of the agent gets the full speed however far away it
  // is.
  EXPECT_NEAR(PaceSetterSpeed(c.racer, c.agent, c.velocity, top, 10), c.expected * top, 1e-3f);
}

// A standing agent has no direction of travel, so only distance counts: (3, 0, 4) is 5 away and
// gives 0.5. A racer exactly beside the agent is not ahead of it either, so it is treated by
// distance too.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pace,
    ::testing::Values(
        PaceCase{"RacerAheadFullSpeed", {0, 0, 3}, {0, 0, 0}, {0, 0, 6}, 1.0f},
        PaceCase{"RacerFarAheadStillFullSpeed", {0, 0, 40}, {0, 0, 0}, {0, 0, 2}, 1.0f},
        PaceCase{"LeadOfFiveHalfSpeed", {0, 0, 0}, {0, 0, 5}, {0, 0, 6}, 0.5f},
        PaceCase{"LeadOfTenStops", {0, 0, 0}, {0, 0, 10}, {0, 0, 6}, 0.0f},
        PaceCase{"LeadBeyondTenStops", {0, 0, 0}, {0, 0, 16}, {0, 0, 6}, 0.0f},
        PaceCase{"SameSpotFullSpeed", {0, 0, 0}, {0, 0, 0}, {0, 0, 6}, 1.0f},
        PaceCase{"StandingAgentByDistance", {0, 0, 0}, {3, 0, 4}, {0, 0, 0}, 0.5f},
        PaceCase{"RacerBesideTheTrackByDistance", {5, 0, 0}, {0, 0, 0}, {0, 0, 6}, 0.5f},
        // Height counts in the distance that slows the agent.
        PaceCase{"HeightSlowsToo", {0, 0, 0}, {0, 3, 4}, {0, 0, 6}, 0.5f}),
    [](const ::testing::TestParamInfo<PaceCase>& i) { return std::string(i.param.name); });

// A follow distance of 0 must not end in a division by zero. The second call puts both at the same
// spot, which means full speed with a normal follow distance but has to give 0 here.
TEST(PaceSetter, NoFollowDistanceLeavesTheAgentWaiting) {
  EXPECT_EQ(PaceSetterSpeed({0, 0, 0}, {0, 0, 2}, {0, 0, 1}, 100, 0), 0);
  EXPECT_EQ(PaceSetterSpeed({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 100, 0), 0);
}

// The range is a circle, not a square: (0.5, 0.5) is about 0.71 away and counts, while (0.8, 0.8)
// is about 1.13 away and does not, although each coordinate is below 1.
TEST(PaceSetter, TheWaypointTestIgnoresHeight) {
  EXPECT_TRUE(IsWithinHorizontally({0, 0, 0}, {0.5f, 7, 0.5f}, 1));
  EXPECT_FALSE(IsWithinHorizontally({0, 0, 0}, {1, 0, 0}, 1));  // closer than, not as close as
  EXPECT_FALSE(IsWithinHorizontally({0, 0, 0}, {0.8f, 0, 0.8f}, 1));
}

}  // namespace
}  // namespace tulvane::brindle
