/*
 * Runs the scene loader components against a build list written to a temporary directory. A test
 * calls Build, which writes the scene files, hands the list to the scene manager and loads the
 * start scene; the test then calls a loader itself or steps frames until an invoker does. The
 * result is read back from the world as the name of the active scene and the number of marker
 * objects. Scene manager, time and input are reached through static calls, so TearDown resets what
 * a test may have changed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/scenes/kel_scene_invoker_after_seconds.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"

namespace scenes_test {
namespace {
using namespace plat;
using namespace tulvane::scenemanagement;
using nlohmann::json;

// A build list of three small scenes: "Start" (index 0, carries what a test
// puts in it), "Second" and "Third", each with a marker object.
class SceneLoaders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the files of test runs going on at the same time
    // apart.
    root_ = std::filesystem::temp_directory_path() /
            ("brindle-scenes-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    // The time scale is set by a static call and not through the world, so a test that stops time
    // has it put back here.
    Time::SetTimeScale(1);
    EXPECT_EQ(w.ErrorCount(), 0) << "an error was raised in a callback";
    // The list is loaded without this test's path before the files it named are deleted.
    SceneManager::LoadBuildList();
    std::filesystem::remove_all(root_);
  }

  // The start scene holds one object with `components`.
  void Build(json components) {
    // A call such as Build({Loader(...)}) can arrive as the component object itself, so it is
    // wrapped to keep "components" a list.
    if (!components.is_array()) components = json::array({components});  // a one-element brace list
    json start = {
        {"objects", json::array({{{"name", "Start marker"}, {"components", components}}})}};
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the scene manager reads it.
    std::ofstream(root_ / "Start.json") << start.dump();
    for (const char* n : {"Second", "Third"})
      std::ofstream(root_ / (std::string(n) + ".json"))
          << json{{"objects", {{{"name", std::string(n) + " marker"}}}}}.dump();
    json list = {{"scenes", json::array()}};
    // The order here gives the build indices used by the tests: Second is 1 and Third is 2.
    for (const char* n : {"Start", "Second", "Third"})
      list["scenes"].push_back(
          {{"path", (root_ / (std::string(n) + ".json")).string()}, {"name", n}});
    std::ofstream(root_ / "build.json") << list.dump();
    SceneManager::LoadBuildList((root_ / "build.json").string());
    SceneManager::LoadScene(0);
  }

  static json Loader(const std::string& type, json fields) {
    return {{"type", type}, {"fields", std::move(fields)}};
  }
  static json Invoker(json fields) {
    // The reference names the base type, so the same invoker works with whichever loader sits on
    // the start marker.
    fields["sceneLoader"] = {{"component", "Start marker"}, {"type", "KelSceneLoaderBase"}};
    return {{"type", "KelSceneInvokerAfterSeconds"}, {"fields", std::move(fields)}};
  }

  void Frame() {
    Input::BeginFrame(1.0f / 60);
    w.Tick(1.0 / 60);
  }
  void FramesFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 1.9 s is 114 frames even if the product comes out
    // just below 114.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }
  // How many objects of that name the loaded scenes hold.
  int Count(const std::string& name) {
    int n = 0;
    for (Scene* s : w.LoadedScenes())
      for (Object* o : s->Roots())
        if (o->Name() == name) ++n;
    return n;
  }
  // Without an active scene this gives an empty name, so a comparison fails instead of following a
  // null pointer.
  std::string Active() const { return w.ActiveScene() ? w.ActiveScene()->Name() : ""; }
  KelSceneLoaderBase* TheLoader() { return w.FindObjectOfType<KelSceneLoaderBase>(); }

  std::filesystem::path root_;
  World w;
};

TEST_F(SceneLoaders, DefaultInvokerLoadsTwoSecondsAfterTheFirstFrame) {
  Build({Loader("KelSceneLoaderByIndex", {{"sceneBuildIndex", 1}}), Invoker(json::object())});
  // 114 frames end at 1.9 s and 12 more at 2.1 s, so the default delay is bracketed from both
  // sides.
  FramesFor(1.9);
  EXPECT_EQ(Active(), "Start");
  FramesFor(0.2);
  EXPECT_EQ(Active(), "Second");
  EXPECT_EQ(Count("Start marker"), 0);
}

TEST_F(SceneLoaders, ByIndexAddsInAdditiveModeAndReplacesWithAGivenIndex) {
  Build({Loader("KelSceneLoaderByIndex", {{"sceneBuildIndex", 1}, {"mode", 1}})});
  TheLoader()->Load();
  EXPECT_EQ(Count("Start marker"), 1);
  EXPECT_EQ(Count("Second marker"), 1);
  // The cast is needed to reach the overload that takes an index.
  dynamic_cast<KelSceneLoaderByIndex*>(TheLoader())
      ->Load(2);  // single mode, whatever is configured
  EXPECT_EQ(Count("Start marker"), 0);
  EXPECT_EQ(Count("Second marker"), 0);
  EXPECT_EQ(Count("Third marker"), 1);
}

TEST_F(SceneLoaders, ByNameLoadsTheConfiguredNameAndAGivenMode) {
  Build({Loader("KelSceneLoaderByName", {{"sceneName", "Third"}})});
  auto* loader = dynamic_cast<KelSceneLoaderByName*>(TheLoader());
  ASSERT_NE(loader, nullptr);
  loader->Load("Second", LoadMode::kAdditive);
  EXPECT_EQ(Count("Start marker"), 1);
  EXPECT_EQ(Count("Second marker"), 1);
  // Without arguments the configured name is used in single mode, which also drops the scene added
  // just before.
  loader->Load();
  EXPECT_EQ(Active(), "Third");
  EXPECT_EQ(Count("Second marker"), 0);
}

TEST_F(SceneLoaders, BackgroundLoadsCompleteOverLaterFrames) {
  Build({Loader("KelNonObservedAsyncSceneLoaderByName", {{"sceneName", "Second"}}),
         Invoker({{"seconds", 0}})});
  Frame();  // the invoker starts the load in the first frame
  EXPECT_EQ(Count("Second marker"), 0);
  // Thirty more frames give the load time to finish.
  FramesFor(0.5);
  EXPECT_EQ(Active(), "Second");
}

TEST_F(SceneLoaders, AnInvokerWithBothFlagsLoadsOnce) {
  // Additive, so a second load would show as a second marker.
  Build({Loader("KelSceneLoaderByIndex", {{"sceneBuildIndex", 1}, {"mode", 1}}),
         Invoker({{"initializeOnAwake", true}, {"initializeOnStart", true}, {"seconds", 0.5}})});
  // Three times the delay, so a load started by the other flag would have shown as well.
  FramesFor(1.5);
  EXPECT_EQ(Count("Second marker"), 1);
  EXPECT_EQ(Count("Start marker"), 1);
}

TEST_F(SceneLoaders, AnInvokerNeverFiresWhileTimeStands) {
  Build({Loader("KelSceneLoaderByIndex", {{"sceneBuildIndex", 1}}), Invoker({{"seconds", 1}})});
  Time::SetTimeScale(0);
  FramesFor(3);
  EXPECT_EQ(Active(), "Start");
  Time::SetTimeScale(1);
  // The three seconds above ran with scaled time at zero; the invoker needs its second of running
  // time after that.
  FramesFor(1.1);
  EXPECT_EQ(Active(), "Second");
}

}  // namespace
}  // namespace scenes_test
