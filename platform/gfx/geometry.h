#pragma once
// What a backend uploads: vertex streams and triangle indices with a version
// and the ranges edited since the last upload. Meshes and merged chunks are
// both seen through this view.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace plat {

struct GeometryView {
  // Identifies the source; the cache drops its copy once `owner` is gone.
  const void* key = nullptr;
  std::weak_ptr<const void> owner;
  std::span<const Vec3> positions;
  std::span<const Vec3> normals;  // empty, or one per position
  std::span<const Vec4> colors;   // empty, or one per position
  std::span<const std::uint32_t> indices;
  std::uint64_t version = 0;
  IndexRange dirtyVertices, dirtyIndices;

  static GeometryView Of(const std::shared_ptr<Mesh>& mesh);
};

// Geometry that the renderer builds itself (merged chunks, baked strips,
// particle quads).
struct OwnedGeometry {
  std::vector<Vec3> positions, normals;
  std::vector<Vec4> colors;
  std::vector<std::uint32_t> indices;
  std::uint64_t version = 1;
  IndexRange dirtyVertices, dirtyIndices;

  void MarkAllDirty() {
    ++version;
    dirtyVertices = {0, static_cast<std::uint32_t>(positions.size())};
    dirtyIndices = {0, static_cast<std::uint32_t>(indices.size())};
  }
  void Widen(IndexRange& r, IndexRange add) {
    if (add.Empty()) return;
    r = r.Empty() ? add : IndexRange{std::min(r.begin, add.begin), std::max(r.end, add.end)};
  }
  void ClearDirty() { dirtyVertices = dirtyIndices = {}; }
};

GeometryView ViewOf(const std::shared_ptr<OwnedGeometry>& g);

}  // namespace plat
