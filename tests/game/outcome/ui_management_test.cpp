/*
 * Runs racers, the in-level UI and a level manager in one simulated world and checks how a level
 * starts, ends and hands over to another scene. The start button switches the racers on; a finish
 * routine then waits out a latency, and the racer's state when the wait ends decides whether a
 * result is logged and the end panel opens. Tests on the hand-built road read that panel and the
 * level log, while tests on the game's own scenes read the active scene and its objects. Time
 * passes in frames, so several checks sit just before or just after a latency ends.
 */
#include "game/outcome/ui_management.h"

#include <gtest/gtest.h>

#include "framework/level/pav_boot.h"
#include "framework/level/pav_level_info_manager.h"
#include "framework/level/pav_level_manager.h"
#include "game/opponents/player_movement_artificial_input.h"
#include "game/outcome/gameplay_ui.h"
#include "game/outcome/level_end_view.h"
#include "game/outcome/level_log.h"
#include "game/outcome/level_manager.h"
#include "game/outcome/scene_loader.h"
#include "outcome_fixture.h"
#include "param_names.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace outcome_test {
namespace {
using tulvane::hypercasual::PavLevelManager;

// A racer, an opponent and the in-level UI on the fixture's road, set up as
// a level scene is: every racer switched off until the start button. The
// level manager stands in for the boot scene's (its start, which loads a
// level, is not run).
class LevelUi : public OutcomeFixture {
 protected:
  // The base fixture goes first because the road and the racers are made in the world it prepares.
  // The opponent stands one unit aside and six ahead, clear of the racer's path.
  void SetUp() override {
    OutcomeFixture::SetUp();
    Road(-5, 60);
    racer = Racer();
    opponent = Racer("templates/opponent.json", {1, 0, 6});
    // No navigation mesh here: the opponent walks straight, without its
    // driver, which the start button would otherwise switch on.
    w.Destroy(opponent->GetComponent<PlayerMovementArtificialInput>());
    for (Object* r : {racer, opponent}) SwitchOff(r);
    Object* uiObject = w.CreateObject("UI");
    startUI = w.CreateObject("StartUI");
    ui = uiObject->AddComponent<UIManagement>();
    ui->startUI = startUI;
    Object* levelsObject = w.CreateObject("Levels");
    panel = w.CreateObject("Panel", &levelsObject->Tf());
    // The panel starts hidden, so a test that finds it active knows the level manager has reported
    // a result. The manager is disabled before the first frame to keep its start from running.
    panel->SetActive(false);
    levels = levelsObject->AddComponent<PavLevelManager>();
    levels->SetEnabled(false);
    levels->levelEndCanvas = panel;
    // One frame passes with the racers already off, so a test begins with a world that has ticked.
    Frame();
  }

  // Leaves a racer as the start button expects to find it. The joystick input is optional, since
  // an opponent may have none, and the animator is looked up on the object that holds the
  // animation controller.
  static void SwitchOff(Object* r) {
    Pc(r).SetEnabled(false);
    r->GetComponent<PlayerMovementController>()->SetEnabled(false);
    if (auto* input = r->GetComponent<PlayerMovementJoystickInput>()) input->SetEnabled(false);
    r->GetComponentInChildren<PlayerCharacterAnimationController>()
        ->Obj()
        .GetComponent<Animator>()
        ->SetEnabled(false);
  }
  // Mirrors SwitchOff part by part. A racer without a joystick input still counts as on, so one
  // check serves both kinds of racer.
  static bool AllOn(Object* r) {
    bool on = Pc(r).Enabled() && r->GetComponent<PlayerMovementController>()->Enabled() &&
              r->GetComponentInChildren<PlayerCharacterAnimationController>()
                  ->Obj()
                  .GetComponent<Animator>()
                  ->Enabled();
    if (auto* input = r->GetComponent<PlayerMovementJoystickInput>()) on = on && input->Enabled();
    return on;
  }
  // Results reported so far in this world. Check the size with an ASSERT before reading an entry,
  // since the list is empty until a level ends.
  const std::vector<PlayedLevel>& Played() { return LevelLog::Of(w).Levels(); }

  Object* racer = nullptr;
  Object* opponent = nullptr;
  Object* startUI = nullptr;
  Object* panel = nullptr;
  UIManagement* ui = nullptr;
  PavLevelManager* levels = nullptr;
};

// A second of frames shows that nothing moves while switched off. AllOn is then read with no frame
// after StartButton, so the switching must happen inside that call and not be spread over later
// updates.
TEST_F(LevelUi, NothingMovesUntilStartThenEveryRacerStartsInTheSameFrame) {
  Vec3 at = racer->Tf().Position();
  Run(1);
  EXPECT_NEAR(racer->Tf().Position().z, at.z, 1e-3);
  ui->StartButton();
  EXPECT_TRUE(AllOn(racer));
  EXPECT_TRUE(AllOn(opponent));
  EXPECT_FALSE(startUI->ActiveSelf());
  EXPECT_TRUE(ui->IsStarted());
  Run(0.5);
  EXPECT_GT(racer->Tf().Position().z, at.z + 1);
}

// The state changes to Fail only 2.5 s into the wait, so a Fail in the log proves that it is read
// at the end and not when the routine was opened. The checks fall at 2.9 s and 3.1 s, on either
// side of the 3 s latency.
TEST_F(LevelUi, TheFinishRoutineReportsAfterItsLatencyWithTheStateAtTheEndOfTheWait) {
  ui->StartButton();
  Run(0.2);
  ui->OpenFinishScreen();  // 3 s; the racer is still walking
  Run(2.5);
  Sf(racer).SetState(GameState::Fail);
  Run(0.4);
  EXPECT_FALSE(panel->ActiveSelf()) << "not before the latency is over";
  Run(0.2);
  EXPECT_TRUE(panel->ActiveSelf());
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_FALSE(Played()[0].won);
  EXPECT_EQ(Played()[0].state, GameState::Fail);
}

// The wait of 0.5 s is well over after one second, but the racer is still walking. Without a
// result state the routine must leave the panel, the log and the manager's reported flag
// untouched, so that a later report can still count.
TEST_F(LevelUi, AStateThatIsNoResultWhenTheWaitEndsReportsNothing) {
  ui->StartButton();
  ui->OpenFinishScreen(0.5f);
  Run(1);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(Played().empty());
  EXPECT_FALSE(levels->HasReportedResult());
}

// The waits end at 0.2 s and 3 s, and 3.5 s of frames covers both. The second must find the level
// already reported, or the log would hold two entries for one level.
TEST_F(LevelUi, TwoReportsOfOneLevelGiveOneResult) {
  // The fall handling's short wait and a fail zone's long one both end.
  ui->StartButton();
  Sf(racer).SetState(GameState::Fail);
  ui->OpenFinishScreen(0.2f);
  ui->OpenFinishScreen();
  Run(3.5);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(Played().size(), 1u);
}

// Off the side of a course past the water zones' width: nothing catches
// the racer, yet the level ends as a fall once it is far below the road.
struct FallPast {
  // Used as the test's name suffix, so it has to be unique in the list and made of letters, digits
  // or underscores.
  const char* name;
  // State the racer is given just before it is moved to the depth.
  GameState before;
  // Height in world units at which the racer is held; the road's top is at zero, so lower values
  // are deeper.
  float depth;
  // Whether a result is expected at that depth.
  bool ends;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const FallPast& p, std::ostream* os) {
  *os << p.name;
}

class PastTheWater : public LevelUi, public ::testing::WithParamInterface<FallPast> {};

// The racer is put at x = 40, far to the side of a water zone centred on x = 0, so an ending here
// cannot come from the zone. The depth check in the UI has to notice the fall.
TEST_P(PastTheWater, AFallBeyondEveryZoneEndsTheLevelOnceFarBelowTheRoad) {
  const FallPast& p = GetParam();
  Volume<FailColliders>("Water", {0, -3, 30}, {10, 2, 10});
  Frame();
  ui->StartButton();
  Run(0.1);
  Sf(racer).SetState(p.before);
  auto* body = racer->GetComponent<RigidBody>();
  body->SetUseGravity(false);  // held at the depth, as if still falling past it
  racer->Tf().SetPosition({40, p.depth, 30});
  // Half a second more than the latency, also for the case that must not end, so that a late
  // report would still be caught.
  Run(ui->showUpLatency + 0.5f);
  EXPECT_EQ(panel->ActiveSelf(), p.ends);
  ASSERT_EQ(Played().size(), p.ends ? 1u : 0u);
  if (p.ends) {
    EXPECT_FALSE(Played()[0].won);
    EXPECT_EQ(Played()[0].state, GameState::Fail);
  }
  EXPECT_EQ(w.ErrorCount(), 0);
}

// The depths bracket the limit: one unit under kLostBelow ends the level, five units over it does
// not, even in the Fail state. Idle and Jump show that a fall needs no earlier failure and is
// logged as Fail.
INSTANTIATE_TEST_SUITE_P(
    Falls, PastTheWater,
    ::testing::Values(
        FallPast{"FailedFarBelow", GameState::Fail, UIManagement::kLostBelow - 1, true},
        FallPast{"StillIdleFarBelow", GameState::Idle, UIManagement::kLostBelow - 1, true},
        FallPast{"JumpingFarBelow", GameState::Jump, UIManagement::kLostBelow - 5, true},
        FallPast{"FailedNotYetFarDown", GameState::Fail, UIManagement::kLostBelow + 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The user's racer drops into the water in the state it had.
struct WaterEntry {
  const char* name;
  GameState before;
  // Checked three times: one frame after the racer enters the water, again after the latency, and
  // in the log.
  GameState after;  // its state, and the level's result
  bool won;
  friend void PrintTo(const WaterEntry& c, std::ostream* os) { *os << c.name; }
};

class IntoTheWater : public LevelUi, public ::testing::WithParamInterface<WaterEntry> {};

// The zone's link to this UI is asserted first, so a broken link fails there and not later as a
// panel that never opens. The racer is placed under the road, whose underside is at y = -1, inside
// the water around y = -3.
TEST_P(IntoTheWater, EveryFallEndsTheLevelWithinTheLatencyAndAResultStands) {
  const WaterEntry& p = GetParam();
  auto* zone = Volume<FailColliders>("Water", {0, -3, 30}, {40, 2, 10});
  Frame();
  ASSERT_EQ(zone->uiManagement.Get(), ui);
  ui->StartButton();
  Run(0.1);
  Sf(racer).SetState(p.before);
  // Makes sure the starting state was accepted; otherwise the case would pass or fail for a state
  // it does not name.
  ASSERT_EQ(Sf(racer).State(), p.before);
  racer->Tf().SetPosition({0, -2.5f, 30});  // in the water
  Frame();
  EXPECT_EQ(Sf(racer).State(), p.after) << "at once";
  // The extra 0.1 s is six frames, enough for the routine to finish after its wait.
  Run(ui->showUpLatency + 0.1);
  EXPECT_EQ(Sf(racer).State(), p.after);
  EXPECT_TRUE(panel->ActiveSelf()) << "the level ended within the latency";
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].state, p.after);
  EXPECT_EQ(Played()[0].won, p.won);
}

// Idle, Jump and Hit turn into Fail, while Fail, Lost and Success stay as they are: a racer that
// has already won keeps the win when it drops into the water. The empty first argument leaves the
// suite without a prefix.
INSTANTIATE_TEST_SUITE_P(
    , IntoTheWater,
    ::testing::Values(WaterEntry{"Idle", GameState::Idle, GameState::Fail, false},
                      WaterEntry{"Jump", GameState::Jump, GameState::Fail, false},
                      WaterEntry{"Hit", GameState::Hit, GameState::Fail, false},
                      WaterEntry{"Fail", GameState::Fail, GameState::Fail, false},
                      WaterEntry{"Lost", GameState::Lost, GameState::Lost, false},
                      WaterEntry{"Success", GameState::Success, GameState::Success, true}),
    test_names::ByName());

// The 0.2 s is the time in which the next level does load after a win elsewhere in these tests, so
// an unchanged scene here means that no load was asked for.
TEST_F(LevelUi, NextLevelAfterALossDoesNothing) {
  ui->StartButton();
  Sf(racer).SetState(GameState::Lost);
  Scene* before = w.ActiveScene();
  ui->NextLevel();
  Run(0.2);
  EXPECT_EQ(w.ActiveScene(), before);
}

TEST_F(LevelUi, TheStartTapIsNoThrowAndOtherButtonsKeepTheirTaps) {
  // A full-screen start button on a canvas under another canvas's button.
  Object* startCanvas = w.CreateObject("Start Canvas");
  startCanvas->AddComponent<Canvas>()->sortingOrder = -10;
  // The start screen moves under its own canvas, whose order of -10 puts it behind the other one.
  // Stretched over the screen, it would take any tap that the button in front does not.
  startUI->Tf().SetParent(&startCanvas->Tf(), false);
  startUI->AddComponent<RectTransform>()->Stretch();
  auto* start = startUI->AddComponent<Button>();
  start->onClick.AddListener([this] { ui->StartButton(); });
  Object* otherCanvas = w.CreateObject("Other Canvas");
  otherCanvas->AddComponent<Canvas>();
  Object* otherObject = w.CreateObject("Other", &otherCanvas->Tf());
  auto* otherRect = otherObject->AddComponent<RectTransform>();
  otherRect->anchorMin = otherRect->anchorMax = {0.5f, 0.9f};
  auto* other = otherObject->AddComponent<Button>();
  int otherClicks = 0;
  other->onClick.AddListener([&] { ++otherClicks; });
  Frame();

  // Press and lift go into separate frames so that the input sees each of them as its own change.
  auto tap = [&](Vec2 at) {
    Input::Raw().PointerDown(at);
    Frame();
    Input::Raw().PointerUp(at);
    Frame();
  };
  tap(otherRect->GetScreenRect().Center());
  EXPECT_EQ(otherClicks, 1);
  EXPECT_FALSE(ui->IsStarted()) << "the start screen let the other button have its tap";

  // A point away from the other button, which is anchored at 0.9 of the height, so only the start
  // button is hit.
  tap({500, 300});
  EXPECT_TRUE(ui->IsStarted());
  EXPECT_EQ(Pc(racer).Throws(), 0) << "lifting the finger that pressed start throws nothing";
  // The racer is switched on by this same tap, so its controller must ignore the lift that belongs
  // to it. The next press and lift, at the same point, must be seen.
  EXPECT_FALSE(racer->GetComponent<PlayerMovementController>()->IsMouseUp());
  Input::Raw().PointerDown({500, 300});
  Frame();
  Input::Raw().PointerUp({500, 300});
  Frame();
  EXPECT_TRUE(racer->GetComponent<PlayerMovementController>()->IsMouseUp())
      << "a later lift does count";
}

// The label shows FakeLevelIndex plus one: 4 gives "Level 5" and 6 gives "Level 7".
// CurrentLevelIndex is 1 in the record, so using it by mistake would show "Level 2".
TEST_F(LevelUi, LevelNumberShowsTheAdvancesPlusOne) {
  Object* label = w.CreateObject("Label");
  auto* text = label->AddComponent<Text>();
  label->AddComponent<LevelNumberText>();
  EXPECT_EQ(text->GetText(), "Level 1") << "no record: the first level";
  // The record is read after the label was made, before its first frame.
  auto* info = w.CreateObject("Info")->AddComponent<tulvane::hypercasual::PavLevelInfoManager>();
  // The record has to be written before Construct, which reads it.
  Prefs::UseMemory();
  Prefs::SetString("LevelInfo", R"({"CurrentLevelIndex":1,"FakeLevelIndex":4})");
  info->Construct();
  Frame();
  EXPECT_EQ(text->GetText(), "Level 5");
  info->LevelInfo()->FakeLevelIndex = 6;
  // No frame follows, so the text must be refreshed by the enabling itself.
  label->SetActive(false);
  label->SetActive(true);
  EXPECT_EQ(text->GetText(), "Level 7") << "read again each time it is shown";
  Prefs::UseMemory();
}

// The plain object gets the road material first, so that a wrong repaint with stone would show.
TEST_F(LevelUi, GroundTakesTheLevelsMaterialAndUntaggedObjectsNever) {
  Object* ground = w.CreateObject("Ground");
  ground->SetTag("Ground");
  auto* groundRenderer = ground->AddComponent<MeshRenderer>();
  Object* plain = w.CreateObject("Plain");
  auto* plainRenderer = plain->AddComponent<MeshRenderer>();
  auto road = AssetDatabase::Load<Material>("materials/road.json");
  plainRenderer->SetSharedMaterial(road);
  auto settings = std::make_shared<LevelSettings>();
  settings->groundMaterial = AssetDatabase::Load<Material>("materials/stone.json");
  // As a scene load makes it: the fields are set before its creation step.
  w.BeginBatch();
  auto* manager = w.CreateObject("Level")->AddComponent<LevelManager>();
  manager->settings = settings;
  w.EndBatch();
  EXPECT_EQ(groundRenderer->SharedMaterial(), settings->GroundMaterial());
  EXPECT_EQ(plainRenderer->SharedMaterial(), road);
  // Even when "Untagged" is asked for by name, the call must change nothing.
  manager->ChangeMaterialOffAllChilds(settings->GroundMaterial(), "Untagged");
  EXPECT_EQ(plainRenderer->SharedMaterial(), road) << "untagged objects are never repainted";
}

// The level scenes of the game's build, loaded as the game does.
class LevelScenes : public racer_test::RacerFixture {
 protected:
  // The load takes effect during the frame, so the active scene is read after it.
  Scene* Load(const char* name) {
    SceneManager::LoadScene(name);
    Frame();
    return w.ActiveScene();
  }
  // Looked up on each call, as a load replaces the level's objects; do not keep the pointer across
  // one.
  UIManagement* Ui() { return w.FindObjectOfType<UIManagement>(); }
  Object* Player() { return w.FindWithTag("Player"); }
};

TEST_F(LevelScenes, ReplayReloadsTheSameBuildIndexAfterAWinOrALoss) {
  for (GameState result : {GameState::Lost, GameState::Fail}) {
    Scene* first = Load("Level0");
    int index = first->BuildIndex();
    // Index and handle are copied before the replay because the scene they come from is replaced.
    // Afterwards the index must match and the handle must differ, which tells a reload from a
    // scene left in place.
    Handle was = first->GetHandle();
    Ui()->StartButton();
    Sf(Player()).SetState(result);
    Ui()->ReplayGame();
    Run(0.2);
    ASSERT_NE(w.ActiveScene(), nullptr);
    EXPECT_EQ(w.ActiveScene()->BuildIndex(), index);
    EXPECT_NE(w.ActiveScene()->GetHandle(), was) << "a fresh scene";
    EXPECT_EQ(SceneLoader::Instance()->currentSceneName, index);
  }
}

// The pairs run in one world, one after another. Level7 leads back to Level0, so winning never
// runs out of levels.
TEST_F(LevelScenes, NextLevelAfterAWinLoadsTheNextAndTheLastWraps) {
  const char* order[][2] = {{"Level0", "Level1"}, {"Level2", "Level3"}, {"Level7", "Level0"}};
  for (auto& [from, to] : order) {
    Load(from);
    Ui()->StartButton();
    Sf(Player()).SetState(GameState::Success);
    Ui()->NextLevel();
    Run(0.2);
    EXPECT_EQ(w.ActiveScene()->Name(), to) << "from " << from;
  }
}

TEST_F(LevelScenes, ALevelIsFramedForPlay) {
  Load("Level0");
  Object* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(Pc(player).Enabled()) << "racers wait for the start button";
  EXPECT_FALSE(player->GetComponent<PlayerMovementJoystickInput>()->Enabled());
  for (Object* o : w.FindObjectsWithTag("Opponent")) EXPECT_FALSE(Pc(o).Enabled());
  auto* name = w.FindObjectOfType<GameplayUI>();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->levelText->GetText(), "Level0") << "the scene's own name";
  // The text is blanked first, so finding the name again proves that enabling wrote it.
  name->levelText->SetText("");
  name->Obj().SetActive(false);
  name->Obj().SetActive(true);
  EXPECT_EQ(name->levelText->GetText(), "Level0") << "set again when re-enabled";
  auto* ground = w.Find("Road 1")->GetComponent<MeshRenderer>();
  EXPECT_EQ(ground->SharedMaterial(),
            w.FindObjectOfType<LevelManager>()->settings->GroundMaterial());
  auto* start = Ui()->startUI->GetComponent<Canvas>();
  EXPECT_EQ(start, nullptr) << "the start screen is a panel inside its canvas";
}

// A level started beside the boot scene is enabled while the boot scene is
// still the active one; its label shows the level all the same.
TEST_F(LevelScenes, TheLabelShowsTheLevelStartedThroughTheBootScene) {
  // The levels follow each other in the same world, so the later rounds start with an earlier
  // level still loaded.
  for (const char* level : {"Level0", "Level3", "Level7"}) {
    tulvane::hypercasual::PavLoadStartScene(SceneManager::BuildIndexByName(level));
    Frame();
    ASSERT_NE(w.ActiveScene(), nullptr);
    ASSERT_EQ(w.ActiveScene()->Name(), level);
    auto* name = w.FindObjectOfType<GameplayUI>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->levelText->GetText(), level) << "not the boot scene's name";
  }
  EXPECT_EQ(w.ErrorCount(), 0);
}

struct NextCase {
  const char* from;
  const char* to;
  friend void PrintTo(const NextCase& c, std::ostream* os) { *os << c.from << " -> " << c.to; }
};

class NextScene : public ::testing::TestWithParam<NextCase> {};

// Goes from name to build index, to the next index and back to a name, so the cases do not depend
// on the numbers themselves.
TEST_P(NextScene, FollowsTheBuildAndStartsTheLevelsOverAfterTheLast) {
  World w;  // holds the build list
  int from = SceneManager::BuildIndexByName(GetParam().from);
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(SceneLoader::NextBuildIndex(from)),
            GetParam().to);
}

// Level7 returns to Level0 although demo scenes follow in the build, and the last demo also goes
// to Level0, not to Boot.
INSTANTIATE_TEST_SUITE_P(
    Build, NextScene,
    ::testing::Values(NextCase{"Boot", "Level0"}, NextCase{"Level0", "Level1"},
                      NextCase{"Level1", "Level2"}, NextCase{"Level2", "Level3"},
                      NextCase{"Level7", "Level0"}, NextCase{"CameraFollowDemo", "GridPathDemo"},
                      NextCase{"GridPathDemo", "Level0"}),  // the last of the build
    [](const auto& info) { return std::string(info.param.from); });

}  // namespace
}  // namespace outcome_test
