/*
 * Keeps a mesh's arrays, bounds and dirty ranges in step through two kinds of edit. Whole
 * replacements check their input, swap an array and drop the tracking state if it no longer fits.
 * Range edits check too, then call BeginTracking, which builds the triangle lists per vertex and
 * the running bounds when they are missing. They collect the affected vertices in scratch_,
 * recompute just those normals and read the bounds off the last running entry. Both kinds finish
 * in Touch, which tells a backend what changed.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cassert>

#include "platform/core/error.h"
#include "platform/core/type_builder.h"

namespace plat {
namespace {
// The zero case covers vertices without triangles and those whose triangles have no area; dividing
// there would give NaN.
Vec3 NormalizeOrZero(Vec3 v) {
  float len = glm::length(v);
  return len > 0 ? v / len : Vec3(0);
}
std::string Count(std::size_t n) {
  return std::to_string(n);
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  auto m = std::make_shared<Mesh>();
  m->SetName(std::move(name));
  return m;
}

// --- Whole replacement ----------------------------------------------------

void Mesh::Clear() {
  DropTracking();
  vertices_.clear();
  indices_.clear();
  uvs_.clear();
  normals_.clear();
  bounds_ = {};
  lastTouched_ = 0;
  // Adds no range, but still bumps the version and clamps both dirty ranges to the emptied arrays,
  // which clears them.
  Touch({}, {});
}

void Mesh::CheckVertices(std::size_t count) const {
  for (std::uint32_t i : indices_)
    if (i >= count)
      throw Error("mesh '" + Name() + "': " + Count(count) +
                  " vertices are too few for its triangles (index " + Count(i) + ")");
}

// Must run before vertices_ is replaced, because it compares the new count with the old size. With
// an equal count the UVs and normals stay as they are, so the normals describe the old positions
// until they are recalculated.
void Mesh::VerticesChanged(std::size_t newCount) {
  DropTracking();
  if (newCount != vertices_.size()) {
    uvs_.clear();
    normals_.clear();
  }
}

void Mesh::SetVertices(const std::vector<Vec3>& vertices) {
  CheckVertices(vertices.size());
  VerticesChanged(vertices.size());
  vertices_.assign(vertices.begin(), vertices.end());
  RecalculateBounds();
  Touch({0, VertexCount()}, {});
}

void Mesh::SetVertices(std::vector<Vec3>&& vertices) {
  CheckVertices(vertices.size());
  VerticesChanged(vertices.size());
  vertices_ = std::move(vertices);
  RecalculateBounds();
  Touch({0, VertexCount()}, {});
}

void Mesh::CheckTriangles(const std::vector<std::uint32_t>& indices) const {
  if (indices.size() % 3 != 0)
    throw Error("mesh '" + Name() + "': " + Count(indices.size()) +
                " indices are not whole triangles");
  for (std::uint32_t i : indices)
    if (i >= vertices_.size())
      throw Error("mesh '" + Name() + "': index " + Count(i) + " is out of range of " +
                  Count(vertices_.size()) + " vertices");
}

void Mesh::SetTriangles(const std::vector<std::uint32_t>& indices) {
  // Checked before anything is dropped or assigned, so a bad list leaves the mesh unchanged.
  CheckTriangles(indices);
  DropTracking();
  indices_.assign(indices.begin(), indices.end());
  Touch({}, {0, IndexCount()});
}

void Mesh::SetTriangles(std::vector<std::uint32_t>&& indices) {
  CheckTriangles(indices);
  DropTracking();
  indices_ = std::move(indices);
  Touch({}, {0, IndexCount()});
}

void Mesh::CheckUVs(std::size_t count) const {
  if (count != 0 && count != vertices_.size())
    throw Error("mesh '" + Name() + "': " + Count(count) + " UVs for " + Count(vertices_.size()) +
                " vertices");
}

void Mesh::SetUVs(const std::vector<Vec2>& uvs) {
  CheckUVs(uvs.size());
  // Tracking covers only triangle lists and running bounds, neither of which depends on UVs, so it
  // is kept.
  uvs_.assign(uvs.begin(), uvs.end());
  Touch({0, VertexCount()}, {});
}

void Mesh::SetUVs(std::vector<Vec2>&& uvs) {
  CheckUVs(uvs.size());
  uvs_ = std::move(uvs);
  Touch({0, VertexCount()}, {});
}

void Mesh::CheckNormals(std::size_t count) const {
  if (count != 0 && count != vertices_.size())
    throw Error("mesh '" + Name() + "': " + Count(count) + " normals for " +
                Count(vertices_.size()) + " vertices");
}

void Mesh::SetNormals(const std::vector<Vec3>& normals) {
  CheckNormals(normals.size());
  DropTracking();  // tracked normals are always the recomputed ones
  normals_.assign(normals.begin(), normals.end());
  Touch({0, VertexCount()}, {});
}

void Mesh::SetNormals(std::vector<Vec3>&& normals) {
  CheckNormals(normals.size());
  DropTracking();
  normals_ = std::move(normals);
  Touch({0, VertexCount()}, {});
}

void Mesh::SetGeneratedArrays(const std::vector<Vec3>& vertices, const std::vector<Vec2>& uvs,
                              const std::vector<std::uint32_t>& indices,
                              const std::vector<Vec3>& normals) {
  const std::size_t n = vertices.size();
  if (indices.size() % 3 != 0)
    throw Error("mesh '" + Name() + "': " + Count(indices.size()) +
                " indices are not whole triangles");
  if ((!uvs.empty() && uvs.size() != n) || (!normals.empty() && normals.size() != n))
    throw Error("mesh '" + Name() + "': " + Count(uvs.size()) + " UVs and " +
                Count(normals.size()) + " normals for " + Count(n) + " vertices");
  assert(std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; }));
  // Room first, so that running out of memory leaves the mesh as it was
  // rather than with some arrays new and some old.
  vertices_.reserve(n);
  indices_.reserve(indices.size());
  uvs_.reserve(uvs.size());
  normals_.reserve(normals.size());
  DropTracking();
  vertices_.assign(vertices.begin(), vertices.end());
  indices_.assign(indices.begin(), indices.end());
  uvs_.assign(uvs.begin(), uvs.end());
  normals_.assign(normals.begin(), normals.end());
  RecalculateBounds();
  lastTouched_ = 0;
  Touch({0, VertexCount()}, {0, IndexCount()});
}

// The result is not unit length: it is twice the triangle's area, which gives large faces more
// weight in a sum. For (0,0,0), (2,0,0), (0,2,0) it is (0,0,4) with an area of 2. Swapping two
// corners flips the sign.
Vec3 Mesh::FaceNormal(std::uint32_t t) const {
  const Vec3& a = vertices_[indices_[3 * t]];
  const Vec3& b = vertices_[indices_[3 * t + 1]];
  const Vec3& c = vertices_[indices_[3 * t + 2]];
  return glm::cross(b - a, c - a);
}

void Mesh::RecalculateNormals() {
  // Summed in place: the storage is kept from one rebuild to the next.
  normals_.assign(vertices_.size(), Vec3(0));
  const std::uint32_t triangles = IndexCount() / 3;
  for (std::uint32_t t = 0; t < triangles; ++t) {
    Vec3 f = FaceNormal(t);
    normals_[indices_[3 * t]] += f;
    normals_[indices_[3 * t + 1]] += f;
    normals_[indices_[3 * t + 2]] += f;
  }
  // Normalised only after the last triangle is added; doing it earlier would lose the area
  // weights.
  for (Vec3& n : normals_) n = NormalizeOrZero(n);
  Touch({0, VertexCount()}, {});
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Same order of min/max as the running bounds, so both give equal bits.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (std::size_t i = 1; i < vertices_.size(); ++i) {
    lo = glm::min(lo, vertices_[i]);
    hi = glm::max(hi, vertices_[i]);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// --- Incremental state ------------------------------------------------------

void Mesh::BeginTracking() {
  // Range edits write single entries of normals_, so it must hold one per vertex first. This pass
  // goes through Touch as well, so the first range edit can raise the version twice.
  if (normals_.size() != vertices_.size()) RecalculateNormals();
  if (tracking_) return;
  tracking_ = true;
  adjacency_.assign(vertices_.size(), {});
  // k only grows, so each list comes out ascending, which RecomputeNormal and RemoveLast rely on.
  // Indices 0,1,2, 2,1,3 give vertex 1 the list 0,1 and vertex 3 the list 1. A triangle naming a
  // vertex twice is listed twice, matching the one pop per index in RemoveLast.
  for (std::uint32_t k = 0; k < indices_.size(); ++k) adjacency_[indices_[k]].push_back(k / 3);
  runMin_.resize(vertices_.size());
  runMax_.resize(vertices_.size());
  RebuildRunningBounds(0);
}

// Entry i builds on entry i - 1, so those before `from` must already be right and all later ones
// are redone. Heights 3, 1, 2 give running minima 3, 1, 1 and maxima 3, 3, 3; dropping the last
// vertex then needs no new scan.
void Mesh::RebuildRunningBounds(std::uint32_t from) {
  for (std::uint32_t i = from; i < vertices_.size(); ++i) {
    if (i == 0) {
      runMin_[0] = runMax_[0] = vertices_[0];
    } else {
      runMin_[i] = glm::min(runMin_[i - 1], vertices_[i]);
      runMax_[i] = glm::max(runMax_[i - 1], vertices_[i]);
    }
  }
}

void Mesh::UpdateBoundsFromRunning() {
  bounds_ = vertices_.empty() ? Bounds{} : Bounds::FromMinMax(runMin_.back(), runMax_.back());
}

void Mesh::RecomputeNormal(std::uint32_t v) {
  // Triangles in ascending order: the additions happen in the order of a
  // whole recomputation, so the result is the same to the bit.
  Vec3 acc(0);
  for (std::uint32_t t : adjacency_[v]) acc += FaceNormal(t);
  normals_[v] = NormalizeOrZero(acc);
}

// --- Range edits ------------------------------------------------------------

void Mesh::AppendVertices(std::span<const Vec3> vertices, std::span<const Vec2> uvs,
                          std::span<const std::uint32_t> indices) {
  const std::uint32_t oldCount = VertexCount();
  const std::uint32_t newCount = oldCount + static_cast<std::uint32_t>(vertices.size());
  // A mesh that already has vertices decides whether UVs are required; an empty one takes its cue
  // from the input. Otherwise uvs_ could end up covering only part of the vertices.
  const bool hasUVs = oldCount > 0 ? !uvs_.empty() : !uvs.empty();
  if (uvs.size() != (hasUVs ? vertices.size() : 0))
    throw Error("mesh '" + Name() + "': " + Count(uvs.size()) + " UVs for " +
                Count(vertices.size()) + " appended vertices");
  if (indices.size() % 3 != 0)
    throw Error("mesh '" + Name() + "': " + Count(indices.size()) +
                " indices are not whole triangles");
  for (std::uint32_t i : indices)
    if (i >= newCount)
      throw Error("mesh '" + Name() + "': index " + Count(i) + " is out of range of " +
                  Count(newCount) + " vertices");
  // Comes after the checks, so an error leaves the mesh untouched, and before the inserts, so the
  // lists and bounds describe the old arrays.
  BeginTracking();

  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  uvs_.insert(uvs_.end(), uvs.begin(), uvs.end());
  normals_.resize(newCount, Vec3(0));
  adjacency_.resize(newCount);
  runMin_.resize(newCount);
  runMax_.resize(newCount);
  RebuildRunningBounds(oldCount);

  const std::uint32_t oldIndices = IndexCount();
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  scratch_.clear();
  for (std::uint32_t v = oldCount; v < newCount; ++v) scratch_.push_back(v);
  // New triangles have higher numbers than the old ones, so appending keeps the lists ascending.
  // Old vertices they use also go into the set, since their normals change along the seam.
  for (std::uint32_t k = oldIndices; k < indices_.size(); ++k) {
    adjacency_[indices_[k]].push_back(k / 3);
    scratch_.push_back(indices_[k]);
  }
  // Sorting and removing duplicates recomputes each normal once and puts the lowest vertex in
  // front. Adding vertices 4 and 5 with triangles 2,3,4 and 3,5,4 leaves 2,3,4,5, so four are
  // touched and [2, 6) becomes dirty.
  std::sort(scratch_.begin(), scratch_.end());
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  for (std::uint32_t v : scratch_) RecomputeNormal(v);
  lastTouched_ = static_cast<std::uint32_t>(scratch_.size());

  UpdateBoundsFromRunning();
  // With nothing appended this gives [newCount, newCount), an empty range.
  std::uint32_t firstDirty = scratch_.empty() ? newCount : scratch_.front();
  Touch({firstDirty, newCount}, {oldIndices, IndexCount()});
}

void Mesh::RemoveLast(std::uint32_t vertexCount, std::uint32_t indexCount) {
  if (vertexCount > VertexCount() || indexCount > IndexCount() || indexCount % 3 != 0)
    throw Error("mesh '" + Name() + "': cannot drop " + Count(vertexCount) + " vertices and " +
                Count(indexCount) + " indices of " + Count(VertexCount()) + " and " +
                Count(IndexCount()));
  // Needed before the next check, which reads the triangle lists.
  BeginTracking();
  const std::uint32_t newCount = VertexCount() - vertexCount;
  const std::uint32_t newIndices = IndexCount() - indexCount;
  const std::uint32_t firstGoneTriangle = newIndices / 3;
  // The front of an ascending list is its lowest triangle. If even that one is being dropped, so
  // are all the others, and one comparison per vertex is enough.
  for (std::uint32_t v = newCount; v < VertexCount(); ++v)
    if (!adjacency_[v].empty() && adjacency_[v].front() < firstGoneTriangle)
      throw Error("mesh '" + Name() + "': vertex " + Count(v) + " is still used by triangle " +
                  Count(adjacency_[v].front()));

  scratch_.clear();
  // Compares before decrementing, so the unsigned counter also stops correctly at 0. With 12
  // indices and 9 to keep it visits 11, 10 and 9.
  for (std::uint32_t k = IndexCount(); k-- > newIndices;) {
    std::uint32_t v = indices_[k];
    adjacency_[v].pop_back();  // the largest triangle of each list goes first
    // Surviving vertices lose a face from their sum and need a new normal; dropped ones do not.
    if (v < newCount) scratch_.push_back(v);
  }
  indices_.resize(newIndices);
  vertices_.resize(newCount);
  if (!uvs_.empty()) uvs_.resize(newCount);
  normals_.resize(newCount);
  adjacency_.resize(newCount);
  runMin_.resize(newCount);
  runMax_.resize(newCount);

  std::sort(scratch_.begin(), scratch_.end());
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  for (std::uint32_t v : scratch_) RecomputeNormal(v);
  lastTouched_ = static_cast<std::uint32_t>(scratch_.size());

  UpdateBoundsFromRunning();
  IndexRange dirty =
      scratch_.empty() ? IndexRange{} : IndexRange{scratch_.front(), scratch_.back() + 1};
  // No index range is dirty because the remaining indices are unchanged; Touch trims older ranges
  // to the shorter arrays.
  Touch(dirty, {});
}

void Mesh::SetVertexRange(std::uint32_t first, std::span<const Vec3> vertices,
                          std::span<const Vec2> uvs) {
  const std::uint32_t count = static_cast<std::uint32_t>(vertices.size());
  // Subtracting, once first is known to fit, avoids the wrap that first + count could have.
  if (first > VertexCount() || count > VertexCount() - first)
    throw Error("mesh '" + Name() + "': vertices " + Count(first) + " to " + Count(first + count) +
                " are out of range of " + Count(VertexCount()));
  if (!uvs.empty() && (uvs.size() != vertices.size() || uvs_.empty()))
    throw Error("mesh '" + Name() + "': " + Count(uvs.size()) + " UVs for " +
                Count(vertices.size()) + " rewritten vertices of a mesh with " +
                Count(uvs_.size()) + " UVs");
  BeginTracking();
  std::copy(vertices.begin(), vertices.end(), vertices_.begin() + first);
  std::copy(uvs.begin(), uvs.end(), uvs_.begin() + first);
  // A moved vertex can change each running entry after it, so the rebuild goes to the end and not
  // just to the end of the range.
  RebuildRunningBounds(first);

  scratch_.clear();
  for (std::uint32_t v = first; v < first + count; ++v) {
    scratch_.push_back(v);
    // Moving one corner turns the whole face, so the other two corners need new normals even when
    // they lie outside the range.
    for (std::uint32_t t : adjacency_[v])
      for (int c = 0; c < 3; ++c) scratch_.push_back(indices_[3 * t + c]);
  }
  std::sort(scratch_.begin(), scratch_.end());
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  for (std::uint32_t v : scratch_) RecomputeNormal(v);
  // Running bounds were rebuilt for [first, end); normals for the set.
  auto below = std::lower_bound(scratch_.begin(), scratch_.end(), first) - scratch_.begin();
  // Counts the union without overlap: vertices below first were touched for normals only, the rest
  // for bounds. With 100 vertices, first 90 and ten neighbours below it, this gives 10 + 10 = 20.
  lastTouched_ = static_cast<std::uint32_t>(below) + (VertexCount() - first);

  UpdateBoundsFromRunning();
  // Running bounds are not part of the dirty data, so only moved vertices and changed normals set
  // this range.
  IndexRange dirty =
      scratch_.empty() ? IndexRange{} : IndexRange{scratch_.front(), scratch_.back() + 1};
  Touch(dirty, {});
}

// --- Dirty ranges -------------------------------------------------------------

void Mesh::Touch(IndexRange v, IndexRange i) {
  ++version_;
  // Keeps one range spanning both, gap included: [0, 4) and [10, 12) become [0, 12). Empty ranges
  // are skipped, as their begin of 0 would pull the result down.
  auto merge = [](IndexRange& into, IndexRange add) {
    if (add.Empty()) return;
    if (into.Empty()) {
      into = add;
    } else {
      into.begin = std::min(into.begin, add.begin);
      into.end = std::max(into.end, add.end);
    }
  };
  merge(dirtyVertices_, v);
  merge(dirtyIndices_, i);
  ClampDirty();
}

void Mesh::ClampDirty() {
  // After a shrink to 4 vertices, [2, 6) becomes [2, 4), while [5, 6) has nothing left and is
  // reset to the empty range.
  auto clamp = [](IndexRange& r, std::uint32_t n) {
    r.end = std::min(r.end, n);
    if (r.begin >= r.end) r = {};
  };
  clamp(dirtyVertices_, VertexCount());
  clamp(dirtyIndices_, IndexCount());
}

PLAT_REGISTER(Mesh);

}  // namespace plat
