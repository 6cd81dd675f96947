#pragma once
// The look of one level: its ground material, and the trail, curl and
// surface materials it carries (those three are taken from the level's
// Environment instead; nothing reads them here).

#include <memory>

#include "platform/core/asset.h"
#include "platform/render/material.h"

namespace tulvane::brindle {

class LevelSettings : public plat::Asset {
  PLAT_ASSET(LevelSettings, plat::Asset)
 public:
  std::shared_ptr<plat::Material> groundMaterial;
  std::shared_ptr<plat::Material> trailMaterial;
  std::shared_ptr<plat::Material> curlMaterial;
  std::shared_ptr<plat::Material> destructibleTerrainMaterial;

  static void Declare(plat::TypeBuilderFor<LevelSettings> auto& t) {
    t.Field("groundMaterial", &LevelSettings::groundMaterial)
        .Field("trailMaterial", &LevelSettings::trailMaterial)
        .Field("curlMaterial", &LevelSettings::curlMaterial)
        .Field("destructibleTerrainMaterial", &LevelSettings::destructibleTerrainMaterial);
  }

  // None when the asset sets none.
  const std::shared_ptr<plat::Material>& GroundMaterial() const { return groundMaterial; }
  const std::shared_ptr<plat::Material>& TrailMaterial() const { return trailMaterial; }
  const std::shared_ptr<plat::Material>& CurlMaterial() const { return curlMaterial; }
  const std::shared_ptr<plat::Material>& DestructibleTerrainMaterial() const {
    return destructibleTerrainMaterial;
  }
};

}  // namespace tulvane::brindle
