/*
 * Drives the tutorial controller through a scene built as JSON, using pointer presses at real
 * screen positions. Load writes the scene with the given step definitions, finds the controller
 * and runs one frame; a tap on OK then starts the steps. From there the tests complete, skip,
 * break or abandon steps and watch the index, the info text, the OK button and whether the panel
 * is still open. Press and release are separate frames, because a step completes on the release
 * while a tap outside closes on the press.
 */
#include "foundation/tutorial/kel_tutorial_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log_capture.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"
#include "platform/ui/canvas.h"

namespace tutorial_test {
namespace {
using namespace plat;
using namespace tulvane::tutorial;
using nlohmann::json;

// Completes its item when told to: a step with its own logic.
class CountingHandler : public KelTutorialItemHandlerBase {
  PLAT_COMPONENT(CountingHandler, KelTutorialItemHandlerBase)
 public:
  int started = 0, completed = 0;

 protected:
  // The two hooks just count, so a test can tell that each was called once.
  void WhenStarted() override { ++started; }
  void WhenCompleted() override { ++completed; }
};

// With a zero sizeDelta the rectangle fills exactly the area between its anchors, which are
// fractions of the parent.
json Rect(json anchorMin, json anchorMax) {
  return {{"type", "RectTransform"},
          {"fields", {{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"sizeDelta", {0, 0}}}}};
}
// A reference to a component in the scene file: the path of its object and the type to look for on
// it.
json Ref(const std::string& path, const std::string& type) {
  return {{"component", path}, {"type", type}};
}

// A panel on a 540 x 960 screen with three targets side by side along the
// bottom (left, middle, right thirds, up to y 0.3), each with an item.
class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() /
            ("brindle-tutorial-" + std::to_string(::getpid()) + ".json");
    // The size equals the canvas reference resolution below, so one canvas unit is one pixel. It
    // is set before Load creates the canvas.
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    EXPECT_EQ(w.ErrorCount(), 0) << "an error was raised in a callback";
    std::filesystem::remove(file_);
  }

  // `steps` are the definitions; the targets are "T0".."T2" under the panel.
  void Load(json steps) {
    const std::string p = "Canvas/Panel";
    json targets = json::array();
    // Target i spans the fractions i/3 to (i+1)/3 of the width: T1 covers x 180 to 360 and y 0 to
    // 288.
    for (int i = 0; i < 3; ++i) {
      json item = {{"type", "KelTutorialItem"},
                   {"fields", {{"text", "step " + std::to_string(i)}}}};
      targets.push_back({{"name", "T" + std::to_string(i)},
                         {"components", {Rect({i / 3.0, 0}, {(i + 1) / 3.0, 0.3}), item}}});
    }
    // These anchors are fractions of Info, not of the panel. The centre comes out near (270, 727),
    // well above the targets, so a tap on OK cannot count as a tap in one of them.
    json button = {Rect({0.4, 0.5}, {0.6, 0.55}), {{"type", "Image"}}, {{"type", "Button"}}};
    // The paths in the references are spelled from the root object down, so renaming or moving an
    // object here means changing them as well.
    json scene = {
        {"objects",
         {{{"name", "Canvas"},
           {"components",
            {{{"type", "Canvas"}, {"fields", {{"referenceResolution", {540, 960}}}}}}},
           {"children",
            {{{"name", "Panel"},
              {"components",
               {Rect({0, 0}, {1, 1}),
                {{"type", "KelTutorialController"},
                 {"fields",
                  {{"tutorialItemDefinitions", steps},
                   {"pnlInfo", Ref(p + "/Info", "RectTransform")},
                   {"btnOk", Ref(p + "/Info/OK", "Button")},
                   {"btnQuit", Ref(p + "/Quit", "Button")},
                   {"txtInfo", Ref(p + "/Info/Text", "Text")},
                   {"indicator", Ref(p + "/Hand", "RectTransform")}}}}}},
              {"children",
               {{{"name", "Info"},
                 {"components", {Rect({0.2, 0.6}, {0.8, 0.9})}},
                 {"children",
                  {{{"name", "OK"}, {"components", button}},
                   {{"name", "Text"},
                    {"components", {Rect({0, 0}, {1, 0.3}), {{"type", "Text"}}}}}}}},
                {{"name", "Quit"},
                 {"components",
                  {Rect({0.8, 0.95}, {1, 1}), {{"type", "Image"}}, {{"type", "Button"}}}}},
                {{"name", "Hand"}, {"components", {Rect({0.5, 0.5}, {0.5, 0.5})}}},
                {{"name", "Point"}, {"components", {Rect({0.5, 0.1}, {0.5, 0.1})}}},
                targets[0],
                targets[1],
                targets[2]}}}}}}}}};
    std::ofstream(file_) << scene.dump();
    SceneManager::LoadSceneFile(file_.string());
    controller = w.FindObjectOfType<KelTutorialController>();
    ASSERT_NE(controller, nullptr);
    // The controller has had its first frame before a test touches it.
    Frame();
  }
  // A definition pointing at target n. The indicator point is the same for each step, since the
  // tests check whether the indicator is shown and not where.
  static json Step(int target, bool autoHandled = true) {
    return {{"target", Ref("Canvas/Panel/T" + std::to_string(target), "RectTransform")},
            {"indicatorPoint", Ref("Canvas/Panel/Point", "RectTransform")},
            {"isAutoHandled", autoHandled}};
  }
  // Looks the item up by its path under the canvas, so the index is that of the target and not of
  // the step.
  KelTutorialItem* Item(int i) {
    return w.FindObjectOfType<Canvas>()
        ->Obj()
        .Tf()
        .Find("Panel/T" + std::to_string(i))
        ->Obj()
        .GetComponent<KelTutorialItem>();
  }

  // Pointer events queued before this call reach the components in the tick that follows.
  void Frame() {
    Input::BeginFrame(1.0f / 60);
    w.Tick(1.0 / 60);
  }
  void Down(Vec2 at) {
    Input::Raw().PointerDown(at);
    Frame();
  }
  void Up(Vec2 at) {
    Input::Raw().PointerUp(at);
    Frame();
  }
  // Takes two frames, one with the press and one with the release.
  void Tap(Vec2 at) {
    Down(at);
    Up(at);
  }
  // Screen points: inside target i, and on the OK button.
  Vec2 In(int i) { return Item(i)->GetComponent<RectTransform>()->GetScreenRect().Center(); }
  // The position is read from the laid-out rectangle, so a change to the anchors above needs no
  // change in the tests.
  Vec2 Ok() const {
    return controller->btnOk->GetComponent<RectTransform>()->GetScreenRect().Center();
  }
  // This is visibility on screen, so it is false as well when the panel around the button is
  // closed.
  bool OkShown() const { return controller->btnOk->Obj().ActiveInHierarchy(); }
  bool Open() const { return controller->Obj().ActiveInHierarchy(); }
  std::string Info() const { return controller->txtInfo->text; }

  std::filesystem::path file_;
  World w;
  KelTutorialController* controller = nullptr;
};

TEST_F(Tutorial, OkStartsTheStepsAndTapsInTheTargetsCompleteThem) {
  Load({Step(0), Step(1), Step(2)});
  controller->SetLastInfoText("done");
  // The index is -1 while the opening text is shown and no step has started.
  EXPECT_EQ(controller->Index(), -1);
  EXPECT_TRUE(OkShown());
  // The first OK starts step 0; from then on the button stays hidden until the last step is done.
  Tap(Ok());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(controller->Index(), i);
    EXPECT_FALSE(OkShown());
    EXPECT_TRUE(Item(i)->IsRunning());
    EXPECT_EQ(Info(), "step " + std::to_string(i));
    EXPECT_TRUE(controller->indicator->Obj().ActiveInHierarchy());
    Down(In(i));
    EXPECT_FALSE(Item(i)->IsCompleted()) << "completed before the finger lifted";
    Up(In(i));
    EXPECT_TRUE(Item(i)->IsCompleted());
  }
  // After the last step the text set by SetLastInfoText replaces the step text, and the panel
  // waits for one more OK.
  EXPECT_EQ(Info(), "done");
  EXPECT_TRUE(OkShown());
  EXPECT_FALSE(controller->indicator->Obj().ActiveInHierarchy());
  EXPECT_TRUE(Open());
  Tap(Ok());
  EXPECT_FALSE(Open());
}

TEST_F(Tutorial, ATapOutsideTheTargetClosesAtOnce) {
  Load({Step(0), Step(1)});
  int closed = 0;
  controller->OnClosed.Add([&] { ++closed; });
  Tap(Ok());
  // Target 2 lies outside target 0, the one step 0 expects. The press alone closes the panel, with
  // no release sent.
  Down(In(2));
  EXPECT_FALSE(Open());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Item(0)->IsCompleted());
  // The button's own flag is checked because its panel is closed, which would make the hierarchy
  // check false in either case.
  EXPECT_TRUE(controller->btnOk->Obj().ActiveSelf()) << "OK comes back for the next opening";
}

TEST_F(Tutorial, AStepNotAutoHandledIgnoresTapsUntilItsItemCompletes) {
  Load({Step(0, false), Step(1)});
  auto* handler = Item(0)->Obj().AddComponent<CountingHandler>();
  Frame();  // the handler subscribes before its first frame
  Tap(Ok());
  EXPECT_EQ(handler->started, 1);
  // One tap outside the target and one inside: the first must not close the panel and the second
  // must not complete the step.
  Tap(In(2));
  Tap(In(0));
  EXPECT_TRUE(Open());
  EXPECT_EQ(controller->Index(), 0);
  // Completing the item from code calls the handler once and moves the controller on, with no tap
  // involved.
  Item(0)->Complete();
  EXPECT_EQ(handler->completed, 1);
  EXPECT_EQ(controller->Index(), 1);
}

TEST_F(Tutorial, DisabledStepsAndItemsAreSkipped) {
  json off = Step(0);
  off["isEnabled"] = false;
  Load({off, Step(1), Step(2)});
  // Step 0 is switched off in its definition and step 1 on its item, so both ways of disabling are
  // met in one start.
  Item(1)->isEnabled = false;
  Tap(Ok());
  // The index counts skipped steps too: the first step to run is the third definition, index 2.
  EXPECT_EQ(controller->Index(), 2);
  EXPECT_TRUE(Item(2)->IsRunning());
}

TEST_F(Tutorial, AnIdentifierTakesPrecedenceOverTheTarget) {
  json byId = Step(0);
  byId["id"] = "Picked";
  Load({byId});
  // The definition still targets T0, but the identifier sits on T2, so the running item shows
  // which of the two won.
  Item(2)->Obj().AddComponent<KelTutorialItemIdentifier>()->id = "Picked";
  Tap(Ok());
  EXPECT_TRUE(Item(2)->IsRunning());
  EXPECT_FALSE(Item(0)->IsRunning());
}

TEST_F(Tutorial, AStepWithoutAnItemEndsTheTutorialWithAnError) {
  // The id matches no identifier in the scene and there is no target to fall back on, so no item
  // can be found for this step.
  json lost = {{"id", "Nowhere"}, {"indicatorPoint", Ref("Canvas/Panel/Point", "RectTransform")}};
  Load({Step(0), lost, Step(1)});
  LogCapture log;
  Tap(Ok());
  // Completing step 0 moves the controller to the lost step, which logs one error with its id and
  // closes the panel.
  Tap(In(0));
  EXPECT_FALSE(Open()) << "stuck on a step that cannot run";
  ASSERT_EQ(log.Messages(LogLevel::kError).size(), 1u);
  EXPECT_NE(log.Messages(LogLevel::kError)[0].find("Nowhere"), std::string::npos);
  // The valid step after the lost one is not tried.
  EXPECT_FALSE(Item(1)->IsRunning());
}

TEST_F(Tutorial, OpeningAgainStartsFromTheFirstStep) {
  Load({Step(0), Step(1)});
  Tap(Ok());
  Tap(In(0));
  EXPECT_EQ(controller->Index(), 1);
  controller->Close();
  // Activating the object again counts as a new opening and puts the index back to -1.
  controller->Obj().SetActive(true);
  EXPECT_EQ(controller->Index(), -1);
  Tap(Ok());
  EXPECT_EQ(controller->Index(), 0);
  // Two openings must leave one listener on the button; with two, a single tap would be handled
  // twice.
  EXPECT_EQ(controller->btnOk->onClick.ListenerCount(), 1u) << "listeners piled up";
}

}  // namespace
}  // namespace tutorial_test
