#pragma once
// A build of small scenes for level-progression tests: a boot scene (by
// default "Menu") holding the level manager with its panel, the saved-record
// services and analytics under it, followed by level scenes that hold one
// marker object each. The preference store is a fresh one in memory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/analytics/analytics_settings.h"
#include "foundation/analytics/kel_analytics_service.h"
#include "framework/level/pav_auto_save_system.h"
#include "framework/level/pav_level_info_manager.h"
#include "framework/level/pav_level_manager.h"
#include "framework/level/pav_user_info_manager.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"

namespace level_test {
using namespace plat;
using namespace tulvane::hypercasual;

constexpr const char* kBootScene = R"({"objects":[
  {"name":"PavLevelManager","components":[{"type":"PavLevelManager","fields":{
     "levelEndCanvas":{"object":"PavLevelManager/Panel"},
     "nextButton":{"component":"PavLevelManager/Panel/Next","type":"Button"},
     "restartButton":{"component":"PavLevelManager/Panel/Retry","type":"Button"}}}],
   "children":[{"name":"Panel","active":false,"components":[{"type":"Canvas"}],"children":[
     {"name":"Next","components":[{"type":"RectTransform"},{"type":"Button","fields":{"onClick":[
        {"target":{"component":"PavLevelManager","type":"PavLevelManager"},"method":"LoadNextLevel"}]}}]},
     {"name":"Retry","components":[{"type":"RectTransform"},{"type":"Button","fields":{"onClick":[
        {"target":{"component":"PavLevelManager","type":"PavLevelManager"},"method":"LoadCurrentLevel"}]}}]}]},
     {"name":"PavLevelInfoManager","components":[{"type":"PavLevelInfoManager"}]},
     {"name":"PavUserInfoManager","components":[{"type":"PavUserInfoManager"}]},
     {"name":"PavAutoSaveSystem","components":[{"type":"PavAutoSaveSystem"}]},
     {"name":"KelAnalyticsService","components":[{"type":"KelAnalyticsService"}]}]}]})";

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("brindle-levels-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Prefs::UseMemory();
    w.Local<tulvane::analytics::KelAnalyticsOptions>().folder = (root_ / "analytics").string();
  }
  void TearDown() override {
    EXPECT_EQ(w.ErrorCount(), errorsExpected_) << "an error was raised in a callback";
    std::filesystem::remove_all(root_);
    // Back to the game's own build list.
    SceneManager::LoadBuildList();
    Prefs::UseMemory();
  }

  // A build list of these scene names, in order; the first is the boot scene
  // unless it is a level.
  void Build(const std::vector<std::string>& names, const std::string& boot = kBootScene) {
    std::string list = R"({"scenes":[)";
    for (std::size_t i = 0; i < names.size(); ++i) {
      auto file = root_ / (names[i] + ".json");
      bool isBoot = i == 0 && names[i].find("Level") == std::string::npos;
      std::ofstream(file) << (isBoot ? boot
                                     : R"({"objects":[{"name":")" + names[i] + R"( marker"}]})");
      list += std::string(i ? "," : "") + R"({"path":")" + file.string() + R"(","name":")" +
              names[i] + R"("})";
    }
    list += "]}";
    std::ofstream(root_ / "build.json") << list;
    SceneManager::LoadBuildList((root_ / "build.json").string());
  }

  void Frame() {
    Input::BeginFrame(1.0f / 60);
    w.Tick(1.0 / 60);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Loads the boot scene and runs its first frame: the manager starts and
  // its level load happens at the end of that frame.
  void Boot() {
    SceneManager::LoadScene(0);
    Frame();
  }

  // The analytics events written so far, one JSON text a line.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    std::ifstream in(root_ / "analytics" / "events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static std::string Progression(const std::string& event) {
    auto j = nlohmann::json::parse(event);
    return std::to_string(j.value("status", -1)) + " " + j.value("progression", std::string());
  }

  std::string ActiveName() const { return w.ActiveScene() ? w.ActiveScene()->Name() : ""; }
  static PavLevelManager& Levels() { return *PavLevelManager::Instance(); }
  static PavLevelInfoEntity Record() { return *PavLevelInfoManager::Instance()->LevelInfo(); }
  static std::string Stored(const char* key) { return Prefs::GetString(key); }
  static void Store(const char* key, const std::string& text) { Prefs::SetString(key, text); }

  std::filesystem::path root_;
  int errorsExpected_ = 0;
  World w;
};

}  // namespace level_test
