/*
 * Level progression is followed here from the boot scene to quitting, with stored records, scene
 * loads, the end panel and analytics checked together. Booting starts the manager, which reads or
 * creates the record and loads its level at the end of the frame. A result shows the panel and
 * writes an event, while the next and replay calls only request a load, so the tests run a frame
 * before looking at the active scene. The last tests cover how a level number is read from a scene
 * name.
 */
#include <gtest/gtest.h>

#include "framework/level/level_scene.h"
#include "framework/level/pav_boot.h"
#include "level_fixture.h"

namespace level_test {
namespace {

TEST_F(LevelFixture, FirstRunFindsTheLevelsMakesTheRecordsAndLoadsTheFirstLevel) {
  Build({"Menu", "Level0", "Level1", "Level2"});
  Boot();
  const auto& levels = Levels().levelScenes;
  ASSERT_EQ(levels.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Menu takes build index 0, so each level's build index is one more than its level number.
    EXPECT_EQ(levels[i].BuildIndex, i + 1);
    EXPECT_EQ(levels[i].LevelIndex, i);
    EXPECT_EQ(levels[i].Name, "Level" + std::to_string(i));
    EXPECT_NE(levels[i].Path.find("Level" + std::to_string(i) + ".json"), std::string::npos);
  }
  EXPECT_EQ(ActiveName(), "Level0");
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  EXPECT_EQ(Stored("UserInfo"), R"({"UserName":"You"})");
  EXPECT_NE(w.Find("PavLevelManager"), nullptr) << "the services survive the level load";
}

TEST_F(LevelFixture, StoredProgressIsReadAndItsLevelLoaded) {
  Build({"Menu", "Level0", "Level1", "Level2"});
  Store("LevelInfo", R"({"CurrentLevelIndex":2,"FakeLevelIndex":7})");
  Store("UserInfo", R"({"UserName":"Ada"})");
  Boot();
  EXPECT_EQ(ActiveName(), "Level2");
  // The two numbers are independent: the stored 7 is kept as it is and not worked out again from
  // level 2.
  EXPECT_EQ(Record(), (PavLevelInfoEntity{2, 7}));
  EXPECT_EQ(PavUserInfoManager::Instance()->UserInfo()->UserName, "Ada");
}

TEST_F(LevelFixture, NextLevelAdvancesSavesAndWrapsAfterTheLast) {
  Build({"Menu", "Level0", "Level1", "Level2"});
  Boot();
  // From Level0, the rounds report levels 0, 1, 2 and 0 and load the names listed here. The third
  // advance wraps from Level2 to Level0, so four advances end at level 1 with a count of 4.
  const char* expected[] = {"Level1", "Level2", "Level0", "Level1"};
  for (int i = 0; i < 4; ++i) {
    // The result is reported before advancing, so the event must carry the number of the level
    // just played, not the next one.
    Levels().Win();
    EXPECT_EQ(Progression(Events().back()), "2 Level-" + std::to_string(i % 3))
        << "the number of the level played";
    Levels().LoadNextLevel();
    Frame();
    EXPECT_EQ(ActiveName(), expected[i]);
    EXPECT_EQ(Record().FakeLevelIndex, i + 1) << "the count keeps growing over the wrap";
    EXPECT_EQ(Stored("LevelInfo"), plat::ToJson(Record())) << "saved on every advance";
  }
  EXPECT_EQ(Record().CurrentLevelIndex, 1);
}

TEST_F(LevelFixture, LevelsNumberedFromOneAreAllPlayedInBuildOrder) {
  // Advancing by position: the number 3 is played, then the first again.
  Build({"Menu", "Level1", "Level2", "Level3"});
  Store("LevelInfo", R"({"CurrentLevelIndex":2,"FakeLevelIndex":0})");
  Boot();
  EXPECT_EQ(ActiveName(), "Level2");
  Levels().LoadNextLevel();
  Frame();
  EXPECT_EQ(ActiveName(), "Level3");
  Levels().LoadNextLevel();
  Frame();
  EXPECT_EQ(ActiveName(), "Level1");
  // The wrap stores the first scene's own number, 1, and not position 0. The count is 2 after two
  // advances.
  EXPECT_EQ(Record(), (PavLevelInfoEntity{1, 2}));
}

TEST_F(LevelFixture, AStoredNumberWithoutASceneFallsBackToTheFirstLevelAndFixesTheRecord) {
  Build({"Menu", "Level1", "Level2"});
  // No scene is numbered 9, so the first level is loaded and its number, 1, is written back. The
  // count of 4 is left alone.
  Store("LevelInfo", R"({"CurrentLevelIndex":9,"FakeLevelIndex":4})");
  Boot();
  EXPECT_EQ(ActiveName(), "Level1");
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":4})");
}

TEST_F(LevelFixture, ASecondNextBeforeTheLoadDoesNotSkipALevel) {
  Build({"Menu", "Level0", "Level1", "Level2"});
  Boot();
  Levels().Win();
  Button* next = Levels().nextButton.Get();
  ASSERT_NE(next, nullptr);
  // Two clicks inside one frame's callbacks: the load happens at its end.
  w.SafeCall(next, "test", [&] {
    // Both clicks reach LoadNextLevel through the button's binding in the boot scene. If the
    // second one counted too, the record would be 2 and 2 and Level2 would load.
    next->Click();
    next->Click();
  });
  Frame();
  EXPECT_EQ(ActiveName(), "Level1");
  EXPECT_EQ(Record(), (PavLevelInfoEntity{1, 1}));
  Levels().LoadNextLevel();
  Frame();
  EXPECT_EQ(ActiveName(), "Level2") << "after the load, next works again";
}

TEST_F(LevelFixture, OneResultPerLevelAndThePanelShowsTheMatchingButton) {
  Build({"Menu", "Level0", "Level1"});
  Boot();
  Object* panel = Levels().levelEndCanvas.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->ActiveSelf());
  // Failing comes first, so the later win must change neither the event count nor the button
  // shown.
  Levels().Fail();
  Levels().Win();  // a second report of the same level is ignored
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Progression(Events()[0]), "3 Level-0") << "one fail event, the SDK's code 3";
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(Levels().nextButton->Obj().ActiveSelf());
  EXPECT_TRUE(Levels().restartButton->Obj().ActiveSelf());
  EXPECT_EQ(Record(), (PavLevelInfoEntity{0, 0})) << "a result changes no record";

  // Goes through the button's binding in the scene, so the wiring to LoadCurrentLevel is tested as
  // well.
  Levels().restartButton->Click();
  Frame();
  EXPECT_EQ(ActiveName(), "Level0");
  EXPECT_FALSE(panel->ActiveSelf()) << "hidden again when the level loads";
  Levels().Win();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(Levels().nextButton->Obj().ActiveSelf())
      << "the replayed level has a result of its own";
  EXPECT_FALSE(Levels().restartButton->Obj().ActiveSelf());
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Progression(Events()[1]), "2 Level-0");
}

TEST_F(LevelFixture, ReplayReloadsTheSameLevelAsAFreshScene) {
  Build({"Menu", "Level0", "Level1"});
  Boot();
  // Name and record are the same before and after a replay, so only the scene handle and the dead
  // marker reference can show that a new scene was loaded.
  Handle before = w.ActiveScene()->GetHandle();
  Ref<Object> marker = w.Find("Level0 marker");
  ASSERT_TRUE(marker);
  Levels().LoadCurrentLevel();
  Frame();
  EXPECT_EQ(ActiveName(), "Level0");
  EXPECT_NE(w.ActiveScene()->GetHandle(), before);
  EXPECT_FALSE(marker) << "the old level's objects are gone";
  EXPECT_EQ(Record(), (PavLevelInfoEntity{0, 0}));
}

TEST_F(LevelFixture, LoadingTheBootSceneAgainKeepsOneSetOfServices) {
  Build({"Menu", "Level0", "Level1"});
  Boot();
  Levels().LoadNextLevel();
  Frame();
  // Loading the boot scene again brings in a second copy of every service. The counts below
  // require that one of each remains, with the progress made so far.
  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_EQ(w.FindObjectsOfType<PavLevelManager>().size(), 1u);
  EXPECT_EQ(w.FindObjectsOfType<PavLevelInfoManager>().size(), 1u);
  EXPECT_EQ(w.FindObjectsOfType<PavUserInfoManager>().size(), 1u);
  EXPECT_EQ(w.FindObjectsOfType<PavAutoSaveSystem>().size(), 1u);
  EXPECT_EQ(w.FindObjectsOfType<tulvane::analytics::KelAnalyticsService>().size(), 1u);
  EXPECT_EQ(Record(), (PavLevelInfoEntity{1, 1})) << "the copy loaded nothing and reset nothing";
  EXPECT_EQ(ActiveName(), "Level1") << "the game goes on at the current level";
}

TEST_F(LevelFixture, StartingInALevelLoadsTheServicesBesideItAndPlaysThatLevel) {
  Build({"Menu", "Level0", "Level1", "Level2"});
  // The argument is a build index: Menu is 0 and Level0 is 1, so 2 starts Level1. The record
  // starts at level 0 and has to move to 1 to match the scene being played.
  PavLoadStartScene(2);
  Frame();
  EXPECT_EQ(ActiveName(), "Level1");
  EXPECT_NE(w.Find("Level1 marker"), nullptr) << "the level is not loaded again";
  EXPECT_EQ(Record().CurrentLevelIndex, 1) << "results and the next level follow the level played";
  Levels().Fail();
  EXPECT_TRUE(Levels().levelEndCanvas->ActiveSelf()) << "the panel works there too";
  Levels().LoadNextLevel();
  Frame();
  EXPECT_EQ(ActiveName(), "Level2");
}

TEST_F(LevelFixture, AutoSaveAtQuitStoresBothLoadedRecords) {
  Build({"Menu", "Level0", "Level1"});
  Boot();
  // Nothing saves this change at once, so a 5 in the store can only come from the save at quit.
  PavLevelInfoManager::Instance()->LevelInfo()->FakeLevelIndex = 5;  // changed in memory only
  w.Quit();
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":5})");
  EXPECT_EQ(Stored("UserInfo"), R"({"UserName":"You"})");
}

TEST_F(LevelFixture, AutoSaveAtQuitWithNoLoadedRecordWritesNothing) {
  // The services without a level manager: nobody loads the level record.
  Build({"Menu", "Level0"}, R"({"objects":[
    {"name":"PavLevelInfoManager","components":[{"type":"PavLevelInfoManager"}]},
    {"name":"PavAutoSaveSystem","components":[{"type":"PavAutoSaveSystem"}]}]})");
  SceneManager::LoadScene(0);
  Frame();
  w.Quit();
  EXPECT_FALSE(Prefs::HasKey("LevelInfo")) << "no default record is made up at quit";
}

TEST_F(LevelFixture, AStoredRecordSurvivesAQuitThatNeverLoadedIt) {
  Build({"Menu", "Level0"}, R"({"objects":[
    {"name":"PavLevelInfoManager","components":[{"type":"PavLevelInfoManager"}]},
    {"name":"PavAutoSaveSystem","components":[{"type":"PavAutoSaveSystem"}]}]})");
  // The record manager is in the scene, but nothing asks it for the record. Saving a default at
  // quit would reset this stored progress to 0 and 0.
  Store("LevelInfo", R"({"CurrentLevelIndex":2,"FakeLevelIndex":9})");
  SceneManager::LoadScene(0);
  Frame();
  w.Quit();
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":2,"FakeLevelIndex":9})");
}

TEST_F(LevelFixture, ABuildWithoutLevelsIsAnErrorOfTheLoadNotOfTheRecords) {
  Build({"Menu", "Demo"});
  SceneManager::LoadScene(0);
  // Counted after the load call and before the frame, so the difference is what the frame itself
  // raised.
  int before = w.ErrorCount();
  Frame();
  EXPECT_EQ(w.ErrorCount(), before + 1) << "LoadCurrentLevel fails to its caller";
  EXPECT_EQ(ActiveName(), "Menu");
  // The record is created and stored before the level load fails, so the failure does not cost the
  // player a record.
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  // Teardown compares the total error count with this value, so the failed load must also be the
  // only error of the whole test.
  errorsExpected_ = 1;
}

struct NameCase {
  const char* name;
  std::optional<int> level;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class LevelSceneNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LevelSceneNames, NumberFromTheTrailingDigitsAfterLevel) {
  EXPECT_EQ(LevelScene::LevelIndexOf(GetParam().name), GetParam().level);
}

// The digits must end the name and directly follow "Level" with a capital L. Text in front is
// allowed and leading zeros drop out, so "BonusLevel7" and "Level07" both give 7, while "Level7b"
// and "level7" give no number.
INSTANTIATE_TEST_SUITE_P(Names, LevelSceneNames,
                         ::testing::Values(NameCase{"Level7", 7}, NameCase{"BonusLevel7", 7},
                                           NameCase{"Level07", 7}, NameCase{"Level0", 0},
                                           NameCase{"Level7b", std::nullopt},
                                           NameCase{"Menu", std::nullopt},
                                           NameCase{"Level", std::nullopt},
                                           NameCase{"level7", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// 99999999999 is above the 32-bit limit of 2147483647. It throws instead of returning no number,
// so it can't pass for a scene that isn't a level.
TEST(LevelSceneNumbers, DigitsBeyondThirtyTwoBitsAreAnError) {
  EXPECT_THROW(LevelScene::LevelIndexOf("Level99999999999"), plat::Error);
}

}  // namespace
}  // namespace level_test
