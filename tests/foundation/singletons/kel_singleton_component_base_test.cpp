/*
 * Checks how service classes built on the singleton component bases find or make their one
 * instance. Instance looks in the current world first and makes an initialized service when it
 * finds none; the tests tell the two apart by object name and by IsInitialized. Plain services go
 * away with their scene, while continuous ones move to the survivor scene. A World has to be alive
 * before Instance is read, and the one constructed last is the one that answers.
 */
#include "foundation/singletons/kel_singleton_component_base.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log_capture.h"
#include "platform/scene/scene_manager.h"
#include "platform/core/type_builder.h"

namespace singletons_test {

class LevelService : public tulvane::KelSingletonComponentBase<LevelService> {
  PLAT_COMPONENT(LevelService, tulvane::KelSingletonComponentBase<LevelService>)
};

class NamedService : public tulvane::KelSingletonComponentBase<NamedService> {
  PLAT_COMPONENT(NamedService, tulvane::KelSingletonComponentBase<NamedService>)
 public:
  // The name set here is the one the made object ends up with, in place of the class name.
  NamedService() { SetName("Named Service Root"); }
};

// Its object moves to the survivor scene as soon as the component is added, so it outlives the
// scene it was placed in.
class ProgressService : public tulvane::KelContinuousSingletonComponentBase<ProgressService> {
  PLAT_COMPONENT(ProgressService, tulvane::KelContinuousSingletonComponentBase<ProgressService>)
};

// Reached through an interface, found and made as the class.
class IScoreBoard {
 public:
  virtual ~IScoreBoard() = default;
  virtual int Score() const = 0;
};
// Declared ahead because the base class below takes the class as a template argument before it is
// defined.
class ScoreBoard;
using ScoreBoardBase = tulvane::KelSingletonComponentBase<IScoreBoard, ScoreBoard>;
// Callers get an IScoreBoard pointer from Instance, while the search and the making work with this
// class.
class ScoreBoard : public ScoreBoardBase, public IScoreBoard {
  PLAT_COMPONENT(ScoreBoard, ScoreBoardBase)
 public:
  int Score() const override { return 42; }
};

// Its own set-up asks for itself.
class SelfReading : public tulvane::KelSingletonComponentBase<SelfReading> {
  PLAT_COMPONENT(SelfReading, tulvane::KelSingletonComponentBase<SelfReading>)
 public:
  // Runs while the outer Instance call is still making this component, so the inner read comes
  // before there is a finished instance to give.
  void Awake() override { Instance(); }
};

// The boot scene file names these two by type, and loading it has to create them from that name.
PLAT_REGISTER(LevelService);
PLAT_REGISTER(ProgressService);

namespace {
using plat::World;

// A boot scene placing both kinds of service, as a file.
class BootSceneFile {
 public:
  // The file is written and closed here, so its path can be loaded as soon as the object exists.
  BootSceneFile() {
    path_ = std::filesystem::temp_directory_path() /
            ("boot_scene_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path_) << R"({"objects":[)"
                         << R"({"name":"Progress","components":[{"type":"ProgressService"}]},)"
                         << R"({"name":"Level","components":[{"type":"LevelService"}]}]})";
  }
  // The file goes with the object, which therefore has to outlive the last load of its path.
  ~BootSceneFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(KelSingletonComponentBase,
     ABootSceneLoadedTwiceKeepsTheFirstContinuousServiceAndTheNewLevelOne) {
  BootSceneFile boot;
  World w;
  plat::SceneManager::LoadSceneFile(boot.Path());
  ProgressService* progress = ProgressService::Instance();
  LevelService* level = LevelService::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Obj().Name(), "Progress");
  EXPECT_EQ(level->Obj().Name(), "Level");

  // The second load destroys the first Level object with its scene, while the Progress object has
  // survived and now meets a second copy.
  plat::SceneManager::LoadSceneFile(boot.Path());
  EXPECT_EQ(w.FindObjectsOfType<ProgressService>().size(), 2u) << "the duplicate is left alone";
  // With two services alive, the one resolved first stays the answer.
  EXPECT_EQ(ProgressService::Instance(), progress);
  LevelService* again = LevelService::Instance();
  EXPECT_TRUE(plat::IsAlive(again));
  EXPECT_EQ(again->Obj().Name(), "Level") << "the new scene's service, not a made one";
  // A made service would be initialized and named "LevelService", so the name and this flag
  // together show that the placed one was found.
  EXPECT_FALSE(again->IsInitialized());
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(KelSingletonComponentBase, MakesAnInitializedServiceNamedAfterItsNameOrClass) {
  World w;
  // Capturing starts before the first read, so a message about making the service would be caught.
  plat::LogCapture log;
  LevelService* made = LevelService::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Obj().Name(), "LevelService");
  EXPECT_TRUE(made->IsInitialized());
  EXPECT_EQ(made->Obj().GetScene(), w.ActiveScene()) << "a plain service belongs to the scene";
  // The second read gives the same pointer, and the count of one shows that nothing more was made.
  EXPECT_EQ(LevelService::Instance(), made);
  EXPECT_EQ(w.FindObjectsOfType<LevelService>().size(), 1u);

  EXPECT_EQ(NamedService::Instance()->Obj().Name(), "Named Service Root");
  EXPECT_TRUE(log.Entries().empty()) << "only Singleton<T> logs";
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(KelSingletonComponentBase, UsesOneFoundInTheSceneWithoutInitializingIt) {
  World w;
  auto* placed = w.CreateObject("Placed")->AddComponent<LevelService>();
  w.CreateObject("Inactive")->SetActive(false);
  EXPECT_EQ(LevelService::Instance(), placed);
  EXPECT_FALSE(placed->IsInitialized()) << "a placed service sets itself up";
  // Initializing by hand shows up in the next read, since Instance hands out the placed component
  // itself.
  placed->Initialize();
  EXPECT_TRUE(LevelService::Instance()->IsInitialized());
  EXPECT_EQ(w.FindObjectsOfType<LevelService>().size(), 1u);
}

TEST(KelSingletonComponentBase, AnInactiveObjectIsNotFound) {
  World w;
  plat::Object* hidden = w.CreateObject("Hidden");
  hidden->SetActive(false);
  // The component exists but sits on an inactive object, so Instance passes over it and makes
  // another, which is initialized.
  auto* inactive = hidden->AddComponent<LevelService>();
  LevelService* got = LevelService::Instance();
  EXPECT_NE(got, inactive);
  EXPECT_TRUE(got->IsInitialized());
}

TEST(KelSingletonComponentBase, ResolvesAgainAfterItsSceneWasUnloaded) {
  World w;
  plat::Scene* level = w.CreateScene("Level1");
  // New objects go into the active scene, so the service placed next is destroyed when this level
  // is unloaded.
  w.SetActiveScene(level);
  auto* placed = w.CreateObject("Scenario")->AddComponent<LevelService>();
  // Resolving before the unload matters: it gives the singleton an instance that is about to be
  // destroyed.
  ASSERT_EQ(LevelService::Instance(), placed);

  w.UnloadScene(level);
  LevelService* again = LevelService::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(plat::IsAlive(again)) << "the destroyed service was handed out";
  EXPECT_TRUE(again->IsInitialized());
  EXPECT_EQ(again->Obj().Name(), "LevelService");
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(KelContinuousSingletonComponentBase, SurvivesSceneLoadsAndKeepsTheFirstOfDuplicates) {
  World w;
  plat::Scene* boot = w.CreateScene("Boot");
  w.SetActiveScene(boot);
  auto* first = w.CreateObject("Progress")->AddComponent<ProgressService>();
  // The move has already happened here, before a frame has run or Instance was read.
  EXPECT_EQ(first->Obj().GetScene(), w.SurvivorScene());
  EXPECT_EQ(ProgressService::Instance(), first);

  // The boot scene again: its copy also survives and is left alone.
  plat::Scene* bootAgain = w.CreateScene("Boot");
  // The new scene becomes active before the old one goes, so the unload does not take the active
  // scene away.
  w.SetActiveScene(bootAgain);
  w.UnloadScene(boot);
  auto* second = w.CreateObject("Progress")->AddComponent<ProgressService>();
  EXPECT_TRUE(plat::IsAlive(first));
  EXPECT_TRUE(plat::IsAlive(second));
  EXPECT_EQ(ProgressService::Instance(), first);
}

TEST(KelContinuousSingletonComponentBase, AMadeServiceSurvivesSceneLoads) {
  World w;
  ProgressService* made = ProgressService::Instance();
  EXPECT_TRUE(made->Obj().SurvivesSceneLoad());
  // This is the scene a plain service would have been made in, so surviving its unload shows the
  // difference.
  w.UnloadScene(w.ActiveScene());
  EXPECT_EQ(ProgressService::Instance(), made);
  EXPECT_TRUE(plat::IsAlive(made));
}

TEST(KelSingletonComponentBase, TheTwoTypeFormGivesTheInterface) {
  World w;
  IScoreBoard* board = ScoreBoard::Instance();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Score(), 42);
  // The cast goes back from the interface to the class, to compare with the component the world
  // holds.
  EXPECT_EQ(w.FindObjectOfType<ScoreBoard>(), dynamic_cast<ScoreBoard*>(board));
}

TEST(KelSingletonComponentBase, EachWorldResolvesItsOwn) {
  World a;
  LevelService* inA = LevelService::Instance();
  {
    // While b lives, Instance resolves in it; when the block ends, a answers again with the
    // service it made before.
    World b;
    LevelService* inB = LevelService::Instance();
    EXPECT_NE(inB, inA);
    EXPECT_EQ(&inB->GetWorld(), &b);
  }
  EXPECT_EQ(LevelService::Instance(), inA);
}

TEST(KelSingletonComponentBase, ReadingInstanceFromItsOwnSetUpIsAnError) {
  World w;
  plat::LogCapture log;
  // Making the component runs its Awake, where the nested read raises an error; the outer call
  // still returns the component.
  SelfReading* made = SelfReading::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(w.ErrorCount(), 1) << "the read inside Awake fails, and only that callback";
  EXPECT_EQ(SelfReading::Instance(), made);
}

}  // namespace
}  // namespace singletons_test
