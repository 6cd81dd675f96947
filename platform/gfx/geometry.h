#pragma once
// What a backend uploads: vertex streams and triangle indices with a version
// and the ranges edited since the last upload. Meshes and merged chunks are
// both seen through this view.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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
  IndexRange dirtyVertices, dirtyIndices;  // the hull of what was edited
  // The edited parts of those hulls, sorted and disjoint; when empty, the
  // whole hull is edited. Far-apart edits then upload only themselves.
  std::span<const IndexRange> vertexSpans, indexSpans;

  std::span<const IndexRange> DirtyVertexSpans() const {
    return vertexSpans.empty() ? std::span<const IndexRange>(&dirtyVertices, 1) : vertexSpans;
  }
  std::span<const IndexRange> DirtyIndexSpans() const {
    return indexSpans.empty() ? std::span<const IndexRange>(&dirtyIndices, 1) : indexSpans;
  }

  static GeometryView Of(const std::shared_ptr<Mesh>& mesh);
};

// Geometry that the renderer builds itself (merged chunks, baked strips,
// particle quads).
struct OwnedGeometry {
  std::vector<Vec3> positions, normals;
  std::vector<Vec4> colors;
  std::vector<std::uint32_t> indices;
  std::uint64_t version = 1;
  IndexRange dirtyVertices, dirtyIndices;           // hulls of the spans below
  std::vector<IndexRange> vertexSpans, indexSpans;  // sorted, disjoint, not touching

  void MarkAllDirty() {
    ++version;
    ClearDirty();
    MarkDirty({0, static_cast<std::uint32_t>(positions.size())},
              {0, static_cast<std::uint32_t>(indices.size())});
  }
  // Adds edited ranges; the caller bumps the version.
  void MarkDirty(IndexRange vertices, IndexRange indices) {
    Add(dirtyVertices, vertexSpans, vertices);
    Add(dirtyIndices, indexSpans, indices);
  }
  void ClearDirty() {
    dirtyVertices = dirtyIndices = {};
    vertexSpans.clear();
    indexSpans.clear();
  }

 private:
  // Keeps each edit its own span, joining only those that overlap or touch.
  static void Add(IndexRange& hull, std::vector<IndexRange>& spans, IndexRange add) {
    if (add.Empty()) return;
    hull = hull.Empty() ? add
                        : IndexRange{std::min(hull.begin, add.begin), std::max(hull.end, add.end)};
    // First span that ends at or after add.begin, and first that starts after add.end.
    auto first = std::lower_bound(spans.begin(), spans.end(), add.begin,
                                  [](const IndexRange& s, std::uint32_t b) { return s.end < b; });
    auto last = std::upper_bound(first, spans.end(), add.end,
                                 [](std::uint32_t e, const IndexRange& s) { return e < s.begin; });
    if (first != last) {
      add.begin = std::min(add.begin, first->begin);
      add.end = std::max(add.end, std::prev(last)->end);
      first = spans.erase(first, last);
    }
    spans.insert(first, add);
  }
};

GeometryView ViewOf(const std::shared_ptr<OwnedGeometry>& g);

}  // namespace plat
