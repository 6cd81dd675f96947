#pragma once
// Draws the mesh of the object's mesh filter with a material.

#include <memory>

#include "platform/core/component.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace plat {

class Object;

class MeshRenderer : public Component {
  PLAT_COMPONENT(MeshRenderer, Component)
 public:
  static void Declare(TypeBuilderFor<MeshRenderer> auto& t) {
    t.Property("material", &MeshRenderer::SharedMaterial, &MeshRenderer::SetSharedMaterial);
  }
  void Awake() override;
  void OnDestroy() override;

  // The material slot as it is (a per-instance copy once one was made).
  std::shared_ptr<Material> SharedMaterial() const { return material_; }
  // Assigning a shared material drops this renderer's own copy.
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of its material, made on first access, so that
  // changing it leaves other renderers alone.
  const std::shared_ptr<Material>& GetMaterial();
  bool HasInstanceMaterial() const { return instanced_; }

  // Local bounds of the shown mesh (empty box at the origin without one).
  Bounds LocalBounds() const;
  // The world-axis box around the mesh's local bounds through the object's
  // transform; current as soon as the mesh was edited.
  Bounds WorldBounds() const;

  // The box around `local` carried through `localToWorld` (its eight corners).
  static Bounds WorldBoundsOf(const Bounds& local, const Mat4& localToWorld);
  // World bounds of the first mesh renderer in `root` or its descendants, in
  // depth-first order; for a template that is not in a scene, relative to
  // the template root's own placement. False when there is none.
  static bool FindWorldBounds(const Object& root, Bounds& out);

 private:
  std::shared_ptr<Material> material_;
  bool instanced_ = false;
  // In the world's renderer list: a scene of thousands of blocks then adds
  // each one without searching the list for it.
  bool listed_ = false;
};

}  // namespace plat
