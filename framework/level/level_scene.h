#pragma once
// One level scene of the build: a scene whose name ends in "Level" and
// digits (Level7, BonusLevel7; not Level7b or Menu), numbered by those
// digits.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "platform/scene/scene_manager.h"

namespace tulvane::hypercasual {

struct LevelSceneLoadParameters {
  plat::LoadSceneMode loadSceneMode = plat::LoadSceneMode::kSingle;
  // Scenes share the world's one physics scene: the engine has no other
  // physics mode, so the flag only travels with the parameters.
  bool localPhysicsMode = false;
};

class LevelScene {
 public:
  LevelScene() = default;
  LevelScene(std::int32_t buildIndex, std::int32_t levelIndex, std::string name, std::string path)
      : BuildIndex(buildIndex),
        LevelIndex(levelIndex),
        Name(std::move(name)),
        Path(std::move(path)) {}

  std::int32_t BuildIndex = -1;
  std::int32_t LevelIndex = 0;
  std::string Name;
  std::string Path;

  // Replacing every loaded scene (the survivors stay).
  virtual ~LevelScene() = default;
  virtual void Load() const { Load(plat::LoadSceneMode::kSingle); }
  virtual void Load(plat::LoadSceneMode mode) const;
  virtual void Load(const LevelSceneLoadParameters& parameters) const {
    Load(parameters.loadSceneMode);
  }
  virtual std::shared_ptr<plat::AsyncOperation> LoadAsync() const {
    return LoadAsync(plat::LoadSceneMode::kSingle);
  }
  virtual std::shared_ptr<plat::AsyncOperation> LoadAsync(plat::LoadSceneMode mode) const;
  virtual std::shared_ptr<plat::AsyncOperation> LoadAsync(
      const LevelSceneLoadParameters& parameters) const {
    return LoadAsync(parameters.loadSceneMode);
  }

  // The level number of a scene name: the digits after a final "Level";
  // none when the name is not a level scene's. Digits that do not fit a
  // 32-bit number are an error.
  static std::optional<std::int32_t> LevelIndexOf(std::string_view sceneName);
  // The level scenes of the build, in build order.
  static std::vector<LevelScene> FindInBuild();
};

}  // namespace tulvane::hypercasual
