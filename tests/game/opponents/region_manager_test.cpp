// Waypoint regions: flags built per waypoint, random free picks from the
// engine's global generator, no waypoint handed out twice.

#include <set>

#include "opponent_fixture.h"

namespace opponents_test {
namespace {

class Regions : public OpponentFixture {};

TEST_F(Regions, FlagsAreBuiltAllFreeOnePerWaypoint) {
  // The helper is named through its base class because a bare Regions inside these tests means the
  // fixture class itself.
  RegionManager* m = OpponentFixture::Regions({{10, {-1, 0, 1}}, {20, {-2, -1, 0, 1, 2}}});
  ASSERT_EQ(m->RegionCount(), 2);
  EXPECT_EQ(m->AIPointTaken[0], std::vector<bool>(3, false));
  EXPECT_EQ(m->AIPointTaken[1], std::vector<bool>(5, false));
}

TEST_F(Regions, ThreeOpponentsOfThreeWaypointsGetThreeDifferentOnesAndAFourthNone) {
  RegionManager* m = OpponentFixture::Regions({{10, {-1, 0, 1}}});
  std::set<std::string> firsts;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random::InitState(seed);
    // Picks leave their flags set, so each seed needs a fresh set; otherwise the second seed would
    // find all three taken and get null at once.
    m->AIPointTaken = {{false, false, false}};
    std::set<Object*> got;
    for (int i = 0; i < 3; ++i) {
      Object* p = m->AllocateAIPointFromRegion(0);
      ASSERT_NE(p, nullptr) << "seed " << seed << ", pick " << i;
      got.insert(p);
      if (i == 0) firsts.insert(p->Name());
    }
    EXPECT_EQ(got.size(), 3u) << "seed " << seed;
    EXPECT_EQ(m->AllocateAIPointFromRegion(0), nullptr) << "seed " << seed;
    EXPECT_EQ(m->AIPointTaken[0], std::vector<bool>(3, true));
  }
  // If the picks ignored the generator, the same waypoint would come first for each seed and this
  // set would hold one name.
  EXPECT_EQ(firsts.size(), 3u) << "the generator decides which comes first";
}

TEST_F(Regions, ARegionWithOneFreeWaypointAlwaysYieldsIt) {
  RegionManager* m = OpponentFixture::Regions({{10, {-1, 0, 1}}});
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random::InitState(seed);
    // Only the middle flag is free. Point names count from 1 and flags from 0, so flag 1 belongs
    // to "Point 2".
    m->AIPointTaken = {{true, false, true}};
    Object* p = m->AllocateAIPointFromRegion(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Path(), "Regions/Region 1/Point 2");
  }
}

TEST_F(Regions, IndicesOutsideTheRegionsYieldNoneAndTakeNothing) {
  RegionManager* m = OpponentFixture::Regions({{10, {-1, 1}}});
  EXPECT_EQ(m->AllocateAIPointFromRegion(1), nullptr);
  EXPECT_EQ(m->AllocateAIPointFromRegion(7), nullptr);
  EXPECT_EQ(m->AllocateAIPointFromRegion(-1), nullptr);
  EXPECT_EQ(m->AIPointTaken[0], std::vector<bool>(2, false));
}

TEST_F(Regions, TheSameSeedGivesTheSamePicks) {
  RegionManager* m = OpponentFixture::Regions({{10, {-2, -1, 0, 1, 2}}});
  auto picks = [&](std::uint64_t seed) {
    Random::InitState(seed);
    m->AIPointTaken = {std::vector<bool>(5, false)};
    std::vector<std::string> out;
    // Four picks from five free waypoints leave one over, so no pick is null where its name is
    // read.
    for (int i = 0; i < 4; ++i) out.push_back(m->AllocateAIPointFromRegion(0)->Name());
    return out;
  };
  EXPECT_EQ(picks(7), picks(7));
  bool anyDiffers = false;
  // Two seeds may agree by chance, as four picks from five waypoints have only 5 * 4 * 3 * 2 = 120
  // orders. One difference among five seeds is enough, and the loop stops at the first.
  for (std::uint64_t s = 2; s <= 6 && !anyDiffers; ++s) anyDiffers = picks(1) != picks(s);
  EXPECT_TRUE(anyDiffers);
}

}  // namespace
}  // namespace opponents_test
