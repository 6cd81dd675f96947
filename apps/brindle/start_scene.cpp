/*
 * Chooses how to load the start scene by testing the text in a fixed order, digits before names,
 * so a scene whose name is all digits can't be reached by name.
 */
#include "start_scene.h"

#include <charconv>

#include "framework/level/pav_boot.h"
#include "platform/core/error.h"
#include "platform/scene/scene_manager.h"

namespace brindle_app {

// A level is started with the boot scene's services beside it.
void LoadStartScene(const std::string& which) {
  using plat::SceneManager;
  if (which.empty()) {
    tulvane::hypercasual::PavLoadStartScene(0);
    return;
  }
  bool digits = which.find_first_not_of("0123456789") == std::string::npos;
  if (digits) {
    int index = 0;
    auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), index);
    // The text is all digits here, so this catches a number too large for int, such as
    // 99999999999.
    if (ec != std::errc() || end != which.data() + which.size())
      throw plat::Error("no scene with build index " + which + " in the build list");
    tulvane::hypercasual::PavLoadStartScene(index);
  } else if (int index = SceneManager::BuildIndexByName(which); index >= 0) {
    tulvane::hypercasual::PavLoadStartScene(index);
  } else {
    SceneManager::LoadSceneFile(which);
  }
}

}  // namespace brindle_app
