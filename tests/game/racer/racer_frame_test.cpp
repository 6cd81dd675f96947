// The racer controller's frame as a table: what the racer senses, and the
// actions it must take. The fixture-course tests in racer_test.cpp and
// throw_test.cpp drive the same cases through the real parts.

#include "game/racer/racer_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace racer_test {
namespace {
using namespace tulvane::brindle;

// Builds the text by testing bit i of the mask against name i, so the table's order is the bit
// order: a mask of 5 (bits 0 and 2) reads "Initialize | ScraperOn". A new action needs its name at
// its own bit's position here, because the tests compare these texts and not the masks themselves.
std::string Describe(RacerActions a) {
  static const char* const kNames[] = {
      "Initialize",   "MissingParts", "ScraperOn",   "ScraperOff",  "StopBoxes",    "StopTrail",
      "StopCurl",     "ThrowCurl",    "UseGravity",  "NoGravity",   "IncreaseCurl", "FlyPlowCopy",
      "FinishUnroll", "Jump",         "ResetSpiral", "DropGravity", "RunBridge",    "DecreaseCurl"};
  std::string s;
  for (unsigned i = 0; i < std::size(kNames); ++i)
    if (a & (1u << i)) s += (s.empty() ? "" : " | ") + std::string(kNames[i]);
  return s.empty() ? "nothing" : s;
}

// One case: name labels a failure, senses is the full input and expected is the whole set of
// actions, so an extra action fails the row just as a lacking one does.
struct Row {
  const char* name;
  RacerSenses senses;
  RacerActions expected;
};

// A racer on the road with an empty curl, latched and enabled; each row
// changes what it is about.
constexpr RacerSenses kOnTheRoad{
    .isInitialized = true, .isLeftRightGrounded = true, .isGrounded = true};
// Over a gap: neither detector sees ground.
constexpr RacerSenses kOverAGap{.isInitialized = true};

// Takes the senses by value, so a change goes to a copy and the base constants serve every row.
// The generic parameter lets each row pass its own lambda.
RacerSenses With(RacerSenses s, auto change) {
  change(s);
  return s;
}

// Each row calls DecideFrame afresh, so nothing carries over from row to row; a racer that latched
// earlier is given by isInitialized alone. kInitialize is expected even then, so the flag says
// that the latch is closed, not that it closes in this frame. Only the waiting racer in the first
// row goes without it.
TEST(RacerFrame, DecidesEachCaseOfTheFrameTable) {
  // A release ends the decision early: with the mouse up over a gap and material in the curl, the
  // row expects the scraper, the stop and the throw, but no gravity or bridge action. Those depend
  // on the curl the throw leaves and come from DecideCurl, tested below.
  const std::vector<Row> rows = {
      {"a racer in the air waits, not even switching its scraper",
       With(kOverAGap, [](auto& s) { s.isInitialized = false, s.state = GameState::Jump; }), 0},
      {"the first side ground closes the latch and the frame runs",
       With(kOnTheRoad, [](auto& s) { s.isInitialized = false; }),
       kInitialize | kScraperOn | kStopLaying | kUseGravity},
      {"once latched, losing the side ground does not stop the frame",
       With(kOverAGap, [](auto& s) { s.isCurlEmpty = false; }),
       kInitialize | kScraperOn | kUseGravity | kRunBridge | kDecreaseCurl},
      {"a disabled curl suspends the frame after the latch",
       With(kOnTheRoad, [](auto& s) { s.isCurlEnabled = false, s.isMouseUp = true; }), kInitialize},
      {"a racer without game state or curl is an error once the frame runs",
       With(kOnTheRoad, [](auto& s) { s.hasParts = false; }), kInitialize | kMissingParts},
      {"a jumping racer's scraper is off and gravity too",
       With(kOnTheRoad, [](auto& s) { s.state = GameState::Jump; }),
       kInitialize | kScraperOff | kStopLaying | kNoGravity},
      {"a release stops laying and throws, deciding nothing more yet",
       With(kOverAGap,
            [](auto& s) { s.isMouseUp = true, s.isCurlEmpty = false, s.isCurlRunning = true; }),
       kInitialize | kScraperOn | kStopLaying | kThrowCurl},
      {"a release with an empty curl still stops laying and asks for the throw",
       With(kOnTheRoad, [](auto& s) { s.isMouseUp = true; }),
       kInitialize | kScraperOn | kStopLaying | kThrowCurl},
      {"a release by a racer that cannot throw changes nothing",
       With(kOverAGap,
            [](auto& s) { s.isCurlThrowable = false, s.isMouseUp = true, s.isCurlEmpty = false; }),
       kInitialize | kScraperOn | kUseGravity | kRunBridge | kDecreaseCurl},
      {"scraping winds the curl",
       With(kOnTheRoad, [](auto& s) { s.isScraperRunning = true, s.isCurlEmpty = false; }),
       kInitialize | kScraperOn | kStopLaying | kUseGravity | kIncreaseCurl},
      {"scraping where the sides are not supported leaves the trail as it is",
       With(kOnTheRoad, [](auto& s) { s.isLeftRightGrounded = false, s.isScraperRunning = true; }),
       kInitialize | kScraperOn | kStopBoxes | kStopCurl | kUseGravity | kIncreaseCurl},
      {"grounded but not side-grounded with material lays the bridge without unwinding",
       With(kOnTheRoad,
            [](auto& s) {
              // isGrounded stays true from the base, so this is the edge of the road: a bridge is
              // wanted, but without kDecreaseCurl the curl loses no material, and kStopCurl halts
              // it.
              s.isLeftRightGrounded = false, s.isCurlEmpty = false, s.isCurlRunning = true;
            }),
       kInitialize | kScraperOn | kStopBoxes | kStopCurl | kUseGravity | kRunBridge},
      {"grounded with an empty curl and no scraping stops laying",
       With(kOnTheRoad, [](auto& s) { s.isLeftRightGrounded = false; }),
       kInitialize | kScraperOn | kStopLaying | kUseGravity},
      {"side-grounded in the air with material stops laying",
       With(kOverAGap,
            [](auto& s) {
              // The reverse mix: isGrounded stays false from the base while the sides have ground.
              // The sides decide here, so no bridge is laid although there is material for one.
              s.isLeftRightGrounded = true, s.isCurlEmpty = false, s.isCurlRunning = true;
            }),
       kInitialize | kScraperOn | kUseGravity | kStopLaying},
      {"over a gap with material the curl unwinds into a bridge",
       With(kOverAGap, [](auto& s) { s.isCurlEmpty = false; }),
       kInitialize | kScraperOn | kUseGravity | kRunBridge | kDecreaseCurl},
      {"over a gap with an empty curl the plow copy flies off and the racer jumps", kOverAGap,
       kInitialize | kScraperOn | kUseGravity | kFlyPlowCopy | kJump | kResetSpiral | kDropGravity},
      {"a winner over a gap with an empty curl ends its run",
       With(kOverAGap, [](auto& s) { s.state = GameState::Success, s.isCurlRunning = true; }),
       kInitialize | kScraperOn | kUseGravity | kFlyPlowCopy | kStopBoxes | kStopTrail |
           kFinishUnroll | kDropGravity},
      {"a winner over a gap with material keeps unrolling",
       With(kOverAGap, [](auto& s) { s.state = GameState::Success, s.isCurlEmpty = false; }),
       kInitialize | kScraperOn | kUseGravity | kRunBridge | kDecreaseCurl},
      {"a jumping racer whose emptied curl still runs stays in the jump",
       With(kOverAGap, [](auto& s) { s.state = GameState::Jump, s.isCurlRunning = true; }),
       kInitialize | kScraperOff | kNoGravity | kFlyPlowCopy | kJump | kDropGravity | kStopLaying},
      {"a jumping racer with a still empty curl only stops laying",
       With(kOverAGap, [](auto& s) { s.state = GameState::Jump; }),
       kInitialize | kScraperOff | kNoGravity | kStopLaying},
      {"a jumping racer with material bridges on",
       With(kOverAGap, [](auto& s) { s.state = GameState::Jump, s.isCurlEmpty = false; }),
       kInitialize | kScraperOff | kNoGravity | kRunBridge | kDecreaseCurl},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Comparing the texts makes a failure print the action names instead of two numbers.
    EXPECT_EQ(Describe(DecideFrame(r.senses)), Describe(r.expected));
  }
}

// After a throw the rest of the frame is decided from the curl the throw
// left: a new, empty one that does not run, or the old one, stopped.
TEST(RacerFrame, AfterAThrowTheRestFollowsTheCurlItLeft) {
  // DecideCurl covers only the part of the frame after a throw, so no row expects kInitialize or a
  // scraper action. The mouse is still up in these senses, yet no row expects kThrowCurl: this
  // step must not ask for a second throw.
  const std::vector<Row> rows = {
      {"a throw over a gap leaves an empty curl: the racer jumps",
       With(kOverAGap, [](auto& s) { s.isMouseUp = true; }),
       kUseGravity | kFlyPlowCopy | kJump | kResetSpiral | kDropGravity},
      {"a throw on the road leaves the bridge and the curl stopped",
       With(kOnTheRoad, [](auto& s) { s.isMouseUp = true; }), kStopLaying | kUseGravity},
      {"a winner's curl is not thrown: over a gap it unrolls on",
       With(kOverAGap,
            [](auto& s) {
              // A throw in Success takes nothing, so the curl keeps its material and the result is
              // that of a frame without the release.
              s.state = GameState::Success, s.isMouseUp = true, s.isCurlEmpty = false;
            }),
       kUseGravity | kRunBridge | kDecreaseCurl},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Describe(DecideCurl(r.senses)), Describe(r.expected));
  }
}

}  // namespace
}  // namespace racer_test
