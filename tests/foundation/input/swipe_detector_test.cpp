/*
 * Drives two swipe detectors with scripted touches and collects what their events report. FourWay,
 * the one in tulvane::input, sorts a drag into four directions, measured from a reference point
 * that follows the finger after each swipe. The one in tulvane itself reports the vector from the
 * finger back to the press, with the time taken. Raw input is written first and then a Frame
 * passes, so each press, move or lift gets a frame of its own. Handlers are added before the first
 * press, or the start event would be missed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/input/input_swipe_detector.h"
#include "foundation/input/kel_swipe_detector.h"
#include "foundation/input/touch_frames.h"
#include "param_names.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {
using namespace plat;
using namespace touch_frames;
using tulvane::input::KelSwipeData;
using tulvane::input::KelSwipeDirection;
using FourWay = tulvane::input::KelSwipeDetector;

struct SwipeCase {
  const char* name;
  Vec2 move;  // from (500, 500)
  KelSwipeDirection expected;
};
void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << c.name;
}

class FourWaySwipe : public ::testing::TestWithParam<SwipeCase> {};

// A drag from (500, 500) by the case's movement, lifted in one more frame.
std::vector<KelSwipeData> Drag(Vec2 move, bool onlyAfterRelease) {
  World w;
  auto* d = w.CreateObject("Swipe")->AddComponent<FourWay>();
  // Set before the first frame, so the whole drag runs in one mode.
  d->detectSwipeOnlyAfterRelease = onlyAfterRelease;
  std::vector<KelSwipeData> seen;
  d->OnSwipe.Add([&](const KelSwipeData& s) { seen.push_back(s); });
  Down({500, 500});
  Frame(w);
  Move(Vec2(500, 500) + move);
  Frame(w);
  Up(Vec2(500, 500) + move);
  Frame(w);
  EXPECT_EQ(w.ErrorCount(), 0);
  return seen;
}

// A swipe raised during the move puts the reference point under the finger. The lift happens at
// the same place, so its distance is 0 and no second swipe follows.
TEST_P(FourWaySwipe, ReportsTheDirectionOnceWhileMovingAndNotAgainOnLift) {
  const SwipeCase& c = GetParam();
  std::vector<KelSwipeData> seen = Drag(c.move, false);
  if (c.expected == KelSwipeDirection::None) {
    EXPECT_TRUE(seen.empty());
    return;
  }
  ASSERT_EQ(seen.size(), 1u) << "the reference point moved to the finger";
  EXPECT_EQ(seen[0].Direction, c.expected);
  // The start is the finger's latest position, the end the reference point.
  EXPECT_EQ(seen[0].StartPosition, Vec2(500, 500) + c.move);
  EXPECT_EQ(seen[0].EndPosition, Vec2(500, 500));
}

// In this mode the move frame must stay silent and the lift is judged against the press position;
// a count of 2 would mean that both frames reported.
TEST_P(FourWaySwipe, AfterReleaseOnlyJudgesOnceWhenTheFingerLifts) {
  const SwipeCase& c = GetParam();
  std::vector<KelSwipeData> seen = Drag(c.move, true);
  ASSERT_EQ(seen.size(), c.expected == KelSwipeDirection::None ? 0u : 1u);
  if (!seen.empty()) {
    EXPECT_EQ(seen[0].Direction, c.expected);
  }
}

// A swipe needs more than 20 px on a single axis: exactly 20 gives None and 20.5 is enough. The
// axes are tested separately, so {-15, 19} gives None although its length is about 24. The longer
// axis picks the direction, and a tie such as {30, -30} goes to the horizontal one, whose positive
// x means Right.
INSTANTIATE_TEST_SUITE_P(
    Cases, FourWaySwipe,
    ::testing::Values(SwipeCase{"Up", {3, 40}, KelSwipeDirection::Up},
                      SwipeCase{"Down", {-10, -30}, KelSwipeDirection::Down},
                      SwipeCase{"Left", {-60, 25}, KelSwipeDirection::Left},
                      SwipeCase{"Right", {40, 2}, KelSwipeDirection::Right},
                      SwipeCase{"EqualIsHorizontal", {30, -30}, KelSwipeDirection::Right},
                      SwipeCase{"ExactlyTheMinimum", {20, 0}, KelSwipeDirection::None},
                      SwipeCase{"JustPastTheMinimum", {20.5f, 0}, KelSwipeDirection::Right},
                      SwipeCase{"BelowOnBothAxes", {-15, 19}, KelSwipeDirection::None}),
    test_names::ByName{});

TEST(FourWaySwipe, ALongDragRaisesASwipeEachTimeItPassesTheMinimumAgain) {
  World w;
  auto* d = w.CreateObject("Swipe")->AddComponent<FourWay>();
  std::vector<KelSwipeDirection> seen;
  d->OnSwipe.Add([&](const KelSwipeData& s) { seen.push_back(s.Direction); });
  Down({100, 100});
  Frame(w);
  // The finger moves 10 px a frame from x = 100. At 120 the distance is exactly 20 and not enough,
  // so the swipes come at 130, 160 and 190.
  for (int i = 1; i <= 10; ++i) {
    Move({100 + 10.0f * i, 100});
    Frame(w);
  }
  Up({200, 100});
  Frame(w);
  // 30, 60, 90 px from the moving reference point: three swipes, and the
  // last 10 px are too short.
  EXPECT_EQ(seen, std::vector<KelSwipeDirection>(3, KelSwipeDirection::Right));
  EXPECT_FALSE(d->IsSwipeAvailable());
}

// Works on a bare detector without a world, setting the two positions by hand: |4 - 10| = 6 across
// and |40 - 10| = 30 up, so the drag is vertical and past the minimum.
TEST(FourWaySwipe, DistancesAndTheVerticalTest) {
  FourWay d;
  d.fingerUpPosition = {10, 10};
  d.fingerDownPosition = {4, 40};
  EXPECT_FLOAT_EQ(d.HorizontalMovementDistance(), 6);
  EXPECT_FLOAT_EQ(d.VerticalMovementDistance(), 30);
  EXPECT_TRUE(d.IsVerticalSwipe());
  EXPECT_TRUE(d.IsSwipeAvailable());
  d.OnSwipe.Invoke({});  // the empty handler it starts with
}

TEST(VectorSwipe, ReportsTheVectorBackToTheStartAndTheDuration) {
  World w;
  auto* d = w.CreateObject("Swipe")->AddComponent<tulvane::KelSwipeDetector>();
  std::vector<Vec2> starts;
  std::vector<std::pair<Vec2, float>> swipes;
  d->OnSwipeStarted.Add([&](Vec2 p) { starts.push_back(p); });
  d->OnSwipe.Add([&](Vec2 v, float t) { swipes.emplace_back(v, t); });
  Down({300, 200});
  Frame(w);
  // 29 move frames and the lift frame make 30 frames after the press, hence 0.5 s. The vector is
  // start minus end: (300, 200) - (450, 260) = (-150, -60).
  for (int i = 0; i < 29; ++i) {
    Move({300 + i * 5.0f, 260});
    Frame(w);
  }
  Up({450, 260});
  Frame(w);
  EXPECT_EQ(starts, std::vector<Vec2>{Vec2(300, 200)});
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].first, Vec2(-150, -60));
  EXPECT_NEAR(swipes[0].second, 30 / 60.0f, 1e-4);
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(VectorSwipe, ATouchThatBeginsOverTheUiRaisesNothing) {
  World w;
  Object* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Object* panel = w.CreateObject("Panel", &canvas->Tf());
  panel->AddComponent<RectTransform>()->sizeDelta = {5000, 5000};
  panel->AddComponent<Image>();
  auto* d = w.CreateObject("Swipe")->AddComponent<tulvane::KelSwipeDetector>();
  int started = 0, swiped = 0;
  d->OnSwipeStarted.Add([&](Vec2) { ++started; });
  d->OnSwipe.Add([&](Vec2, float) { ++swiped; });
  // A frame passes with the canvas in place before the finger lands on the panel. The 200 px drag
  // that follows would be long enough for a swipe, so silence can only come from the touch having
  // begun over the UI.
  Frame(w);
  Down({300, 200});
  Frame(w);
  Move({500, 200});
  Frame(w);
  Up({500, 200});
  Frame(w);
  EXPECT_TRUE(d->isTouchUI);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(swiped, 0);
}

TEST(VectorSwipe, MouseDetectionUpdatesWhileHeldAndSwipesOnRelease) {
  World w;
  auto* d = w.CreateObject("Swipe")->AddComponent<tulvane::KelSwipeDetector>();
  // With the component left enabled, the world's tick could run its own detection beside the
  // explicit calls and disturb the counts.
  d->SetEnabled(false);  // the game runs MouseDetection itself
  std::vector<Vec2> updates, swipes;
  d->OnSwipeUpdate.Add([&](Vec2 v, float) { updates.push_back(v); });
  d->OnSwipe.Add([&](Vec2 v, float) { swipes.push_back(v); });
  // The frame comes first, so that MouseDetection reads the pointer state of the frame just begun.
  auto step = [&] {
    Frame(w);
    d->MouseDetection();
  };
  Input::Raw().PointerDown({10, 10});
  step();
  Input::Raw().PointerMove({40, 10});
  step();
  Input::Raw().PointerUp({50, 10});
  step();
  // Each vector is the press position minus the current one: 10 - 10 = 0, 10 - 40 = -30, 10 - 50 =
  // -40. The release frame raises a last update as well as the swipe, both with the same vector.
  EXPECT_EQ(updates, (std::vector<Vec2>{{0, 0}, {-30, 0}, {-40, 0}}))
      << "the press and release frames count as held";
  EXPECT_EQ(swipes, std::vector<Vec2>{Vec2(-40, 0)});
}

}  // namespace
