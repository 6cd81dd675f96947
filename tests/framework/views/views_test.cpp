// The framework's views in a boot scene of their own: the end-of-level view
// with the in-level panel it replaces, the level label and the level
// selection, over the small level build of the level tests.

#include <gtest/gtest.h>

#include <string>

#include "foundation/prefs/kel_prefs.h"
#include "foundation/singletons/message_bus.h"
#include "framework/level/level_fixture.h"
#include "framework/scenario/kel_scenario_events.h"
#include "framework/views/pav_end_game_view.h"
#include "framework/views/pav_fake_level_index_text_view.h"
#include "framework/views/pav_levels_view.h"
#include "param_names.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/text.h"

namespace level_test {
namespace {

// The whole interface hangs under one PavLevelManager object, and fields name other objects by
// their path from that root, so moving or renaming a node means changing each path that runs
// through it. Panel and LevelsCanvas start inactive, and the end view starts with alpha 0 and no
// raycasts, so a test begins with the in-level panel as the one on show.
constexpr const char* kViewsBoot = R"({"objects":[
  {"name":"PavLevelManager","components":[{"type":"PavLevelManager","fields":{
     "levelEndCanvas":{"object":"PavLevelManager/Panel"},
     "nextButton":{"component":"PavLevelManager/Panel/View/Next","type":"Button"},
     "restartButton":{"component":"PavLevelManager/Panel/View/Retry","type":"Button"},
     "endGameView":{"component":"PavLevelManager/Panel/View","type":"PavEndGameView"},
     "levelsCanvas":{"object":"PavLevelManager/LevelsCanvas"},
     "levelsView":{"component":"PavLevelManager/LevelsCanvas/Levels","type":"PavLevelsView"}}}],
   "children":[
    {"name":"InGame","components":[{"type":"Canvas"}],"children":[
      {"name":"Hud","components":[{"type":"RectTransform"},{"type":"CanvasGroup"},{"type":"PavInGameView"}]}]},
    {"name":"Panel","active":false,"components":[{"type":"Canvas"}],"children":[
     {"name":"View","components":[{"type":"RectTransform"},
        {"type":"CanvasGroup","fields":{"alpha":0,"blocksRaycasts":false}},
        {"type":"PavEndGameView","fields":{
          "colorFailed":[1,0,0,1],"colorSucceeded":[0,1,0,1],
          "btnNext":{"component":"PavLevelManager/Panel/View/Next","type":"Button"},
          "btnRestart":{"component":"PavLevelManager/Panel/View/Retry","type":"Button"},
          "imgSucceededResult":{"object":"PavLevelManager/Panel/View/Won"},
          "imgFailedResult":{"object":"PavLevelManager/Panel/View/Lost"},
          "inGameView":{"component":"PavLevelManager/InGame/Hud","type":"PavInGameView"},
          "txtResult":{"component":"PavLevelManager/Panel/View/Result","type":"Text"},
          "txtResultMessage":{"component":"PavLevelManager/Panel/View/Message","type":"Text"}}}],
      "children":[
       {"name":"Next","components":[{"type":"RectTransform"},{"type":"Button"}]},
       {"name":"Retry","components":[{"type":"RectTransform"},{"type":"Button"}]},
       {"name":"Result","components":[{"type":"RectTransform"},{"type":"Text"}]},
       {"name":"Message","components":[{"type":"RectTransform"},{"type":"Text"}]},
       {"name":"Won","active":false},
       {"name":"Lost","active":false}]}]},
    {"name":"LevelsCanvas","active":false,"components":[{"type":"Canvas"}],"children":[
     {"name":"Levels","components":[{"type":"RectTransform"},{"type":"PavLevelsView","fields":{
        "templateLevelView":{"template":"templates/level_button.json"},
        "scrollSnap":{"component":"PavLevelManager/LevelsCanvas/Levels/List","type":"ScrollSnap"}}}],
      "children":[{"name":"List","components":[{"type":"RectTransform"},{"type":"ScrollSnap",
        "fields":{"panelSpacing":160}}]}]}]},
    {"name":"PavLevelInfoManager","components":[{"type":"PavLevelInfoManager"}]},
    {"name":"PavUserInfoManager","components":[{"type":"PavUserInfoManager"}]},
    {"name":"KelAnalyticsService","components":[{"type":"KelAnalyticsService"}]}]}]})";

// Tests drive the game through Levels() and the buttons, then read the outcome from the views, the
// saved record and the name of the active scene.
class ViewsTest : public LevelFixture {
 protected:
  // Menu comes first in the list, so 3 levels build the scenes Menu, Level0, Level1 and Level2.
  // The extra frame after Boot is needed because the tests go on to win, fail or switch a level,
  // which must be loaded by then.
  void BootViews(int levels = 3) {
    std::vector<std::string> names{"Menu"};
    for (int i = 0; i < levels; ++i) names.push_back("Level" + std::to_string(i));
    Build(names, kViewsBoot);
    Boot();
    Frame();  // the level load of the first frame has happened
  }
  // The argument lets the search reach inactive objects. It is needed because the view sits under
  // Panel, which is inactive after the boot.
  PavEndGameView& View() { return *w.FindObjectOfType<PavEndGameView>(true); }
  PavInGameView& InGame() { return *w.FindObjectOfType<PavInGameView>(true); }
  static float Alpha(PavBaseMenuView& v) { return v.CanvasGroup()->alpha; }
  static std::string TextOf(const Ref<Text>& t) { return t->text; }
  // Frames of real time: at time scale 0 game time stands still.
  void RealSeconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(ViewsTest, BaseViewFadesOnRealTimeAtTimeScaleZeroAndRaisesItsEventsAfterTheFade) {
  BootViews();
  PavInGameView& hud = InGame();
  int shown = 0, hidden = 0;
  hud.OnShow.Add([&] { ++shown; });
  hud.OnHide.Add([&] { ++hidden; });
  // Game time stops before the fade starts, so a fade that ran on game time would stay at alpha 1
  // and fail the checks below.
  Time::SetTimeScale(0);
  hud.Hide();
  RealSeconds(0.15f);
  EXPECT_GT(Alpha(hud), 0.05f);
  EXPECT_LT(Alpha(hud), 0.95f) << "half way through the fade, with the game paused";
  EXPECT_EQ(hidden, 0) << "raised when the fade completes";
  // 9 frames have run so far; these 12 make 21, or 0.35 s, by which the whole fade must be over.
  RealSeconds(0.2f);
  EXPECT_FLOAT_EQ(Alpha(hud), 0);
  EXPECT_FALSE(hud.CanvasGroup()->blocksRaycasts);
  EXPECT_EQ(hidden, 1);
  hud.Show();
  EXPECT_TRUE(hud.CanvasGroup()->blocksRaycasts)
      << "it takes the pointer from the start of the fade";
  RealSeconds(0.35f);
  EXPECT_FLOAT_EQ(Alpha(hud), 1);
  EXPECT_EQ(shown, 1);
  // Still 1 from the earlier Hide: showing the view must not raise the hide event as well.
  EXPECT_EQ(hidden, 1);
  // The scale is set through a static call and not on this test's world, so the test puts it back
  // itself.
  Time::SetTimeScale(1);
}

TEST_F(ViewsTest, AfterALossTheEndViewSaysSoAtOnceAndReplacesTheInLevelPanelOnRealTime) {
  BootViews();
  Levels().Fail();
  Time::SetTimeScale(0);  // the game pauses after the result
  PavEndGameView& view = View();
  // No frame has run since Fail, so the texts, colour, pictures and buttons must all be set within
  // that call. The fades alone are left to later frames.
  EXPECT_EQ(TextOf(view.txtResult), "Failed");
  EXPECT_EQ(TextOf(view.txtResultMessage), "You Lost");
  EXPECT_EQ(view.txtResult->color, Vec4(1, 0, 0, 1));
  EXPECT_TRUE(view.imgFailedResult->ActiveSelf());
  EXPECT_FALSE(view.imgSucceededResult->ActiveSelf());
  EXPECT_FALSE(view.btnNext->Obj().ActiveSelf()) << "no next after a loss";
  EXPECT_TRUE(view.btnRestart->Obj().ActiveSelf());
  // The three waits end after 54, 78 and 96 frames, or 0.9, 1.3 and 1.6 s. The first stops short
  // of the 1 s delay, the second falls after the in-level panel's fade-out but during the end
  // view's fade-in, and the third after both.
  RealSeconds(0.9f);
  EXPECT_FLOAT_EQ(Alpha(InGame()), 1) << "1 s of real time before the change";
  EXPECT_FLOAT_EQ(Alpha(view), 0);
  RealSeconds(0.4f);
  EXPECT_FLOAT_EQ(Alpha(InGame()), 0) << "the in-level panel has faded out";
  EXPECT_LT(Alpha(view), 1);
  RealSeconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(view), 1) << "then the end view has faded in";
  EXPECT_TRUE(view.CanvasGroup()->blocksRaycasts);
  Time::SetTimeScale(1);
}

TEST_F(ViewsTest, AfterAWinTheEndViewSaysSoInItsColourWithNextAndWithoutRestart) {
  BootViews();
  Levels().Win();
  PavEndGameView& view = View();
  EXPECT_EQ(TextOf(view.txtResult), "Succeeded");
  EXPECT_EQ(TextOf(view.txtResultMessage), "You Won");
  // This is colorSucceeded from the boot scene; the loss test expects colorFailed, so mixing up
  // the two fields fails both tests.
  EXPECT_EQ(view.txtResult->color, Vec4(0, 1, 0, 1));
  EXPECT_TRUE(view.imgSucceededResult->ActiveSelf());
  EXPECT_FALSE(view.imgFailedResult->ActiveSelf());
  EXPECT_TRUE(view.btnNext->Obj().ActiveSelf());
  EXPECT_FALSE(view.btnRestart->Obj().ActiveSelf()) << "no restart after a win";
  EXPECT_FLOAT_EQ(view.ShowDelay(true), 1) << "no effects player in the scene";
  // Long enough for the 1 s delay and the two fades that follow one another.
  RealSeconds(1.6f);
  EXPECT_FLOAT_EQ(Alpha(view), 1);
}

TEST_F(ViewsTest, OneClickOfNextAfterThreeWinsStartsOneLoad) {
  BootViews();
  // Taken once and used through three level loads, so this test also relies on the view outliving
  // the level scenes.
  PavEndGameView& view = View();
  int loads = 0;
  std::string last = ActiveName();
  for (int round = 0; round < 3; ++round) {
    Levels().Win();
    // One more success event on top of Win gives the view a second chance in the same round to add
    // a click listener. With two listeners, one click would advance the index by 2.
    tulvane::KelMessageBus::Publish(tulvane::KelScenarioSucceededEvent{});
    RealSeconds(1.6f);
    ASSERT_EQ(view.btnNext->onClick.ListenerCount(), 1u) << "one listener however many successes";
    int before = Record().FakeLevelIndex;
    view.btnNext->Click();
    EXPECT_EQ(Record().FakeLevelIndex, before + 1) << "one advance per click";
    Frames(2);
    // Counts changes of the scene name: Level0 to Level1, Level1 to Level2, then Level2 to Level0.
    if (ActiveName() != last) ++loads;
    last = ActiveName();
    EXPECT_FALSE(Levels().levelEndCanvas->ActiveSelf()) << "the panel goes with the level";
    EXPECT_FLOAT_EQ(Alpha(view), 0) << "and is hidden for the next result";
  }
  EXPECT_EQ(loads, 3);
  // The stored index itself does not wrap. It goes on to 3, and the scene is picked by the
  // remainder over three levels, 3 % 3 = 0.
  EXPECT_EQ(Record().FakeLevelIndex, 3);
  EXPECT_EQ(ActiveName(), "Level0") << "three advances over three levels wrap to the first";
}

TEST_F(ViewsTest, RestartPlaysTheCurrentLevelAgainRatherThanTheBootScene) {
  BootViews();
  // Leaves the first level before failing, so that a restart which went back to the start would
  // show up as a different scene name.
  Levels().LoadNextLevel();
  Frame();
  ASSERT_EQ(ActiveName(), "Level1");
  Levels().Fail();
  RealSeconds(1.6f);
  View().btnRestart->Click();
  Frames(2);
  EXPECT_EQ(ActiveName(), "Level1");
  EXPECT_EQ(Record().CurrentLevelIndex, 1);
}

struct LabelCase {
  const char* name;
  const char* stored;  // the LevelInfo record, or none
  const char* shown;
};
// GoogleTest finds this function by its argument type and prints the case's name in messages,
// where it would otherwise print the raw bytes of the struct.
void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelLabelTest : public ViewsTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LevelLabelTest, ShowsTheStoredLevelPlusOne) {
  // Builds without booting, so that the record can be stored before the menu scene and the
  // managers in it are loaded.
  Build({"Menu", "Level0"}, kViewsBoot);
  if (GetParam().stored) Store("LevelInfo", GetParam().stored);
  SceneManager::LoadSceneFile((root_ / "Menu.json").string());
  Object* o = w.CreateObject("Label");
  // The menu may hand over to the level in this frame: the label outlives
  // the menu scene, so that it can still be read.
  w.MarkSurvivesSceneLoad(o);
  auto* text = o->AddComponent<Text>();
  auto* label = o->AddComponent<PavFakeLevelIndexTextView>();
  label->txtFakeLevelIndex = text;
  Frame();
  EXPECT_EQ(text->text, GetParam().shown);
  // substr(6) cuts off the word and the space: "Level 12" leaves 12, so DisplayedLevel() must be
  // 11. It counts from 0, the label from 1.
  EXPECT_EQ(PavFakeLevelIndexTextView::DisplayedLevel() + 1,
            std::stoi(std::string(GetParam().shown).substr(6)));
}

// The second record holds two different indices to tell them apart: FakeLevelIndex 11 gives "Level
// 12", while CurrentLevelIndex 2 would give "Level 3".
INSTANTIATE_TEST_SUITE_P(
    Records, LevelLabelTest,
    ::testing::Values(LabelCase{"NothingStored", nullptr, "Level 1"},
                      LabelCase{"FakeLevelIndex11",
                                R"({"CurrentLevelIndex":2,"FakeLevelIndex":11})", "Level 12"}),
    test_names::ByName{});

TEST_F(ViewsTest, LevelLabelHidesAfterItsDurationAndAfterHideAShowStaysForGood) {
  BootViews();
  Object* o = w.CreateObject("Label");
  auto* text = o->AddComponent<Text>();
  // txtFakeLevelIndex is left unset here, unlike in the test above, yet the last check expects the
  // Text on the same object to be filled in.
  auto* label = o->AddComponent<PavFakeLevelIndexTextView>();
  label->durationToHide = 2;
  Frame();
  EXPECT_TRUE(o->ActiveSelf());
  // 130 frames are about 2.17 s, just past the 2 s set above. The 200 frames after Show are about
  // 3.3 s, so a second timer of 2 s would have hidden the label again.
  Frames(130);
  EXPECT_FALSE(o->ActiveSelf()) << "hidden after 2 s";
  label->Show();
  EXPECT_TRUE(o->ActiveSelf());
  Frames(200);
  EXPECT_TRUE(o->ActiveSelf()) << "the composite was disposed by Hide: the new timer never fires";
  EXPECT_EQ(text->text, "Level 1");
}

TEST_F(ViewsTest, UnlockedMaxLevelTwoOpensLevelsOneToThreeAndATapLoadsTheLevel) {
  // Stored before the boot, so that it is in place whenever the level code reads it. The value is
  // an index from 0: 2 opens indices 0, 1 and 2, which the buttons show as 1, 2 and 3.
  Prefs::SetInt("UnlockedMaxLevel", 2);
  BootViews(5);
  Levels().ShowLevelSelection();
  PavLevelsView& grid = *Levels().levelsView;
  ASSERT_EQ(grid.Levels.size(), 5u);
  EXPECT_EQ(grid.LevelCount(), 5);
  EXPECT_EQ(grid.UnlockedMaxLevelIndex(), 2);
  for (int i = 0; i < 5; ++i) {
    PavLevelView& v = *grid.Levels[i];
    EXPECT_EQ(v.Value(), i);
    EXPECT_EQ(v.txtValue->text, std::to_string(i + 1));
    EXPECT_EQ(v.btn->interactable, i <= 2) << "level " << i + 1;
  }
  Frames(40);
  EXPECT_EQ(grid.scrollSnap->CurrentPanel(), 2) << "after 0.5 s the list shows the last open level";
  // The locked level is tried while Level0 is still active, so a load it caused would show in the
  // name. The open level comes second because its load closes the selection.
  grid.Levels[4]->btn->Click();
  Frame();
  EXPECT_EQ(ActiveName(), "Level0") << "a locked level does not open";
  grid.Levels[1]->btn->Click();
  Frame();
  EXPECT_EQ(ActiveName(), "Level1");
  EXPECT_EQ(Record().CurrentLevelIndex, 1);
  EXPECT_EQ(Stored("LevelInfo"), plat::ToJson(Record())) << "saved";
  EXPECT_FALSE(Levels().levelsCanvas->ActiveSelf()) << "the selection goes with the old level";
}

TEST_F(ViewsTest, WinningALevelUnlocksTheNextOne) {
  BootViews(3);
  EXPECT_EQ(Levels().UnlockedMaxLevel(), 0);
  // Each win stores the index of the next level: Level0 stores 1 and Level1 stores 2. Winning
  // Level2 would give 3, but the last of three levels has index 2, so the value stays there.
  Levels().Win();
  EXPECT_EQ(Prefs::GetInt("UnlockedMaxLevel"), 1);
  Levels().LoadNextLevel();
  Frame();
  Levels().Win();
  Levels().LoadNextLevel();
  Frame();
  Levels().Win();
  EXPECT_EQ(Prefs::GetInt("UnlockedMaxLevel"), 2) << "never past the last level";
  Levels().ShowLevelSelection();
  for (auto& v : Levels().levelsView->Levels) EXPECT_TRUE(v->btn->interactable);
}

}  // namespace
}  // namespace level_test
