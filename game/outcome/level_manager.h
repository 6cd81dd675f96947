#pragma once
// Paints the level's ground: every object tagged "Ground" takes the ground
// material of the level's settings when the level is created.

#include <memory>
#include <string_view>

#include "game/outcome/level_settings.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

class LevelManager : public plat::Component {
  PLAT_COMPONENT(LevelManager, plat::Component)
 public:
  std::shared_ptr<LevelSettings> settings;

  static void Declare(plat::TypeBuilderFor<LevelManager> auto& t) {
    t.Field("settings", &LevelManager::settings);
  }

  void Awake() override;
  // Untagged objects are never repainted.
  virtual void ChangeMaterialOffAllChilds(const std::shared_ptr<plat::Material>& material,
                                          std::string_view tag);
};

}  // namespace tulvane::brindle
