#pragma once
// One square cell of a destructible terrain as a scene component: its
// remaining material, the slab mesh built from it and one 2D edge collider
// per contour chain. The terrain creates blocks, sets their material and
// rebuilds them after each clip; a block never changes its material itself.

#include <cstdint>
#include <memory>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "game/scraping/block_geometry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace tulvane::brindle {

class DestructibleBlock : public plat::Component {
  PLAT_COMPONENT(DestructibleBlock, plat::Component)
 public:
  // Creates the dynamic mesh, its filter and the renderer. Runs inside the
  // add-component call, so the creator can set the material right after.
  // A block read from a state dump keeps the mesh, renderer and colliders it
  // was read with, and its polygons ("polygons", integer units).
  void Awake() override;

  static void Declare(plat::TypeBuilder<DestructibleBlock>& t);

  void SetMaterial(std::shared_ptr<plat::Material> material);
  // Size of the renderer's bounds in world space. Kept from the last
  // rebuild while the block, its mesh and the filter's mesh stay the same
  // (a block never moves), worked out afresh otherwise.
  glm::vec3 MeshSize() const;
  // The current material in simplified form.
  const ClipperLib::Paths& Polygons() const { return geometry_.polygons; }
  ClipperLib::Paths PolygonsValue() const { return geometry_.polygons; }
  // The material as read from a scene; the mesh and colliders come with it.
  void SetPolygonsValue(ClipperLib::Paths polygons);

  // Rebuilds polygons, mesh and colliders from a new polygon list. The
  // terrain sets this block's bounds in BlockSimplification right before.
  void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons, float width,
                                      float height, float depth);
  // The same with working lists the terrain keeps for all of its blocks.
  void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons, float width,
                                      float height, float depth, BlockRebuildScratch& scratch);
  // One collider per chain: reused in list order, surplus ones destroyed; a
  // collider whose chain is unchanged to the bit is left as it is.
  void UpdateColliders(const EdgeChains& edgesList);

  const std::shared_ptr<plat::Mesh>& GetMesh() const { return mesh_; }
  plat::MeshRenderer* Renderer() const { return meshRenderer_.Get(); }
  const std::vector<plat::Ref<plat::EdgeCollider2D>>& Colliders() const { return colliders_; }
  // The polygons and chains; the vertex arrays are the mesh's.
  const BlockGeometry& Geometry() const { return geometry_; }

  // Whether the mesh has side walls (some contour runs off the block's
  // borders). Before its first cut an interior block has none.
  bool HasSideWalls() const { return wallVertexCount_ > 0; }
  // Bounding box of the material in integer units; false when there is none.
  bool MaterialBounds(ClipperLib::IntPoint& lower, ClipperLib::IntPoint& upper) const;

 private:
  void EnsureCreated();
  void RestoreGeometry();
  void SwapVertexArrays(BlockRebuildScratch& scratch);
  void UpdateMaterialBounds();
  glm::vec3 FreshMeshSize() const;

  BlockGeometry geometry_;
  std::vector<plat::Ref<plat::EdgeCollider2D>> colliders_;
  std::shared_ptr<plat::Mesh> mesh_;
  plat::Ref<plat::MeshRenderer> meshRenderer_;
  plat::Ref<plat::MeshFilter> meshFilter_;
  // MeshSize() and what it was worked out from.
  mutable glm::vec3 size_{0.0f};
  mutable bool sizeKnown_ = false;
  mutable std::uint32_t sizeTransformVersion_ = 0;
  mutable std::uint64_t sizeMeshVersion_ = 0;
  size_t wallVertexCount_ = 0;
  bool hasMaterial_ = false;
  bool readPolygons_ = false;  // set from a scene before Awake
  ClipperLib::IntPoint materialLower_;
  ClipperLib::IntPoint materialUpper_;
};

}  // namespace tulvane::brindle
