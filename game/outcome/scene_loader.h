#pragma once
// The game's own scene loads: reload the level, or go on to the next one
// after a win. Reached through Instance; made on first use, it outlives the
// scene it loads away from, so its loading routine keeps running.

#include "foundation/singletons/singleton.h"
#include "platform/core/routine.h"

namespace tulvane::brindle {

class SceneLoader : public tulvane::Singleton<SceneLoader> {
  PLAT_COMPONENT(SceneLoader, tulvane::Singleton<SceneLoader>)
 public:
  // Build indices, despite the names: the scene last reloaded and the one
  // last asked for as the next level.
  int currentSceneName = 0;
  int nextSceneName = 0;

  static void Declare(plat::TypeBuilderFor<SceneLoader> auto& t) {
    t.Field("currentSceneName", &SceneLoader::currentSceneName)
        .Range(-1, 1000000)
        .Field("nextSceneName", &SceneLoader::nextSceneName)
        .Range(-1, 1000000);
  }

  virtual void LoadCurrentScene();
  // Only after the user's racer has won. After the last level of the build
  // the first level follows.
  virtual void LoadNextScene();
  virtual plat::Routine LoadAsyncScene(int sceneName);

  // The build index that follows `buildIndex`: the next scene of the build,
  // or the first level scene after the last level.
  static int NextBuildIndex(int buildIndex);
};

}  // namespace tulvane::brindle
