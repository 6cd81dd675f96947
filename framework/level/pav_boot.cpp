/*
 * Loads the requested scene alone when it is the boot scene or its name yields no level index, and
 * otherwise loads the boot scene with the level added to it.
 */
#include "framework/level/pav_boot.h"

#include "framework/level/level_scene.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace tulvane::hypercasual {

namespace {
constexpr int kBootBuildIndex = 0;
}

void PavLoadStartScene(int buildIndex) {
  using plat::SceneManager;
  std::string name = SceneManager::GetSceneNameByBuildIndex(buildIndex);
  if (buildIndex == kBootBuildIndex || !LevelScene::LevelIndexOf(name)) {
    SceneManager::LoadScene(buildIndex);
    return;
  }
  SceneManager::LoadScene(kBootBuildIndex);
  plat::Scene* level =
      SceneManager::LoadSceneFile(SceneManager::GetScenePathByBuildIndex(buildIndex),
                                  plat::LoadSceneMode::kAdditive, buildIndex, name);
  // PavLevelManager::Start reads the active scene to learn which level is being played.
  plat::World::Get().SetActiveScene(level);
}

}  // namespace tulvane::hypercasual
