/*
 * Plays the steering lesson against the first level's real UI data, cut down to the objects it
 * needs and written to a temporary scene file. Each Run is one session of the game with its own
 * world, while the preference store on disk carries over between them, which is how a second
 * session knows that the lesson was shown. Taps go in as raw pointer events at the screen
 * positions of the real buttons. The checks follow the lesson, the start screen and the started
 * flag together.
 */
#include "game/outcome/steer_lesson.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/prefs/kel_prefs.h"
#include "game/outcome/ui_management.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"
#include "platform/ui/rect_transform.h"

namespace outcome_test {
namespace {
using namespace plat;
using namespace tulvane::brindle;
using nlohmann::json;

// The first level's UI as the level file has it (the start screen, the UI
// object's start logic and the lesson), beside a stand-in for the racer.
class SteerLessonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("BRINDLE_ASSETS");
    std::ifstream in(std::string(assets ? assets : "assets") + "/scenes/level0.json");
    json level = json::parse(in);
    json objects = {{{"name", "Racer"}, {"tag", "Player"}}};
    for (const json& o : level["objects"]) {
      std::string name = o.value("name", "");
      if (name == "Start Canvas" || name == "Tutorial Canvas") objects.push_back(o);
      if (name == "UI")
        objects.push_back(
            {{"name", "UI"}, {"components", {o["components"][0]}}});  // UIManagement only
    }
    ASSERT_EQ(objects.size(), 4u) << "the level lost its lesson or start screen";
    // The process id keeps test processes that run side by side from sharing a scene file or a
    // store.
    file_ = std::filesystem::temp_directory_path() /
            ("brindle-lesson-" + std::to_string(::getpid()) + ".json");
    db_ = std::filesystem::temp_directory_path() /
          ("brindle-lesson-" + std::to_string(::getpid()) + ".db");
    // A store left by an earlier process with the same id could already hold the shown flag and
    // hide the lesson.
    std::filesystem::remove(db_);
    std::ofstream(file_) << json{{"objects", objects}}.dump();
  }
  void TearDown() override {
    std::filesystem::remove(file_);
    std::filesystem::remove(db_);
  }

  // The two pointers refer to components inside w and are good only as long as it lives. Start
  // fills them in.
  struct Run {
    World w;
    SteerLesson* lesson = nullptr;
    UIManagement* ui = nullptr;
  };
  // Each run opens the same store file, as the game does from run to run.
  void Start(Run& r) {
    // The store is opened and the screen sized before the scene loads, so the lesson finds its
    // flag and the layout its size when they start.
    Prefs::Open(db_.string());
    Screen::SetSize(540, 960);
    SceneManager::LoadSceneFile(file_.string());
    r.lesson = r.w.FindObjectOfType<SteerLesson>();
    r.ui = r.w.FindObjectOfType<UIManagement>();
    ASSERT_NE(r.lesson, nullptr);
    // Start logic runs with the first frame, so the tests can look at the result as soon as this
    // returns.
    Frame(r);
  }
  static void Frame(Run& r) {
    Input::BeginFrame(1.0f / 60);
    r.w.Tick(1.0 / 60);
  }
  static void Tap(Run& r, Vec2 at) {
    // Press and release get a frame each, so the UI sees both as separate events.
    Input::Raw().PointerDown(at);
    Frame(r);
    Input::Raw().PointerUp(at);
    Frame(r);
  }
  // The position is taken from the button's present screen rectangle, so it holds for whatever
  // size the layout gives it.
  static Vec2 Ok(Run& r) {
    return r.lesson->tutorial->btnOk->GetComponent<RectTransform>()->GetScreenRect().Center();
  }

  std::filesystem::path file_, db_;
};

TEST_F(SteerLessonTest, ShowsOnceBeforeTheStartTapAndItsTapsDoNotStartTheRace) {
  {
    Run r;
    Start(r);
    EXPECT_TRUE(r.lesson->IsShowing());
    EXPECT_FALSE(r.ui->startUI->ActiveInHierarchy()) << "the start screen shows under the lesson";
    auto* tutorial = r.lesson->tutorial.Get();
    // The first OK leads to the step with index 0, the one that asks for the drag.
    Tap(r, Ok(r));
    ASSERT_EQ(tutorial->Index(), 0);
    EXPECT_EQ(tutorial->txtInfo->text, "Drag to steer");
    EXPECT_TRUE(tutorial->indicator->Obj().ActiveInHierarchy()) << "no hand";
    RectTransform* road = tutorial->AwaitedTarget();
    ASSERT_NE(road, nullptr);
    // The hand sits over the road it asks the user to drag on.
    EXPECT_TRUE(road->ContainsScreenPoint(tutorial->indicator->GetScreenRect().Center()));
    // A tap on the road must not end the lesson; the OK after it does.
    Tap(r, road->GetScreenRect().Center());
    EXPECT_TRUE(r.lesson->IsShowing());
    Tap(r, Ok(r));
    EXPECT_FALSE(r.lesson->IsShowing());
    EXPECT_TRUE(r.ui->startUI->ActiveInHierarchy());
    // The lesson's last tap is the risky one, since the start screen comes up in the same place
    // right after it.
    EXPECT_FALSE(r.ui->IsStarted()) << "a lesson tap started the race";
    EXPECT_TRUE(tulvane::data::KelPrefs::GetBool(SteerLesson::kShownKey, false));
    EXPECT_EQ(r.w.ErrorCount(), 0);
  }
  {
    // The first session's world is gone by the end of its block, so only the store file can tell
    // this one that the lesson was shown.
    Run again;
    Start(again);
    EXPECT_FALSE(again.lesson->IsShowing()) << "shown a second time";
    EXPECT_TRUE(again.ui->startUI->ActiveInHierarchy());
    EXPECT_EQ(again.w.ErrorCount(), 0);
  }
}

TEST_F(SteerLessonTest, SkippingAlsoCountsAsShown) {
  Run r;
  Start(r);
  // The quit button leaves the lesson at once, and the flag must be stored just as after finishing
  // it.
  Tap(r, r.lesson->tutorial->btnQuit->GetComponent<RectTransform>()->GetScreenRect().Center());
  EXPECT_FALSE(r.lesson->IsShowing());
  EXPECT_TRUE(r.ui->startUI->ActiveInHierarchy());
  EXPECT_FALSE(r.ui->IsStarted());
  EXPECT_TRUE(tulvane::data::KelPrefs::GetBool(SteerLesson::kShownKey, false));
  EXPECT_EQ(r.w.ErrorCount(), 0);
}

}  // namespace
}  // namespace outcome_test
