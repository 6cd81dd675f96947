/*
 * Checks three camera components by stepping a world frame by frame: the follower that keeps an
 * offset to its target, the rotation turned by dragging within limits, and the line drawn between
 * two objects. The frame length is a parameter, so damping and dragging are tried at several
 * rates. Positions and angles are read from the transforms after the tick, and angles come back in
 * the range from 0 to 360, so -5 degrees reads as 355.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/camera/pav_clamped_object_rotation.h"
#include "framework/camera/pav_line_renderer_setter.h"
#include "framework/camera/pav_smooth_camera_follow.h"
#include "param_names.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace {
using namespace plat;
using namespace tulvane::hypercasual::cam;

// Input and world get the same frame length, so both agree on how much time has passed.
void Frame(World& w, double dt = 1.0 / 60) {
  Input::BeginFrame(static_cast<float>(dt));
  w.Tick(dt);
}

TEST(SmoothCameraFollow, WithoutSmoothingStandsExactlyAtTheOffsetEveryFrame) {
  World w;
  Object* target = w.CreateObject("Target");
  auto* follow = w.CreateObject("Camera")->AddComponent<PavSmoothCameraFollow>();
  follow->SetTarget(&target->Tf());
  follow->SetFollowOffset({0, 5, -10});
  for (int i = 0; i < 10; ++i) {
    target->Tf().Translate({0.3f, 0, 1}, Space::kWorld);
    Frame(w);
    // The comparison is exact, and the target moved just before the tick, so the follower has to
    // catch up within the same frame.
    EXPECT_EQ(follow->Tf().Position(), target->Tf().Position() + Vec3(0, 5, -10));
  }
  Quat turned = Euler(30, 0, 0);
  follow->Tf().SetRotation(turned);
  Frame(w);
  EXPECT_EQ(follow->Tf().Rotation(), turned) << "the rotation is left alone";
  // The target is destroyed and not cleared through SetTarget, so the follower has to notice by
  // itself that it is gone.
  w.Destroy(target);
  Vec3 at = follow->Tf().Position();
  Frame(w);
  EXPECT_EQ(follow->Tf().Position(), at) << "without a target it stays";
  EXPECT_EQ(w.ErrorCount(), 0);
}

// One damping run: the smoothing time in seconds and the frame rate to step at.
struct DampCase {
  const char* name;
  float smoothTime;
  double fps;
};
void PrintTo(const DampCase& c, std::ostream* os) {
  *os << c.name;
}

class Damping : public ::testing::TestWithParam<DampCase> {};

TEST_P(Damping, ConvergesOnTheGoalWithoutOvershootInAboutSmoothTime) {
  const DampCase& c = GetParam();
  World w;
  Object* target = w.CreateObject("Target");
  target->Tf().SetPosition({10, 0, 0});
  auto* follow = w.CreateObject("Camera")->AddComponent<PavSmoothCameraFollow>();
  follow->SetTarget(&target->Tf());
  follow->SetSmoothFollow(true);
  follow->SetSmoothTime(c.smoothTime);
  double t = 0;
  float last = 0;
  // A negative value means that smoothTime has not been reached yet.
  float atSmoothTime = -1;
  // Eight smoothing times are enough to settle: 0.5 s at 60 frames a second runs for about 240
  // frames.
  while (t < c.smoothTime * 8) {
    Frame(w, 1 / c.fps);
    t += 1 / c.fps;
    float x = follow->Tf().Position().x;
    // The small tolerances here and in the next check allow for float rounding near the goal.
    EXPECT_GE(x, last - 1e-5f) << "moves only towards the goal";
    EXPECT_LE(x, 10 + 1e-4f) << "no overshoot";
    last = x;
    // Taken once, in the first frame at or past smoothTime, and checked after the loop to lie
    // between 5 and 9.5 of the 10 units.
    if (atSmoothTime < 0 && t >= c.smoothTime) atSmoothTime = x;
  }
  EXPECT_GT(atSmoothTime, 5) << "more than half way after smoothTime";
  EXPECT_LT(atSmoothTime, 9.5f);
  EXPECT_NEAR(last, 10, 0.05f);
  // The stored velocity has to die away too, or the camera would drift on past the goal.
  EXPECT_NEAR(glm::length(follow->velocity), 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Damping,
                         ::testing::Values(DampCase{"HalfSecondAt60", 0.5f, 60},
                                           DampCase{"HalfSecondAt30", 0.5f, 30},
                                           DampCase{"QuickAt60", 0.1f, 60},
                                           DampCase{"SlowAt60", 2, 60}),
                         test_names::ByName{});

struct ClampCase {
  const char* name;
  float angle, from, to, expected;
};
void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << c.name;
}
class ClampAngle : public ::testing::TestWithParam<ClampCase> {};

// An angle above 180 stands for a negative one when the lower limit is negative. With limits -30
// and 60, 350 means -10 and stays, while 300 means -60 and is raised to -30, given as 330.
TEST_P(ClampAngle, KeepsTheWrappedSideForANegativeLowerLimit) {
  const ClampCase& c = GetParam();
  EXPECT_FLOAT_EQ(PavClampedObjectRotationWithTouchAndMouse::ClampAngle(c.angle, c.from, c.to),
                  c.expected);
}

// The negative input shows that the result is wrapped as well: -10 is inside the limits and comes
// back as 350. The last row has a positive lower limit, where 5 is simply raised to 10.
INSTANTIATE_TEST_SUITE_P(Cases, ClampAngle,
                         ::testing::Values(ClampCase{"WrappedInside", 350, -30, 60, 350},
                                           ClampCase{"WrappedBelow", 300, -30, 60, 330},
                                           ClampCase{"AboveTheTop", 70, -30, 60, 60},
                                           ClampCase{"Negative", -10, -30, 60, 350},
                                           ClampCase{"Inside", 20, -30, 60, 20},
                                           ClampCase{"BelowAPositiveFloor", 5, 10, 60, 10}),
                         test_names::ByName{});

// Drags the pointer by `pixels` over `frames` frames at `fps`.
Vec3 DragRotation(Vec2 pixels, int frames, double fps, Vec2 start = {500, 500},
                  float sensitivity = 5) {
  World w;
  auto* r = w.CreateObject("Turned")->AddComponent<PavClampedObjectRotationWithTouchAndMouse>();
  // The limits are in degrees: x is the tilt and y the turn to the side.
  r->minX = -30;
  r->maxX = 60;
  r->minY = -90;
  r->maxY = 90;
  r->sensitivityX = r->sensitivityY = sensitivity;
  Vec2 p = start;
  // The press gets a frame of its own before the first move, so the drag has a starting point to
  // measure from.
  Input::Raw().PointerDown(p);
  Frame(w, 1 / fps);
  for (int i = 0; i < frames; ++i) {
    // The distance is split evenly: 120 px over 30 frames moves 4 px a frame.
    p += pixels / static_cast<float>(frames);
    Input::Raw().PointerMove(p);
    Frame(w, 1 / fps);
  }
  Input::Raw().PointerUp(p);
  Frame(w, 1 / fps);
  EXPECT_EQ(w.ErrorCount(), 0);
  return r->Tf().EulerAnglesWorld();
}

TEST(DragRotation, TurnsByThePixelsDraggedWhateverTheFrameRate) {
  // 5 x 1/60 degrees a pixel: 120 px sideways turn 10 degrees about y,
  // 60 px up tilt 5 degrees forward (x goes down, to 355).
  for (double fps : {30.0, 60.0, 144.0}) {
    // Half a second at each rate, so 15, 30 and 72 frames share the same 120 and 60 pixels and
    // have to end at the same angles.
    Vec3 e = DragRotation({120, 60}, static_cast<int>(fps / 2), fps);
    EXPECT_NEAR(e.y, 10, 1e-2) << fps;
    EXPECT_NEAR(e.x, 355, 1e-2) << fps;
    // Shifting by one before the remainder brings an angle just under 360 close to zero: 359.9999
    // becomes 0.9999 and then -0.0001.
    EXPECT_NEAR(std::fmod(e.z + 1, 360.0f) - 1, 0, 1e-3) << "no roll, " << fps;
  }
}

TEST(DragRotation, StopsAtTheLimits) {
  // At sensitivity 50 a pixel turns 50/60 of a degree, so 900 px would turn 750 degrees. The
  // limits hold it at -90, read as 270, and the tilt at 60. The high start keeps the pointer at
  // positive positions; it ends at (100, 100).
  Vec3 e = DragRotation({-900, -1700}, 30, 60, {1000, 1800}, 50);  // far left and down
  EXPECT_NEAR(e.y, 270, 1e-2);
  EXPECT_NEAR(e.x, 60, 1e-2);
}

TEST(LineSetter, JoinsTwoObjectsEmptiesWhenTheTargetGoesAndDrawsAgainAfterSetTarget) {
  World w;
  Object* a = w.CreateObject("A");
  Object* b = w.CreateObject("B");
  a->Tf().SetPosition({1, 2, 3});
  b->Tf().SetPosition({4, 5, 6});
  Object* lineObject = w.CreateObject("Line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  auto* setter = lineObject->AddComponent<PavLineRendererSetter>();
  setter->startPoint = a;
  setter->targetPoint = b;
  Frame(w);
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), Vec3(1, 2, 3));
  EXPECT_EQ(line->GetPosition(1), Vec3(4, 5, 6));
  // The end point is destroyed without telling the setter, which notices in the next frame,
  // empties the line and sets its flag.
  w.Destroy(b);
  Frame(w);
  EXPECT_EQ(line->PositionCount(), 0);
  EXPECT_TRUE(setter->isTargetNulled);
  Object* c = w.CreateObject("C");
  c->Tf().SetPosition({0, 0, 9});
  // SetTarget takes a transform, unlike the targetPoint field, and a frame has to pass before the
  // line has its two points again.
  setter->SetTarget(&c->Tf());
  Frame(w);
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(0, 0, 9));
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
