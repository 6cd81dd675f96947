#pragma once
// Turns a drawn trail into a collider: re-bakes the trail's strip into a
// mesh (shown and used by a convex mesh collider) whenever its point count
// changes, while moving its own object forward.

#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/trail_renderer.h"

namespace tulvane::brindle {

class TrailRendererMeshBaker : public plat::Component {
  PLAT_COMPONENT(TrailRendererMeshBaker, plat::Component)
 public:
  plat::Ref<plat::TrailRenderer> trailRenderer;
  std::shared_ptr<plat::Material> material;
  float speed = 1;
  int positionCount = 0;
  std::vector<plat::Vec3> vertices;

  static void Declare(plat::TypeBuilder<TrailRendererMeshBaker>& t);
  void Start() override;
  void Update() override;
  void Bake();

  plat::Object* BakedObject() const { return baked_.Get(); }

 private:
  std::shared_ptr<plat::Mesh> mesh_;
  plat::Ref<plat::Object> baked_;
};

}  // namespace tulvane::brindle
