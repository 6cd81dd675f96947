/*
 * Turns the current mesh renderers into draw items, once per Update. The first loop tracks motion,
 * picks a chunk and has Place write what changed; the second drops members without this frame's
 * stamp, then compacts or relays indices and emits one item per chunk. Mesh dirty ranges are
 * cleared after both loops, because several members may share a mesh and each must see its edits.
 * Tracks point into chunks_, so stale ones go in the same call.
 */
#include "platform/gfx/batcher.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_data.h"

namespace plat {
void MeshBatcher::WriteVertices(OwnedGeometry& g, const Member& m, IndexRange range) {
  const Mesh& mesh = *m.mesh;
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  bool hasNormals = n.size() == v.size();
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the model matrix would tilt them.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.model)));
  const Slot& s = m.slot;
  for (std::uint32_t i = range.begin; i < range.end; ++i) {
    g.positions[s.firstVertex + i] = Vec3(m.model * Vec4(v[i], 1));
    Vec3 nn = hasNormals ? normalMatrix * n[i] : Vec3(0, 1, 0);
    float len = glm::length(nn);
    g.normals[s.firstVertex + i] = len > 0 ? nn / len : Vec3(0, 1, 0);
    g.colors[s.firstVertex + i] = m.color;
  }
  // A whole member marks its whole slot, so that neighbouring rewrites
  // join into one span.
  if (range.begin == 0 && range.end == v.size())
    g.MarkDirty({s.firstVertex, s.firstVertex + s.vertexCapacity}, {});
  else
    g.MarkDirty({s.firstVertex + range.begin, s.firstVertex + range.end}, {});
}

// Mesh indices count from the mesh's own first vertex, so 0, 1, 2 in a slot starting at 100 become
// 100, 101, 102.
void MeshBatcher::WriteIndices(std::vector<std::uint32_t>& out, const Member& m) {
  const auto& idx = m.mesh->Triangles();
  for (std::uint32_t i = 0; i < m.indexCount; ++i)
    out[m.firstIndex + i] = idx[i] + m.slot.firstVertex;
}

// Packs the members' triangles without gaps: counts of 36 and 6 give first indices 0 and 36 and a
// total of 42. If members at the end left, the new list is a prefix of the old one and nothing is
// marked dirty.
void MeshBatcher::RelayIndices(Chunk& c) {
  OwnedGeometry& g = *c.geometry;
  std::uint32_t total = 0;
  for (Member& m : c.members) {
    m.firstIndex = total;
    total += m.indexCount;
  }
  std::vector<std::uint32_t> next(total);
  for (const Member& m : c.members) WriteIndices(next, m);
  // Upload from the first index that differs.
  auto diff = std::mismatch(next.begin(), next.end(), g.indices.begin(), g.indices.end());
  auto first = static_cast<std::uint32_t>(diff.first - next.begin());
  g.indices = std::move(next);
  if (first < total) g.MarkDirty({}, {first, total});
}

MeshBatcher::Slot MeshBatcher::Allocate(Chunk& c, std::uint32_t vertices) {
  // The smallest free slot that fits.
  auto best = c.free.end();
  for (auto it = c.free.begin(); it != c.free.end(); ++it)
    if (it->vertexCapacity >= vertices &&
        (best == c.free.end() || it->vertexCapacity < best->vertexCapacity))
      best = it;
  if (best != c.free.end()) {
    // A reused slot keeps its full capacity, even when the new mesh is much smaller.
    Slot s = *best;
    c.free.erase(best);
    c.liveVertices += s.vertexCapacity;
    return s;
  }
  OwnedGeometry& g = *c.geometry;
  Slot s;
  s.firstVertex = static_cast<std::uint32_t>(g.positions.size());
  // Room to grow in place: a re-meshed block or a curl gaining a ring
  // mostly stays in its slot.
  s.vertexCapacity = vertices + vertices / 4 + 4;
  // A mesh of 100 vertices gets 100 + 25 + 4 = 129. The three arrays must stay equally long, since
  // one vertex index addresses them all.
  g.positions.resize(s.firstVertex + s.vertexCapacity);
  g.normals.resize(g.positions.size());
  g.colors.resize(g.positions.size());
  c.liveVertices += s.vertexCapacity;
  return s;
}

// The slot's old vertices stay in the buffer, so the indices must be relaid to stop drawing them.
void MeshBatcher::Release(Chunk& c, const Slot& s) {
  c.free.push_back(s);
  c.liveVertices -= s.vertexCapacity;
  c.changed = c.relayIndices = true;
}

// Free slots refer to the old layout and are dropped along with it. Indices come last because they
// need the new first vertex of each slot.
void MeshBatcher::Compact(Chunk& c) {
  OwnedGeometry& g = *c.geometry;
  g.positions.clear();
  g.normals.clear();
  g.colors.clear();
  g.indices.clear();
  c.free.clear();
  c.liveVertices = 0;
  for (Member& m : c.members) {
    m.slot = Allocate(c, m.mesh->VertexCount());
    WriteVertices(g, m, {0, m.mesh->VertexCount()});
  }
  RelayIndices(c);
  g.MarkAllDirty();
}

void MeshBatcher::Place(Chunk& c, const MeshRenderer* r, const std::shared_ptr<Mesh>& mesh,
                        const Mat4& model, Vec4 color) {
  auto [it, added] = c.index.try_emplace(r, c.members.size());
  if (added) c.members.push_back({r, mesh, 0, model, color, {}, 0, 0, 0});
  Member& m = c.members[it->second];
  // Stamped before the early return below, or Update would drop unchanged members as having left.
  m.seen = frame_;
  if (!added && m.mesh == mesh && m.version == mesh->Version() && m.model == model &&
      m.color == color)
    return;
  std::uint32_t vertices = mesh->VertexCount(), indices = mesh->IndexCount();
  bool moved = added || vertices > m.slot.vertexCapacity;
  if (moved) {
    if (!added) Release(c, m.slot);
    m.slot = Allocate(c, vertices);
  }
  // Only the mesh changed, in place: rewrite what its edits touched (a curl
  // gaining a ring uploads the ring).
  IndexRange range{0, vertices};
  // A mesh's dirty ranges describe edits to that mesh alone, so they suffice just when mesh,
  // placement and colour are the same and the slot was kept. Otherwise the full range is
  // rewritten. Clamping covers a mesh that has shrunk since the edit.
  bool trianglesChanged = m.mesh != mesh || m.version != mesh->Version();
  if (!moved && m.mesh == mesh && m.model == model && m.color == color) {
    IndexRange dv = mesh->DirtyVertices(), di = mesh->DirtyIndices();
    if (!dv.Empty() || !di.Empty()) {
      range = {std::min(dv.begin, vertices), std::min(dv.end, vertices)};
      trianglesChanged = !di.Empty();
    }
  }
  m.mesh = mesh;
  m.version = mesh->Version();
  m.model = model;
  m.color = color;
  WriteVertices(*c.geometry, m, range);
  // A new slot shifts the member's index values and a new count shifts those after it, so both
  // need a relay. With neither, the indices are overwritten where they lie.
  if (moved || indices != m.indexCount) {
    m.indexCount = indices;
    c.relayIndices = true;
  } else if (trianglesChanged) {
    WriteIndices(c.geometry->indices, m);
    c.geometry->MarkDirty({}, {m.firstIndex, m.firstIndex + m.indexCount});
  }
  c.changed = true;
}

void MeshBatcher::Update(const RenderData& data) {
  ++frame_;
  stats_ = {};
  items_.clear();
  std::vector<DrawItem> singles;

  for (const MeshRenderer* r : data.MeshRenderers()) {
    if (!r->IsActiveAndEnabled()) continue;
    const MeshFilter* f = r->GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->IndexCount() == 0) continue;
    std::shared_ptr<Material> material = r->SharedMaterial();
    if (!material) continue;
    const Mat4& model = r->Tf().LocalToWorld();
    bool blend = material->color.w < 1;

    // A new renderer starts with the full still count and joins a still chunk at once. After a
    // move the count is 0, and with a threshold of 30 it takes 30 unchanged frames to return.
    auto [it, added] = tracks_.try_emplace(r, Track{model, settings_.stillFramesToMerge, frame_});
    Track& t = it->second;
    if (!added) {
      t.stillFrames = t.model == model ? t.stillFrames + 1 : 0;
      t.model = model;
    }
    t.frame = frame_;

    if (f->mesh->VertexCount() > settings_.maxMergedVertices) {
      singles.push_back({material->shader, blend, material->color, model, f->mesh, nullptr});
      ++stats_.singleRenderers;
      stats_.triangles += static_cast<int>(f->mesh->IndexCount() / 3);
      // Forgetting the chunk makes the renderer choose one afresh if its mesh later becomes small
      // enough to merge.
      t.key = nullptr;
      t.chunk = nullptr;
      continue;
    }
    bool moving = t.stillFrames < settings_.stillFramesToMerge;
    const ChunkKey* key = t.key;
    // A member keeps its chunk while shader, blending and motion hold; a
    // still one is placed by its centre when it joins.
    if (!key || std::get<0>(*key) != material->shader || std::get<1>(*key) != blend ||
        std::get<2>(*key) != moving) {
      ChunkKey k{material->shader, blend, moving, 0, 0, 0};
      if (!moving) {
        Bounds wb = MeshRenderer::WorldBoundsOf(f->mesh->GetBounds(), model);
        // Cells centred on the origin, around which courses are laid out:
        // ground at y = 0 and a road along x = 0 stay in one cell.
        Vec3 cell = glm::floor(wb.center / settings_.cellSize + 0.5f);
        std::get<3>(k) = static_cast<int>(cell.x);
        std::get<4>(k) = static_cast<int>(cell.y);
        std::get<5>(k) = static_cast<int>(cell.z);
      }
      auto chunk = chunks_.try_emplace(std::move(k)).first;
      t.key = &chunk->first;
      t.chunk = &chunk->second;
    }
    Place(*t.chunk, r, f->mesh, model, material->color);
    ++stats_.mergedRenderers;
    stats_.movingRenderers += moving;
  }

  for (auto it = chunks_.begin(); it != chunks_.end();) {
    Chunk& c = it->second;
    // Members not placed here this frame left (destroyed, disabled, moved
    // to another chunk).
    std::size_t kept = 0;
    for (Member& m : c.members) {
      if (m.seen == frame_) {
        if (&c.members[kept] != &m) c.members[kept] = std::move(m);
        ++kept;
      } else {
        Release(c, m.slot);
      }
    }
    // Closing the gaps moved members, so their stored positions are rebuilt.
    if (kept != c.members.size()) {
      c.members.resize(kept);
      c.index.clear();
      for (std::size_t j = 0; j < kept; ++j) c.index[c.members[j].renderer] = j;
    }
    if (c.members.empty()) {
      it = chunks_.erase(it);
      continue;
    }
    // Laid anew when most vertices are dead room: slots of members that left
    // or of meshes that shrank (scraped blocks lose vertices).
    std::uint32_t used = 0;
    for (const Member& m : c.members) used += m.mesh->VertexCount();
    auto size = static_cast<std::uint32_t>(c.geometry->positions.size());
    // With 2000 vertices in use the limit is 6000; with 1000 it is 4096, which spares small chunks
    // frequent rebuilding.
    if (size > std::max<std::uint32_t>(4096, 3 * used)) {
      Compact(c);
      ++stats_.chunksRebuilt;
    } else if (c.changed) {
      if (c.relayIndices) RelayIndices(c);
      ++c.geometry->version;
      ++(c.fresh ? stats_.chunksRebuilt : stats_.chunksPatched);
    }
    c.changed = c.relayIndices = c.fresh = false;
    stats_.triangles += static_cast<int>(c.geometry->indices.size() / 3);
    items_.push_back(
        {std::get<0>(it->first), std::get<1>(it->first), Vec4(1), Mat4(1), nullptr, c.geometry});
    ++it;
  }
  stats_.chunks = static_cast<int>(chunks_.size());
  // The chunks hold what the members' edits touched: the next edits count from here.
  for (auto& [key, c] : chunks_)
    for (const Member& m : c.members) m.mesh->ClearDirty();
  for (DrawItem& s : singles) items_.push_back(std::move(s));

  // A renderer not tracked this frame may hold a pointer to a chunk erased above, so its track
  // must not last into the next Update.
  for (auto it = tracks_.begin(); it != tracks_.end();)
    it = it->second.frame == frame_ ? std::next(it) : tracks_.erase(it);
}

}  // namespace plat
