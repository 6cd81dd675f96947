/*
 * Checks the name generators, the parsing of the service's answer and the controller that picks
 * from local pictures. Names and picks draw on the seeded Random stream, so a test creates a
 * World, sets the seed and compares sequences. The controller tests start its routine and tick
 * frames, with the callbacks collecting picked paths in got and messages in errors.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>

#include "foundation/randomuser/kel_local_random_user_controller.h"
#include "foundation/randomuser/kel_random_user_api_response.h"
#include "foundation/randomuser/kel_random_user_name_generator.h"
#include "platform/core/asset.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/gfx/image.h"

namespace randomuser_test {
namespace {
using namespace plat;
using namespace tulvane::randomuserapi;

TEST(RandomUserNames, PrefixesAndRanges) {
  World w;  // its generator
  Random::InitState(7);
  // Upper bounds are exclusive: Execute(10) gives one digit, 0 to 9, and Execute(5, 6) can give
  // just 5. The regex must match the whole name, so "Player10" would fail.
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(
        std::regex_match(KelRandomPlayerNameGenerator().Execute(10), std::regex("Player[0-9]")));
    EXPECT_EQ(KelRandomUserNameGenerator().Execute(5, 6), "User5");
    std::string name = KelRandomUserNameGenerator().Execute();
    ASSERT_EQ(name.rfind("User", 0), 0u);
    // Skips the four letters of "User" to get at the number, which by default lies in 0 to 999.
    int n = std::stoi(name.substr(4));
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 1000);
  }
  // A lower bound above the upper one is refused, not swapped.
  EXPECT_THROW(KelRandomUserNameGenerator().Execute(6, 5), std::invalid_argument);
}

TEST(RandomUserNames, FollowTheSeed) {
  World w;
  // Sets the seed again on every call but makes a new generator object for each name, so the
  // sequence has to come from the shared stream.
  auto names = [](std::uint64_t seed) {
    Random::InitState(seed);
    std::vector<std::string> out;
    for (int i = 0; i < 8; ++i) out.push_back(KelRandomPlayerNameGenerator().Execute());
    return out;
  };
  auto a = names(42), b = names(42), c = names(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Generators made one after another do not repeat each other's name (one
  // stream, not a fresh generator per call).
  EXPECT_GT(std::set<std::string>(a.begin(), a.end()).size(), 4u);
}

TEST(RandomUserAnswer, ReadsThePictureAddressAndNamesWhatIsMissing) {
  KelRandomUserApiResponse r;
  // An empty result string means success; otherwise it is the error message. The unknown field "x"
  // does no harm.
  EXPECT_EQ(KelRandomUserApiResponse::Parse(
                R"({"results":[{"picture":{"large":"https://h/p.jpg"}}],"x":1})", r),
            "");
  ASSERT_EQ(r.results.size(), 1u);
  EXPECT_EQ(r.results[0].picture.large, "https://h/p.jpg");
  // Goes from text that is no JSON object, through wrong types at each level, down to an empty
  // address. r still holds the earlier good answer, so the returned message is what counts.
  for (const char* bad :
       {"", "[]", "{", R"({"results":{}})", R"({"results":[1]})",
        R"({"results":[{"picture":"p"}]})", R"({"results":[{"picture":{"large":7}}]})",
        R"({"results":[{"picture":{"large":""}}]})"})
    EXPECT_NE(KelRandomUserApiResponse::Parse(bad, r), "") << bad;
}

class Runner : public Component {
  PLAT_COMPONENT(Runner, Component)
};

class LocalAvatars : public ::testing::Test {
 protected:
  void SetUp() override {
    // The World member already exists here, so the seed goes to its generator.
    Random::InitState(3);
    local = w.CreateObject("Avatars")->AddComponent<KelLocalRandomUserController>();
    for (int i = 0; i < 4; ++i)
      local->avatars.push_back("avatars/avatar" + std::to_string(i) + ".png");
  }
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Tick(1.0 / 60);
  }
  void Start(float wait) {
    // The controller is itself a component and runs its own routine. The callbacks append to
    // fixture members, which stay alive after this call returns.
    local->StartRoutine(local->GetRandomUserPictureRoutine(
        [&](const std::string& a) { got.push_back(a); },
        [&](const std::string& e) { errors.push_back(e); }, wait));
  }
  World w;
  KelLocalRandomUserController* local = nullptr;
  std::vector<std::string> got, errors;
};

TEST_F(LocalAvatars, TheShippedPicturesAreImages) {
  for (const std::string& a : local->avatars) {
    // Resolves the path the way the list stores it, so a missing or misnamed asset shows up here.
    PixelImage img = PixelImage::ReadPng(AssetDatabase::Resolve(a));
    EXPECT_EQ(img.width, 32) << a;
    EXPECT_EQ(img.height, 32) << a;
  }
}

TEST_F(LocalAvatars, MinusOneDeliversOncePerFrameAndGivesTheFrameBack) {
  Start(-1);
  EXPECT_EQ(got.size(), 1u);  // the first pass runs at once
  Frames(5);
  // One pick at the start plus one for each of the 5 frames.
  EXPECT_EQ(got.size(), 6u);
  for (const std::string& a : got)
    EXPECT_NE(std::find(local->avatars.begin(), local->avatars.end(), a), local->avatars.end());
}

TEST_F(LocalAvatars, WaitsBetweenPassesAndStopsWhenCancelled) {
  Start(0.25f);
  // 0.25 s is 15 frames, so passes fall near frames 0, 15 and 30, and the next, near 45, is still
  // to come.
  Frames(35);  // a little over half a second: passes at 0, 0.25 and 0.5
  EXPECT_EQ(got.size(), 3u);
  local->IsGetRandomUserPictureRoutineCancelled = true;
  // Without the cancel, 60 more frames would have room for about four passes.
  Frames(60);
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(LocalAvatars, PicksFollowTheSeed) {
  auto picks = [&](std::uint64_t seed) {
    got.clear();
    Random::InitState(seed);
    Start(-1);
    Frames(9);
    local->IsGetRandomUserPictureRoutineCancelled = true;
    // Gives the cancelled routine a frame to see the flag and end, so that it does not mix its
    // picks into the next run.
    Frames(1);
    return got;
  };
  // The two runs can match just if starting the routine again clears the cancel flag that the
  // first run left set.
  auto a = picks(11), b = picks(11);
  EXPECT_EQ(a, b);
  EXPECT_GT(std::set<std::string>(a.begin(), a.end()).size(), 1u);
}

TEST_F(LocalAvatars, AnEmptyListReachesOnError) {
  local->avatars.clear();
  Start(-1);
  Frames(3);
  EXPECT_TRUE(got.empty());
  // Exactly one error after three more frames shows that the routine ends on an empty list and
  // does not report it again each frame.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("empty"), std::string::npos);
}

}  // namespace
}  // namespace randomuser_test
