/*
 * Starts asynchronous scene loads by build index, either for the active scene again or for the one
 * that follows it. Both requests note the index in a field and start LoadAsyncScene, which waits
 * frame by frame until the load is done.
 */
#include "game/outcome/scene_loader.h"

#include "framework/level/level_scene.h"
#include "game/racer/layers.h"
#include "game/racer/success_fail.h"
#include "platform/core/error.h"
#include "platform/scene/scene_manager.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(SceneLoader);

void SceneLoader::LoadCurrentScene() {
  plat::Scene* active = GetWorld().ActiveScene();
  if (!active) throw plat::Error("SceneLoader: no active scene to reload");
  currentSceneName = active->BuildIndex();
  StartRoutine(LoadAsyncScene(currentSceneName));
}

void SceneLoader::LoadNextScene() {
  plat::Object* player = GetWorld().FindWithTag(Tags::Player);
  SuccessFail* sf = player ? player->GetComponent<SuccessFail>() : nullptr;
  if (!sf) throw plat::MissingReferenceError("SceneLoader: no user's racer with a SuccessFail");
  // A missing racer is an error, but a racer that has not won just makes the request do nothing.
  if (sf->State() != GameState::Success) return;
  plat::Scene* active = GetWorld().ActiveScene();
  // With no active scene, -1 makes the next index 0, the first scene of the build.
  nextSceneName = NextBuildIndex(active ? active->BuildIndex() : -1);
  StartRoutine(LoadAsyncScene(nextSceneName));
}

int SceneLoader::NextBuildIndex(int buildIndex) {
  std::vector<hypercasual::LevelScene> levels = hypercasual::LevelScene::FindInBuild();
  // With levels at 1, 2 and 3 in a build of 5 scenes, 2 gives 3, and 3 goes back to 1 although
  // scene 4 exists. From 4, which is no level, index 5 is past the end, so the first level
  // follows.
  bool isLevel = false, levelFollows = false;
  for (const auto& l : levels) {
    isLevel = isLevel || l.BuildIndex == buildIndex;
    levelFollows = levelFollows || l.BuildIndex > buildIndex;
  }
  // The last level starts the levels over.
  if (isLevel && !levelFollows) return levels.front().BuildIndex;
  int next = buildIndex + 1;
  if (next < plat::SceneManager::SceneCountInBuildSettings()) return next;
  return levels.empty() ? 0 : levels.front().BuildIndex;
}

plat::Routine SceneLoader::LoadAsyncScene(int sceneName) {
  auto operation = plat::SceneManager::LoadSceneAsync(sceneName, plat::LoadSceneMode::kSingle);
  while (!operation->IsDone()) co_await plat::NextFrame{};
}

}  // namespace tulvane::brindle
