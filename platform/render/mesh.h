#pragma once
// Triangle meshes as plain data: positions, 32-bit triangle indices,
// texture coordinates and normals, with local bounds. A drawing backend
// uploads what changed: each edit bumps Version() and widens the dirty
// ranges until the backend calls ClearDirty().
//
// Besides whole replacement (Clear, SetVertices, SetTriangles, SetUVs,
// RecalculateNormals) a mesh can be edited at its end: append vertices with
// their triangles, drop the last ones, rewrite a trailing range. Those edits
// update the bounds and the normals of the touched vertices only, with
// results bit-identical to a whole rebuild, so a mesh that grows by a ring a
// frame costs the same each frame however long it is.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/render/bounds.h"

namespace plat {

// Half-open range [begin, end) of vertex or index positions.
struct IndexRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool Empty() const { return begin >= end; }
  std::uint32_t Count() const { return Empty() ? 0 : end - begin; }
};

class Mesh : public Asset {
  PLAT_ASSET(Mesh, Asset)
 public:
  static std::shared_ptr<Mesh> Create(std::string name = {});

  // --- Whole replacement -------------------------------------------------
  void Clear();
  // Drops UVs and normals when the vertex count changes. An error when the
  // current triangles use vertices beyond the new count.
  // Copies reuse the mesh's own storage; temporaries are moved in.
  void SetVertices(const std::vector<Vec3>& vertices);
  void SetVertices(std::vector<Vec3>&& vertices);
  // A multiple of three indices below the vertex count, else an error.
  void SetTriangles(const std::vector<std::uint32_t>& indices);
  void SetTriangles(std::vector<std::uint32_t>&& indices);
  // Empty, or one per vertex, else an error.
  void SetUVs(const std::vector<Vec2>& uvs);
  void SetUVs(std::vector<Vec2>&& uvs);
  // Empty, or one per vertex, else an error.
  void SetNormals(const std::vector<Vec3>& normals);
  void SetNormals(std::vector<Vec3>&& normals);
  // For geometry the program generated itself: all four arrays at once, as
  // Clear and the four setters would leave them, without the setters' scan
  // of every index, which is there for outside data (files, scripts). The
  // caller vouches that the indices are below the vertex count; the counts
  // are still checked (whole triangles, UVs and normals empty or one per
  // vertex), and debug builds check the indices too.
  void SetGeneratedArrays(const std::vector<Vec3>& vertices, const std::vector<Vec2>& uvs,
                          const std::vector<std::uint32_t>& indices,
                          const std::vector<Vec3>& normals);
  // Area-weighted: each vertex gets the normalised sum of the unnormalised
  // face normals (cross(b - a, c - a)) of its triangles; zero when it has none.
  void RecalculateNormals();
  void RecalculateBounds();

  // --- Range edits at the end --------------------------------------------
  // Appends vertices (and their UVs, when the mesh has UVs) and triangles,
  // which may use any vertex. Normals are kept for the whole mesh.
  void AppendVertices(std::span<const Vec3> vertices, std::span<const Vec2> uvs,
                      std::span<const std::uint32_t> indices);
  // Drops the last `vertexCount` vertices and `indexCount` indices; an error
  // (and no change) when a remaining triangle uses a dropped vertex.
  void RemoveLast(std::uint32_t vertexCount, std::uint32_t indexCount);
  // Rewrites positions (and UVs, when given) from `first` on. Cheap near the
  // end of the mesh: bounds are rebuilt from `first` to the end.
  void SetVertexRange(std::uint32_t first, std::span<const Vec3> vertices,
                      std::span<const Vec2> uvs = {});
  // Vertices whose normal or running bounds the last range edit recomputed.
  std::uint32_t LastEditTouchedVertices() const { return lastTouched_; }

  // --- Reads ---------------------------------------------------------------
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Triangles() const { return indices_; }
  const std::vector<Vec2>& UVs() const { return uvs_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }
  std::uint32_t IndexCount() const { return static_cast<std::uint32_t>(indices_.size()); }
  const Bounds& GetBounds() const { return bounds_; }

  // A hint for the backend: this mesh changes often.
  bool IsDynamic() const { return dynamic_; }
  void MarkDynamic(bool dynamic = true) { dynamic_ = dynamic; }

  // --- For a drawing backend ---------------------------------------------
  std::uint64_t Version() const { return version_; }
  IndexRange DirtyVertices() const { return dirtyVertices_; }
  IndexRange DirtyIndices() const { return dirtyIndices_; }
  void ClearDirty() { dirtyVertices_ = dirtyIndices_ = {}; }

 private:
  void Touch(IndexRange vertices, IndexRange indices);
  void ClampDirty();
  void CheckVertices(std::size_t count) const;
  void CheckTriangles(const std::vector<std::uint32_t>& indices) const;
  void CheckUVs(std::size_t count) const;
  void CheckNormals(std::size_t count) const;
  void VerticesChanged(std::size_t newCount);
  // Incremental state: triangles per vertex (ascending) and running bounds.
  void BeginTracking();
  void DropTracking() {
    tracking_ = false;
    adjacency_.clear();
    runMin_.clear();
    runMax_.clear();
  }
  void RebuildRunningBounds(std::uint32_t from);
  void UpdateBoundsFromRunning();
  void RecomputeNormal(std::uint32_t v);
  Vec3 FaceNormal(std::uint32_t triangle) const;

  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Vec2> uvs_;
  std::vector<Vec3> normals_;
  Bounds bounds_;
  bool dynamic_ = false;

  std::uint64_t version_ = 0;
  IndexRange dirtyVertices_, dirtyIndices_;
  std::uint32_t lastTouched_ = 0;

  bool tracking_ = false;
  std::vector<std::vector<std::uint32_t>> adjacency_;
  std::vector<Vec3> runMin_, runMax_;  // bounds of vertices [0, i]
  std::vector<std::uint32_t> scratch_;
};

}  // namespace plat
