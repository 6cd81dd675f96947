/*
 * Checks how a touch's movement within one frame becomes an axis value. The first suite hands a
 * filled-in Touch straight to the converters; the drag tests instead press and move a finger in a
 * World, one Frame at a time, and read the cross-platform axes. Both rest on one product, drag
 * length times frame time times speed, but only the cross-platform axes clamp it to 1 and give
 * zero for an axis without movement.
 */
#include "foundation/input/kel_input_util.h"

#include <gtest/gtest.h>

#include "foundation/input/touch_frames.h"
#include "param_names.h"

namespace {
using namespace plat;
using namespace touch_frames;
using tulvane::KelInputUtil;

struct AxisCase {
  const char* name;
  Vec2 delta;
  float deltaTime;
  float speed;
  float x, y;  // ConvertTouchToAxisX, ConvertTouchToAxisY
};
void PrintTo(const AxisCase& c, std::ostream* os) {
  *os << c.name;
}

class TouchAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(TouchAxis, IsTheWholeDragLengthWithTheSignOfOneAxis) {
  const AxisCase& c = GetParam();
  Touch t;
  t.deltaPosition = c.delta;
  t.deltaTime = c.deltaTime;
  EXPECT_NEAR(KelInputUtil::ConvertTouchToAxisX(t, c.speed), c.x, 1e-5);
  EXPECT_NEAR(KelInputUtil::ConvertTouchToAxisY(t, c.speed), c.y, 1e-5);
}

// The expected size is length * deltaTime * speed: {-3, 4} has length 5, so 5 * 0.1 * 2 = 1.0,
// negative on x only. A zero component takes the positive sign, hence Right's +0.5 on y. ThirtyFps
// doubles both the length and the frame time of Right: 20 / 30 * 3 = 2.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchAxis,
    ::testing::Values(AxisCase{"Right", {10, 0}, 1 / 60.0f, 3, 0.5f, 0.5f},
                      AxisCase{"Left", {-10, 0}, 1 / 60.0f, 3, -0.5f, 0.5f},
                      // 3-4-5: the length, not the x part, with x's sign.
                      AxisCase{"MostlyUpWithATinyLeft", {-3, 4}, 0.1f, 2, -1.0f, 1.0f},
                      AxisCase{"Down", {0, -20}, 0.05f, 1, 1.0f, -1.0f},
                      // The same finger speed at half the frame rate: twice the value.
                      AxisCase{"ThirtyFps", {20, 0}, 1 / 30.0f, 3, 2.0f, 2.0f}),
    test_names::ByName{});

struct DragCase {
  const char* name;
  Vec2 move;  // in one frame of 1/60 s
  float horizontal, vertical;
};
void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class DragAxis : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragAxis, OfTheFirstTouchIsClampedAndZeroWithoutMovementAlongTheAxis) {
  const DragCase& c = GetParam();
  World w;
  Down({500, 500});
  Frame(w);  // began: the move comes 1/60 s after this change
  Move(Vec2(500, 500) + c.move);
  Frame(w);
  EXPECT_NEAR(KelInputUtil::GetCrossPlatformHorizontalAxis(3), c.horizontal, 1e-4);
  EXPECT_NEAR(KelInputUtil::GetCrossPlatformVerticalAxis(3), c.vertical, 1e-4);
}

// FastRightIsClamped would reach 200 / 60 * 3 = 10 and stops at 1. Diagonal has length 10, so both
// axes get 0.5 in size, each with its own sign.
INSTANTIATE_TEST_SUITE_P(Cases, DragAxis,
                         ::testing::Values(DragCase{"SlowRight", {10, 0}, 0.5f, 0},
                                           DragCase{"FastRightIsClamped", {200, 0}, 1, 0},
                                           DragCase{"FastLeftIsClamped", {-200, 0}, -1, 0},
                                           DragCase{"OnlyVertical", {0, 8}, 0, 0.4f},
                                           DragCase{"Diagonal", {-6, 8}, -0.5f, 0.5f}),
                         test_names::ByName{});

TEST(DragAxis, IsZeroWithoutATouchAndWhenTheFingerStands) {
  World w;
  Frame(w);
  EXPECT_EQ(KelInputUtil::GetCrossPlatformHorizontalAxis(3), 0);
  Down({100, 100});
  Frame(w);
  Move({140, 100});
  Frame(w);
  EXPECT_GT(KelInputUtil::GetCrossPlatformHorizontalAxis(3), 0);
  // The finger is still down here, but a frame without a new move has no delta.
  Frame(w);
  EXPECT_EQ(KelInputUtil::GetCrossPlatformHorizontalAxis(3), 0) << "no movement this frame";
}

}  // namespace
