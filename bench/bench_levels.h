#pragma once
// The levels of the build list (names "Level" + digits) and the longest of
// them: the one whose object "Finish" lies farthest along the course.

#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"

namespace bench {

inline std::vector<std::string> BuildLevels() {
  plat::World w;
  std::vector<std::string> levels;
  const std::regex level("Level[0-9]+");
  for (int i = 0; i < plat::SceneManager::SceneCountInBuildSettings(); ++i) {
    std::string name = plat::SceneManager::GetSceneNameByBuildIndex(i);
    if (std::regex_match(name, level)) levels.push_back(std::move(name));
  }
  return levels;
}

// Empty when no level loads with a finish line.
inline std::string LongestLevel() {
  plat::Log::Init(false);
  std::string longest;
  float farthest = 0.0f;
  for (const std::string& name : BuildLevels()) {
    plat::World w;
    plat::RegisterBuiltinMeshes();
    plat::SceneManager::LoadScene(name);
    const plat::Object* finish = w.Find("Finish");
    if (!finish) continue;
    const float z = finish->Tf().Position().z;
    if (longest.empty() || z > farthest) {
      longest = name;
      farthest = z;
    }
  }
  return longest;
}

}  // namespace bench
