#include "start_scene.h"

#include "platform/scene/scene_manager.h"

namespace brindle_app {

void LoadStartScene(const std::string& which) {
  using plat::SceneManager;
  if (which.empty()) {
    SceneManager::LoadScene(0);
    return;
  }
  bool digits = which.find_first_not_of("0123456789") == std::string::npos;
  if (digits) {
    SceneManager::LoadScene(std::stoi(which));
  } else if (SceneManager::BuildIndexByName(which) >= 0) {
    SceneManager::LoadScene(which);
  } else {
    SceneManager::LoadSceneFile(which);
  }
}

}  // namespace brindle_app
