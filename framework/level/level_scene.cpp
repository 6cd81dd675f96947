/*
 * Recognises level scenes by name and loads them by build index. FindInBuild walks the build's
 * scenes and keeps those for which LevelIndexOf finds a number.
 */
#include "framework/level/level_scene.h"

#include <charconv>
#include <filesystem>
#include <regex>

#include "platform/core/error.h"

namespace tulvane::hypercasual {

void LevelScene::Load(plat::LoadSceneMode mode) const {
  plat::SceneManager::LoadScene(BuildIndex, mode);
}

std::shared_ptr<plat::AsyncOperation> LevelScene::LoadAsync(plat::LoadSceneMode mode) const {
  return plat::SceneManager::LoadSceneAsync(BuildIndex, mode);
}

std::optional<std::int32_t> LevelScene::LevelIndexOf(std::string_view sceneName) {
  // Anchored only at the end, so any prefix passes: Level2Level10 gives 10, and Level007 gives 7.
  static const std::regex pattern("Level(\\d+)$");
  std::string name(sceneName);
  std::smatch m;
  if (!std::regex_search(name, m, pattern)) return std::nullopt;
  std::string digits = m[1].str();
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Level2147483648 is one above the largest 32-bit value and throws, which also ends a
  // FindInBuild that meets it.
  if (ec != std::errc() || end != digits.data() + digits.size())
    throw plat::Error("level scene '" + name + "': its number does not fit a 32-bit integer");
  return value;
}

std::vector<LevelScene> LevelScene::FindInBuild() {
  std::vector<LevelScene> out;
  int count = plat::SceneManager::SceneCountInBuildSettings();
  for (int i = 0; i < count; ++i) {
    std::string path = plat::SceneManager::GetScenePathByBuildIndex(i);
    std::string name = plat::SceneManager::GetSceneNameByBuildIndex(i);
    // Numbers may repeat or skip: Level7 and BonusLevel7 are both kept as 7.
    if (auto n = LevelIndexOf(name)) out.emplace_back(i, *n, name, path);
  }
  return out;
}

}  // namespace tulvane::hypercasual
