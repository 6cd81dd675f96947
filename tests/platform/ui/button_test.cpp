/*
 * Drives buttons end to end, from raw pointer state through the UI system to onClick. The first
 * fixture loads a menu from JSON and replays scripted input frame by frame, so actions bound by
 * name in a scene are exercised. The second builds buttons in code and taps them to see how
 * interactable flags, canvas groups and overlapping elements decide who gets the click. In both,
 * pointer input is fed before the frame that should react to it.
 */
#include <gtest/gtest.h>

#include "platform/core/type_builder.h"
#include "platform/input/input_script.h"
#include "platform/scene/scene_fixture.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_fixture.h"

namespace ui_test {
namespace {
using namespace plat;

class StartMenu : public Component {
  PLAT_COMPONENT(StartMenu, Component)
 public:
  int starts = 0;
  bool pointerWasOverUi = false;
  static void Declare(TypeBuilder<StartMenu>& t) {
    // The scene's onClick entries refer to the method by this string, so it must match the name in
    // kScene.
    t.Method("StartButton", &StartMenu::StartButton);
  }
  void StartButton() { ++starts; }
  void Update() override {
    // Written only on frames with a pointer press, so the value holds until the next press and can
    // be read after the tick.
    if (Input::PointerDown()) pointerWasOverUi = UiSystem::IsPointerOverUi();
  }
};
PLAT_REGISTER(StartMenu);

// The button carries two bindings to the same method, one naming object and component type, the
// other just the object. One click therefore adds 2 to starts.
const char* kScene = R"({"scene": "Menu", "objects": [
  {"name": "Logic", "components": [{"type": "StartMenu"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Start", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 80], "anchoredPosition": [0, -100]}},
      {"type": "Image", "fields": {"color": [0.2, 0.6, 0.2, 1]}},
      {"type": "Button", "fields": {"onClick": [{"target": {"component": "Logic", "type": "StartMenu"}, "method": "StartButton"},
                                                {"target": {"object": "Logic"}, "method": "StartButton"}]}}]}]}]})";

class SceneButtons : public scene_test::AssetsDir {};

TEST_F(SceneButtons, ButtonBoundByNameInASceneFileIsClickedByScriptedInput) {
  Write("scenes/menu.json", kScene);
  SceneManager::LoadSceneFile("scenes/menu.json");
  auto* menu = w.FindObjectOfType<StartMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(w.GetSystem<UiSystem>(), nullptr) << "a canvas brings the UI system";

  // 540x960 is the reference: the button spans x 170..370, y 340..420.
  InputScript script =
      InputScript::FromJson(Json::parse(R"({"screen": {"width": 540, "height": 960}, "events": [
    {"frame": 2, "type": "down", "x": 270, "y": 380}, {"frame": 3, "type": "up", "x": 275, "y": 382},
    {"frame": 5, "type": "down", "x": 20, "y": 20}, {"frame": 6, "type": "up", "x": 20, "y": 20},
    {"frame": 8, "type": "down", "x": 270, "y": 380}, {"frame": 9, "type": "up", "x": 20, "y": 20}]})"));
  InputPlayer player(script);
  for (std::uint64_t f = 1; f <= 10; ++f) {
    // Events for frame f must reach the raw input before BeginFrame and Tick, or the checks below
    // would look one frame too early.
    player.Feed(f, Input::Raw());
    Input::BeginFrame(1.0f / 60);
    w.Tick(1.0 / 60);
    if (f == 2) {
      EXPECT_TRUE(menu->pointerWasOverUi);
    }
    if (f == 5) {
      EXPECT_FALSE(menu->pointerWasOverUi);
    }
    if (f == 3) {
      EXPECT_EQ(menu->starts, 2) << "both bound actions ran on release";
    }
  }
  // The third press starts on the button at (270, 380) but is released at (20, 20), so the count
  // stays at 2.
  EXPECT_EQ(menu->starts, 2) << "a press outside, or a release off the button, is no click";
}

TEST_F(SceneButtons, ActionNamingAMethodNoComponentHasIsAContentError) {
  std::string bad = kScene;
  bad.replace(bad.find("\"method\": \"StartButton\"}]"), 24, "\"method\": \"Nope\"}]");
  Write("scenes/menu.json", bad);
  EXPECT_THROW(SceneManager::LoadSceneFile("scenes/menu.json"), ContentError);
}

class Buttons : public UiWorld {};

TEST_F(Buttons, NonInteractableButtonAndGroupsStopClicks) {
  int clicks = 0;
  Button* b = MakeButton("B", {0, 0}, {200, 100}, clicks);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1);

  b->interactable = false;
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 0 + 1) << "a non-interactable button ignores the click";

  b->interactable = true;
  // The group sits on the canvas object, the button's parent, so its flag has to reach down to the
  // button.
  auto* group = canvasObject_->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1) << "a non-interactable group above it";
  group->interactable = true;
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, TopMostElementTakesTheClickUnlessItsGroupLetsRaysThrough) {
  int below = 0, above = 0;
  MakeButton("Below", {0, 0}, {200, 100}, below);
  // Created after the button under the same canvas, and at 400x400 it covers the whole 200x100
  // button.
  Object* cover = Element("Cover", {0, 0}, {400, 400});
  cover->AddComponent<Image>();
  Tap(At({0, 0}));
  EXPECT_EQ(below, 0) << "a ray-blocking panel on top hides the button";
  EXPECT_TRUE(Ui().PointerOverUi());

  auto* g = cover->AddComponent<CanvasGroup>();
  g->blocksRaycasts = false;
  Tap(At({0, 0}));
  EXPECT_EQ(below, 1) << "a group that does not block rays lets the click through";

  g->blocksRaycasts = true;
  // This button is a child of the cover and wins over it, while the cover blocks rays again, so
  // below stays at 1.
  MakeButton("Above", {0, 0}, {100, 50}, above, cover);
  Tap(At({0, 0}));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(Buttons, RemoveAllListenersKeepsSceneBoundActionsAndRawInputIsUntouched) {
  int clicks = 0;
  Button* b = MakeButton("B", {0, 0}, {200, 100}, clicks);
  // The counter that MakeButton adds is a listener too, so it goes as well and clicks stays 0
  // after Invoke.
  b->onClick.RemoveAllListeners();
  EXPECT_EQ(b->onClick.ListenerCount(), 0u);
  int later = 0;
  b->onClick.AddListener([&] { ++later; });
  b->onClick.Invoke();
  EXPECT_EQ(later, 1);
  EXPECT_EQ(clicks, 0);

  Input::Raw().PointerDown(At({0, 0}));
  Frame();
  EXPECT_TRUE(Input::PointerDown()) << "the UI never consumes the pointer";
  EXPECT_TRUE(Ui().PointerOverUi());
}

}  // namespace
}  // namespace ui_test
