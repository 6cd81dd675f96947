#pragma once
// The build list (assets/build.json) and scene loading: by build index,
// name or file, replacing the loaded scenes (survivors stay) or adding to
// them, at once or in the background.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace plat {

enum class LoadSceneMode { kSingle, kAdditive };

class SceneManager {
 public:
  // Reads the build list; by default assets/build.json, read on first use.
  static void LoadBuildList(const std::string& assetPath = "build.json");
  static int SceneCountInBuildSettings();
  static std::string GetScenePathByBuildIndex(int buildIndex);
  static std::string GetSceneNameByBuildIndex(int buildIndex);
  // -1 when no build scene has that name.
  static int BuildIndexByName(std::string_view name);

  static Scene* GetActiveScene();

  // Outside engine callbacks the load happens at once; from inside one it
  // happens at the end of the frame, so no running component is freed.
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::kSingle);
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::kSingle);
  // A scene file by asset path or file path, at once. Throws ContentError;
  // a failed load changes nothing.
  static Scene* LoadSceneFile(const std::string& path, LoadSceneMode mode = LoadSceneMode::kSingle,
                              int buildIndex = -1, std::string name = {});

  // The load completes over later frames; the old scenes are unloaded when
  // it does. Errors are logged and leave the loaded scenes as they were.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::kSingle);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::kSingle);
};

}  // namespace plat
