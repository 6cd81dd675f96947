/*
 * Exercises the joystick, the snapping scroll list and canvas group fades over simulated frames.
 * Pointer changes are written to the raw input and take effect in the next Frame, so each step
 * sets the pointer, runs frames and then reads the control. The screen is 540x960, where the
 * canvas scale is 1, so pixel offsets equal canvas units. Fades and scrolling are also run with
 * the time scale at 0.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/scene/loader.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_fixture.h"

namespace ui_test {
namespace {
using namespace plat;

class Controls : public UiWorld {};

TEST_F(Controls, JoystickAxesFollowADragThatStartsInsideIt) {
  Object* o = Element("Stick", {0, -200}, {200, 200});
  auto* stick = o->AddComponent<Joystick>();
  Vec2 centre = At({0, -200});

  // The stick is 200 wide, so its radius is 100 and an offset of 50 reads as 0.5.
  Input::Raw().PointerDown(centre + Vec2(50, 0));
  Frame();
  EXPECT_TRUE(stick->Dragging());
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);

  Input::Raw().PointerMove(centre + Vec2(-30, 40));
  Frame();
  EXPECT_NEAR(stick->Horizontal(), -0.3f, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), 0.4f, 1e-4f);

  // An offset of 500 is five radii down; the direction keeps its angle but its length is held at
  // 1.
  Input::Raw().PointerMove(centre + Vec2(0, -500));
  Frame();
  EXPECT_NEAR(stick->Vertical(), -1, 1e-4f) << "clamped to the rim";
  EXPECT_NEAR(glm::length(stick->Direction()), 1, 1e-4f);

  Input::Raw().PointerUp(centre + Vec2(0, -500));
  Frame();
  EXPECT_FALSE(stick->Dragging());
  EXPECT_EQ(stick->Direction(), Vec2(0));

  // A drag that starts outside never moves it.
  Input::Raw().PointerDown(centre + Vec2(300, 0));
  Frame();
  Input::Raw().PointerMove(centre);
  Frame();
  EXPECT_EQ(stick->Direction(), Vec2(0));
  Input::Raw().PointerUp(centre);
  Frame();
}

class ScrollList : public Controls {
 protected:
  // The base SetUp has to run first, because Element parents the list to the canvas object created
  // there.
  void SetUp() override {
    UiWorld::SetUp();
    Object* list = Element("List", {0, 0}, {400, 300});
    scroll_ = list->AddComponent<ScrollSnap>();
    tmpl_ = std::make_shared<Template>();
    tmpl_->root = Json::parse(R"({"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [380, 280]}}, {"type": "Image"}]})");
  }
  ScrollSnap* scroll_ = nullptr;
  std::shared_ptr<Template> tmpl_;
};

TEST_F(ScrollList, AddsPanelsAtTheEndAndSnapsToThem) {
  // With no panels the current index is -1; it becomes 0 once panels have been added.
  EXPECT_EQ(scroll_->CurrentPanel(), -1);
  for (int i = 0; i < 3; ++i) scroll_->AddPanel(tmpl_);
  Frame();
  ASSERT_EQ(scroll_->PanelCount(), 3);
  EXPECT_EQ(scroll_->CurrentPanel(), 0);
  // Spacing equals the list's width of 400, not the panel's 380, so the three panels start at x 0,
  // 400 and 800.
  EXPECT_FLOAT_EQ(scroll_->Spacing(), 400);
  EXPECT_FLOAT_EQ(scroll_->Panels()[2]->GetComponent<RectTransform>()->anchoredPosition.x, 800);

  int changed = -1;
  scroll_->onPanelChanged.Add([&](int i) { changed = i; });
  Time::SetTimeScale(0);  // a paused game still scrolls
  // The current panel and the callback change at once, before a frame has run; only the scroll
  // position takes time to follow.
  scroll_->ScrollToPanel(2);
  EXPECT_EQ(scroll_->CurrentPanel(), 2);
  EXPECT_EQ(changed, 2);
  Frame(5);
  EXPECT_GT(scroll_->ScrollPosition(), 0);
  EXPECT_LT(scroll_->ScrollPosition(), 800);
  Frame(60);
  EXPECT_TRUE(scroll_->Settled());
  // A panel's x is its index times the spacing minus the scroll position: 2 * 400 - 800 = 0.
  EXPECT_FLOAT_EQ(scroll_->Panels()[2]->GetComponent<RectTransform>()->anchoredPosition.x, 0);

  // Passing true jumps without animation, which is why the position can be read below with no
  // Frame in between.
  scroll_->ScrollToPanel(9, true);
  EXPECT_EQ(scroll_->CurrentPanel(), 2) << "clamped to the last panel";
  scroll_->ScrollToPanel(0, true);
  EXPECT_FLOAT_EQ(scroll_->ScrollPosition(), 0);
}

TEST_F(ScrollList, SwipeMovesOnePanelAndAShortDragSnapsBack) {
  for (int i = 0; i < 3; ++i) scroll_->AddPanel(tmpl_);
  int clicks = 0;
  MakeButton("OnPanel", {0, 0}, {100, 100}, clicks, scroll_->Panels()[0]);
  Frame();
  Vec2 c = At({0, 0});

  // Press on a button, then swipe left: the list takes the drag, no click.
  Input::Raw().PointerDown(c);
  Frame();
  Input::Raw().PointerMove(c - Vec2(100, 0));
  Frame();
  EXPECT_TRUE(scroll_->Dragging());
  EXPECT_FLOAT_EQ(scroll_->ScrollPosition(), 100);
  // The panel moved 100 left with the pointer, so the release is still over the button. No click
  // comes because the list has taken the drag.
  Input::Raw().PointerUp(c - Vec2(100, 0));
  Frame(60);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(scroll_->CurrentPanel(), 1);
  EXPECT_TRUE(scroll_->Settled());

  // A short drag settles back on the same panel.
  Input::Raw().PointerDown(c);
  Frame();
  // Dragging right lowers the position from 400 towards 370, too little to change panels, so it
  // returns to 400.
  Input::Raw().PointerMove(c + Vec2(30, 0));
  Frame();
  Input::Raw().PointerUp(c + Vec2(30, 0));
  Frame(60);
  EXPECT_EQ(scroll_->CurrentPanel(), 1);
  EXPECT_FLOAT_EQ(scroll_->ScrollPosition(), 400);
}

TEST_F(Controls, GroupFadeOnUnscaledTimeRunsAtTimeScaleZero) {
  auto* g = canvasObject_->AddComponent<CanvasGroup>();
  Time::SetTimeScale(0);
  int done = 0;
  Tween t = g->DoFade(0, 0.25f).SetUpdate(true).OnComplete([&] { ++done; });
  // A second group on the same object, faded without SetUpdate(true), serves as the control: it
  // must stay at 1 while the time scale is 0.
  Tween onGameTime = canvasObject_->AddComponent<CanvasGroup>()->DoFade(0, 0.25f);
  // At 60 frames a second the 0.25 s fade takes 15 frames: 8 leave it partway, and 10 more take it
  // past the end.
  Frame(8);
  EXPECT_GT(g->alpha, 0);
  EXPECT_LT(g->alpha, 1);
  Frame(10);
  EXPECT_FLOAT_EQ(g->alpha, 0);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(canvasObject_->GetComponents<CanvasGroup>()[1]->alpha, 1)
      << "game time stands still";

  // Nested groups multiply alpha.
  g->alpha = 0.5f;
  canvasObject_->GetComponents<CanvasGroup>()[1]->alpha = 1;
  Object* child = Element("Child", {0, 0}, {10, 10});
  // With the canvas object's second group at 1, the result is 0.5 * 0.5 = 0.25.
  child->AddComponent<CanvasGroup>()->alpha = 0.5f;
  EXPECT_FLOAT_EQ(GroupStateOf(*child).alpha, 0.25f);
}

}  // namespace
}  // namespace ui_test
