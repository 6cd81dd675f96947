/*
 * Checks how pointer events from a web page, placed as fractions of an element, reach the engine.
 * Add puts an event in WebInput, and Drain later hands the waiting ones to an InputState, turned
 * into pixels of the size given to that call. The two-finger test drains into the engine's own
 * Input instead and steps frames with BeginFrame, so it covers the whole path. Each test keeps a
 * World alive while it runs.
 */
#include "platform/input/web_input.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/screen/screen.h"

namespace {
using namespace plat;

// Returns an AssertionResult rather than a bool, so a failed EXPECT_TRUE prints both points. The
// points must lie less than a thousandth of a pixel apart.
testing::AssertionResult Near(Vec2 got, Vec2 want) {
  if (glm::length(got - want) < 1e-3f) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ") instead of (" << want.x << ", " << want.y << ")";
}

TEST(WebInput, FractionsOfTheElementBecomeDrawablePixelsFromTheBottomLeft) {
  World w;  // holds the screen size
  WebInput web;
  InputState raw;
  web.Add(PointerEventType::kDown, PointerSource::kTouch, 7, 0.25f, 0.1f);
  web.Add(PointerEventType::kMove, PointerSource::kTouch, 7, 1.0f, 0.0f);
  web.Add(PointerEventType::kUp, PointerSource::kTouch, 7, 0.0f, 1.0f);
  EXPECT_TRUE(raw.Queued().empty()) << "nothing arrives before the frame drains the page's events";
  // A 360 x 640 CSS pixel canvas at pixel ratio 2.
  web.Drain(raw, 720, 1280);
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(Screen::Height(), 1280);
  ASSERT_EQ(raw.Queued().size(), 3u);
  EXPECT_EQ(raw.Queued()[0].type, PointerEventType::kDown);
  EXPECT_EQ(raw.Queued()[0].source, PointerSource::kTouch);
  EXPECT_EQ(raw.Queued()[0].id, 7);
  // x is 0.25 * 720 = 180. y is flipped, as the page measures down from the top: (1 - 0.1) * 1280
  // = 1152.
  EXPECT_TRUE(Near(raw.Queued()[0].position, Vec2(180, 1152)));
  EXPECT_TRUE(Near(raw.Queued()[1].position, Vec2(720, 1280))) << "the top right corner";
  EXPECT_TRUE(Near(raw.Queued()[2].position, Vec2(0, 0))) << "the bottom left corner";
  web.Drain(raw, 720, 1280);
  EXPECT_EQ(raw.Queued().size(), 3u) << "drained events are handed over once";
}

TEST(WebInput, AResizeBetweenTheEventAndTheFrameUsesTheNewSize) {
  // The phone turned: the event's place on the element holds, in the new pixels.
  World w;  // holds the screen size
  WebInput web;
  InputState raw;
  web.Add(PointerEventType::kDown, PointerSource::kTouch, 1, 0.5f, 0.5f);
  web.Drain(raw, 1280, 720);
  ASSERT_EQ(raw.Queued().size(), 1u);
  // Both halves use the size given to Drain: 0.5 * 1280 = 640 and (1 - 0.5) * 720 = 360.
  EXPECT_TRUE(Near(raw.Queued()[0].position, Vec2(640, 360)));
}

TEST(WebInput, ALeftButtonComesUpOnceAndOnlyAfterItWentDown) {
  World w;  // holds the screen size
  WebInput web;
  InputState raw;
  web.Add(PointerEventType::kUp, PointerSource::kMouse, 0, 0.5f,
          0.5f);  // pressed before the page had it
  EXPECT_FALSE(web.MouseHeld());
  web.Add(PointerEventType::kDown, PointerSource::kMouse, 0, 0.5f, 0.5f);
  EXPECT_TRUE(web.MouseHeld());
  web.Add(PointerEventType::kUp, PointerSource::kMouse, 0, 1.0f, 0.5f);  // left the canvas
  web.Add(PointerEventType::kUp, PointerSource::kMouse, 0, 1.0f,
          0.5f);  // the real release, outside
  EXPECT_FALSE(web.MouseHeld());
  web.Drain(raw, 100, 100);
  // Of the four events added, the first and the last are dropped, because no button was down when
  // they came.
  ASSERT_EQ(raw.Queued().size(), 2u);
  EXPECT_EQ(raw.Queued()[0].type, PointerEventType::kDown);
  EXPECT_EQ(raw.Queued()[1].type, PointerEventType::kUp);
}

// Two fingers through the engine's input: each is a touch, the first one
// down is the primary pointer and its lift releases it.
TEST(WebInput, TwoFingersAreTwoTouchesAndTheFirstIsThePrimaryPointer) {
  World w;
  WebInput web;
  web.Add(PointerEventType::kDown, PointerSource::kTouch, 11, 0.2f, 0.5f);
  // Draining comes before BeginFrame, so that the frame sees the new events in the raw queue.
  web.Drain(Input::Raw(), 400, 800);
  Input::BeginFrame(1.0f / 60);
  EXPECT_TRUE(Input::PointerDown());
  web.Add(PointerEventType::kDown, PointerSource::kTouch, 12, 0.8f, 0.5f);
  web.Add(PointerEventType::kMove, PointerSource::kTouch, 11, 0.3f, 0.5f);
  web.Drain(Input::Raw(), 400, 800);
  Input::BeginFrame(1.0f / 60);
  ASSERT_EQ(Input::TouchCount(), 2);
  // The first finger moved to 0.3 * 400 = 120. The second one, at 0.8 * 400 = 320, must not pull
  // the primary pointer over.
  EXPECT_TRUE(Near(Input::PointerPosition(), Vec2(120, 400)))
      << "the primary pointer follows the first finger";
  web.Add(PointerEventType::kUp, PointerSource::kTouch, 11, 0.3f, 0.5f);
  web.Drain(Input::Raw(), 400, 800);
  Input::BeginFrame(1.0f / 60);
  EXPECT_TRUE(Input::PointerReleased()) << "the first finger's lift releases the primary pointer";
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(WebInput, CountsTheEventsItTakesByTheirSource) {
  World w;  // holds the screen size
  WebInput web;
  InputState raw;
  web.Add(PointerEventType::kDown, PointerSource::kTouch, 3, 0.5f, 0.5f);
  web.Add(PointerEventType::kMove, PointerSource::kTouch, 3, 0.6f, 0.5f);
  web.Add(PointerEventType::kUp, PointerSource::kMouse, 0, 0.5f, 0.5f);  // dropped: never went down
  web.Add(PointerEventType::kDown, PointerSource::kMouse, 0, 0.5f, 0.5f);
  // The down and the move both count, so this is a number of events and not of fingers.
  EXPECT_EQ(web.TouchEvents(), 2);
  EXPECT_EQ(web.MouseEvents(), 1) << "a dropped event is not counted";
  web.Drain(raw, 100, 100);
  EXPECT_EQ(web.TouchEvents(), 2) << "counts last across frames";
}

}  // namespace
