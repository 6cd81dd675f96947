#pragma once
// Draws the strip a bridging racer leaves behind: a trail object made from a
// template on the first run request and moved to the racer on every one.
// Stopping leaves the strip where it is; the next run starts a new one.

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/scene/scene_fwd.h"

namespace tulvane::brindle {

class TrailRendererController : public plat::Component {
  PLAT_COMPONENT(TrailRendererController, plat::Component)
 public:
  float offsetY = 0.01f;
  std::shared_ptr<plat::Template> trailTemplate;
  plat::Ref<plat::Object> trailStartPoint;
  plat::Ref<plat::Object> trailItemsParent;
  bool hasInstance = false;
  plat::Ref<plat::Object> trailObject;
  std::shared_ptr<plat::Material> trailMaterial;
  std::string trailItemsParentPrefixName = "Trails";
  plat::Ref<plat::Object> owner;

  static void Declare(plat::TypeBuilder<TrailRendererController>& t);

  void Start() override;

  void Run();
  void RunAt(plat::Vec3 position);
  void Stop();
  void CheckHasInstance();

  bool IsRunning() const { return static_cast<bool>(trailObject); }
  const std::shared_ptr<plat::Template>& TrailTemplate() const { return trailTemplate; }
  const std::string& TrailItemsParentPrefixName() const { return trailItemsParentPrefixName; }
  void SetTrailItemsParentPrefixName(std::string n) { trailItemsParentPrefixName = std::move(n); }
  plat::Object* Owner() const { return owner.Get(); }
  void SetOwner(plat::Object* o) { owner = o; }
};

}  // namespace tulvane::brindle
