#include "game/scraping/destructible_block.h"

#include <algorithm>
#include <cstring>

#include "game/scraping/polygon_fields.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/mesh_filter.h"

namespace tulvane::brindle {
namespace {

// Compared as bits, so that an unchanged chain means an unchanged state.
bool SameBits(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec2)) == 0);
}

}  // namespace

void DestructibleBlock::Declare(plat::TypeBuilder<DestructibleBlock>& t) {
  t.Property("polygons", &DestructibleBlock::PolygonsValue, &DestructibleBlock::SetPolygonsValue);
}

void DestructibleBlock::Awake() {
  EnsureCreated();
  if (readPolygons_) RestoreGeometry();
}

void DestructibleBlock::SetPolygonsValue(ClipperLib::Paths polygons) {
  geometry_.polygons = std::move(polygons);
  readPolygons_ = true;
  UpdateMaterialBounds();
}

void DestructibleBlock::EnsureCreated() {
  if (mesh_) return;
  plat::MeshFilter* filter = Obj().GetComponent<plat::MeshFilter>();
  if (!filter) filter = Obj().AddComponent<plat::MeshFilter>();
  // A block read from a scene comes with its mesh and colliders.
  if (readPolygons_ && filter->GetMesh()) {
    mesh_ = filter->GetMesh();
    for (plat::EdgeCollider2D* c : Obj().GetComponents<plat::EdgeCollider2D>())
      colliders_.push_back(c);
  } else {
    mesh_ = plat::Mesh::Create(Obj().Name());
    filter->SetMesh(mesh_);
  }
  meshFilter_ = filter;
  mesh_->MarkDynamic();
  plat::MeshRenderer* renderer = Obj().GetComponent<plat::MeshRenderer>();
  if (!renderer) renderer = Obj().AddComponent<plat::MeshRenderer>();
  meshRenderer_ = renderer;
}

void DestructibleBlock::SetMaterial(std::shared_ptr<plat::Material> material) {
  EnsureCreated();
  if (plat::MeshRenderer* r = meshRenderer_.Get()) r->SetSharedMaterial(std::move(material));
}

glm::vec3 DestructibleBlock::MeshSize() const {
  const plat::MeshFilter* f = meshFilter_.Get();
  const bool same = sizeKnown_ && meshRenderer_.Get() && f && f->mesh == mesh_ && mesh_ &&
                    Tf().Version() == sizeTransformVersion_ && mesh_->Version() == sizeMeshVersion_;
  if (same) return size_;
  return FreshMeshSize();
}

glm::vec3 DestructibleBlock::FreshMeshSize() const {
  const plat::MeshRenderer* r = meshRenderer_.Get();
  const plat::MeshFilter* f = meshFilter_.Get();
  sizeKnown_ = false;
  if (!r) return glm::vec3(0.0f);
  size_ = r->WorldBounds().Size();
  // Kept only for the block's own mesh in its own filter, the renderer's
  // source of bounds; the placement is read before its version.
  if (f && mesh_ && f->mesh == mesh_ && r->GetComponent<plat::MeshFilter>() == f) {
    sizeTransformVersion_ = Tf().Version();
    sizeMeshVersion_ = mesh_->Version();
    sizeKnown_ = true;
  }
  return size_;
}

bool DestructibleBlock::MaterialBounds(ClipperLib::IntPoint& lower,
                                       ClipperLib::IntPoint& upper) const {
  if (!hasMaterial_) return false;
  lower = materialLower_;
  upper = materialUpper_;
  return true;
}

void DestructibleBlock::UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons,
                                                       float width, float height, float depth) {
  BlockRebuildScratch scratch;
  UpdateGeometryWithMoreVertices(inPolygons, width, height, depth, scratch);
}

void DestructibleBlock::UpdateGeometryWithMoreVertices(const ClipperLib::Paths& inPolygons,
                                                       float width, float height, float depth,
                                                       BlockRebuildScratch& scratch) {
  EnsureCreated();
  // The polygons before the rebuild go aside (a swap: no copy); a rebuild
  // from the block's own polygons reads them there.
  const bool own = &inPolygons == &geometry_.polygons;
  geometry_.polygons.swap(scratch.previousPolygons);
  const ClipperLib::Paths& source = own ? scratch.previousPolygons : inPolygons;
  // The vertex arrays are built in the terrain's storage and copied into the
  // mesh; the block keeps its polygons and chains only.
  SwapVertexArrays(scratch);
  try {
    brindle::UpdateGeometryWithMoreVertices(source, width, height, depth, geometry_, scratch);
    // The rebuild's own arrays, indices below the vertex count by
    // construction; the normals equal a recalculation. The mesh is left as
    // it was when this fails.
    mesh_->SetGeneratedArrays(geometry_.vertices, geometry_.uvs, geometry_.triangles,
                              geometry_.normals);
  } catch (...) {
    // Out of memory part way: the block keeps its material, its mesh and
    // its colliders, and its chains are read back from the colliders.
    SwapVertexArrays(scratch);
    geometry_.polygons.swap(scratch.previousPolygons);
    RestoreGeometry();
    throw;
  }
  SwapVertexArrays(scratch);

  size_t topCount = 0;
  for (const ClipperLib::Path& p : geometry_.polygons) topCount += p.size();
  wallVertexCount_ = mesh_->VertexCount() - topCount;
  UpdateMaterialBounds();
  FreshMeshSize();

  UpdateColliders(geometry_.edgesList);
}

void DestructibleBlock::SwapVertexArrays(BlockRebuildScratch& scratch) {
  geometry_.vertices.swap(scratch.vertices);
  geometry_.uvs.swap(scratch.uvs);
  geometry_.triangles.swap(scratch.triangles);
  geometry_.normals.swap(scratch.normals);
}

// The chains as the last rebuild left them, from the colliders read with the
// polygons: no rebuild, so nothing is simplified twice.
void DestructibleBlock::RestoreGeometry() {
  geometry_.edgesList.clear();
  for (const plat::Ref<plat::EdgeCollider2D>& c : colliders_)
    if (c) geometry_.edgesList.push_back(c->Points());
  size_t topCount = 0;
  for (const ClipperLib::Path& p : geometry_.polygons) topCount += p.size();
  const size_t vertexCount = mesh_->VertexCount();
  wallVertexCount_ = vertexCount > topCount ? vertexCount - topCount : 0;
  UpdateMaterialBounds();
}

void DestructibleBlock::UpdateMaterialBounds() {
  hasMaterial_ = false;
  for (const ClipperLib::Path& polygon : geometry_.polygons) {
    for (const ClipperLib::IntPoint& p : polygon) {
      if (!hasMaterial_) {
        materialLower_ = materialUpper_ = p;
        hasMaterial_ = true;
        continue;
      }
      materialLower_.X = std::min(materialLower_.X, p.X);
      materialLower_.Y = std::min(materialLower_.Y, p.Y);
      materialUpper_.X = std::max(materialUpper_.X, p.X);
      materialUpper_.Y = std::max(materialUpper_.Y, p.Y);
    }
  }
}

void DestructibleBlock::UpdateColliders(const EdgeChains& edgesList) {
  const size_t need = edgesList.size();
  while (colliders_.size() < need) colliders_.push_back(Obj().AddComponent<plat::EdgeCollider2D>());
  while (colliders_.size() > need) {
    if (plat::EdgeCollider2D* c = colliders_.back().Get()) GetWorld().Destroy(c);
    colliders_.pop_back();
  }
  for (size_t i = 0; i < need; ++i) {
    // A collider destroyed from outside is replaced in its slot.
    if (!colliders_[i]) colliders_[i] = Obj().AddComponent<plat::EdgeCollider2D>();
    // Most cuts change one chain of a block; the others keep their points.
    if (!SameBits(colliders_[i]->PointsRef(), edgesList[i])) colliders_[i]->SetPoints(edgesList[i]);
  }
}

PLAT_REGISTER(DestructibleBlock);

}  // namespace tulvane::brindle
