#pragma once
// The two materials of a level, set in the scene: the surface layer (its
// blocks and the bridge trail) and every curl.

#include <memory>

#include "platform/core/world.h"
#include "platform/render/material.h"

namespace tulvane::brindle {

class Environment : public plat::Component {
  PLAT_COMPONENT(Environment, plat::Component)
 public:
  std::shared_ptr<plat::Material> destructibleTerrainMaterial;
  std::shared_ptr<plat::Material> rollMaterial;
  static void Declare(plat::TypeBuilderFor<Environment> auto& t) {
    t.Field("destructibleTerrainMaterial", &Environment::destructibleTerrainMaterial)
        .Field("rollMaterial", &Environment::rollMaterial);
  }
  const std::shared_ptr<plat::Material>& DestructibleTerrainMaterial() const { return destructibleTerrainMaterial; }
  const std::shared_ptr<plat::Material>& RollMaterial() const { return rollMaterial; }
};

}  // namespace tulvane::brindle
