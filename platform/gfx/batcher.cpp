#include "platform/gfx/batcher.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_data.h"

namespace plat {

void MeshBatcher::WriteMember(OwnedGeometry& g, const Member& m) {
  const Mesh& mesh = *m.mesh;
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  bool hasNormals = n.size() == v.size();
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.model)));
  for (std::uint32_t i = 0; i < m.vertexCount; ++i) {
    g.positions[m.firstVertex + i] = Vec3(m.model * Vec4(v[i], 1));
    Vec3 nn = hasNormals ? normalMatrix * n[i] : Vec3(0, 1, 0);
    float len = glm::length(nn);
    g.normals[m.firstVertex + i] = len > 0 ? nn / len : Vec3(0, 1, 0);
  }
  const auto& idx = mesh.Triangles();
  for (std::uint32_t i = 0; i < m.indexCount; ++i)
    g.indices[m.firstIndex + i] = idx[i] + m.firstVertex;
}

void MeshBatcher::Rebuild(Chunk& c) {
  OwnedGeometry& g = *c.geometry;
  std::uint32_t vertices = 0, indices = 0;
  Vec3 lo(1e30f), hi(-1e30f);
  for (Member& m : c.members) {
    m.firstVertex = vertices;
    m.firstIndex = indices;
    m.vertexCount = m.mesh->VertexCount();
    m.indexCount = m.mesh->IndexCount();
    vertices += m.vertexCount;
    indices += m.indexCount;
  }
  g.positions.resize(vertices);
  g.normals.resize(vertices);
  g.indices.resize(indices);
  for (const Member& m : c.members) {
    WriteMember(g, m);
    Bounds b = MeshRenderer::WorldBoundsOf(m.mesh->GetBounds(), m.model);
    lo = glm::min(lo, b.Min());
    hi = glm::max(hi, b.Max());
  }
  c.center = c.members.empty() ? Vec3(0) : (lo + hi) * 0.5f;
  g.MarkAllDirty();
}

void MeshBatcher::Update(const RenderData& data) {
  ++frame_;
  stats_ = {};
  items_.clear();
  for (auto& [key, c] : chunks_) c.next.clear();

  for (const MeshRenderer* r : data.MeshRenderers()) {
    if (!r->IsActiveAndEnabled()) continue;
    const MeshFilter* f = r->GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->IndexCount() == 0) continue;
    std::shared_ptr<Material> material = r->SharedMaterial();
    if (!material) continue;
    const Mat4& model = r->Tf().LocalToWorld();

    std::uint32_t vertexCount = f->mesh->VertexCount();
    auto [it, added] =
        tracks_.try_emplace(r, Track{model, vertexCount, settings_.stillFramesToMerge, frame_});
    Track& t = it->second;
    if (!added) {
      bool still = t.model == model && t.vertexCount == vertexCount;
      t.stillFrames = still ? t.stillFrames + 1 : 0;
      t.model = model;
      t.vertexCount = vertexCount;
    }
    t.frame = frame_;

    Bounds wb = MeshRenderer::WorldBoundsOf(f->mesh->GetBounds(), model);
    bool merge = t.stillFrames >= settings_.stillFramesToMerge &&
                 f->mesh->VertexCount() <= settings_.maxMergedVertices;
    if (!merge) {
      items_.push_back({material, model, f->mesh, nullptr, wb.center});
      ++stats_.singleRenderers;
      continue;
    }
    Vec3 cell = glm::floor(wb.center / settings_.cellSize);
    ChunkKey key{material.get(), static_cast<int>(cell.x), static_cast<int>(cell.y),
                 static_cast<int>(cell.z)};
    Chunk& c = chunks_[key];
    c.material = material;
    c.next.push_back({r, f->mesh, f->mesh->Version(), model});
    ++stats_.mergedRenderers;
  }

  for (auto it = chunks_.begin(); it != chunks_.end();) {
    Chunk& c = it->second;
    if (c.next.empty()) {
      it = chunks_.erase(it);
      continue;
    }
    bool sameMembers = c.next.size() == c.members.size();
    for (std::size_t i = 0; sameMembers && i < c.next.size(); ++i) {
      const Member& a = c.members[i];
      const Member& b = c.next[i];
      sameMembers = a.renderer == b.renderer && a.mesh == b.mesh && a.model == b.model;
    }
    if (!sameMembers) {
      c.members.swap(c.next);
      Rebuild(c);
      ++stats_.chunksRebuilt;
    } else {
      // Same members in the same places: rewrite the ones whose mesh changed,
      // in place while their sizes hold.
      bool patched = false, rebuild = false;
      for (std::size_t i = 0; i < c.members.size() && !rebuild; ++i) {
        Member& m = c.members[i];
        if (m.version == c.next[i].version) continue;
        m.version = c.next[i].version;
        if (m.mesh->VertexCount() != m.vertexCount || m.mesh->IndexCount() != m.indexCount) {
          rebuild = true;
          break;
        }
        OwnedGeometry& g = *c.geometry;
        WriteMember(g, m);
        g.MarkDirty({m.firstVertex, m.firstVertex + m.vertexCount},
                    {m.firstIndex, m.firstIndex + m.indexCount});
        patched = true;
      }
      if (rebuild) {
        for (std::size_t i = 0; i < c.members.size(); ++i) c.members[i].version = c.next[i].version;
        Rebuild(c);
        ++stats_.chunksRebuilt;
      } else if (patched) {
        ++c.geometry->version;
        ++stats_.chunksPatched;
      }
    }
    items_.push_back({c.material, Mat4(1), nullptr, c.geometry, c.center});
    ++it;
  }
  stats_.chunks = static_cast<int>(chunks_.size());

  for (auto it = tracks_.begin(); it != tracks_.end();)
    it = it->second.frame == frame_ ? std::next(it) : tracks_.erase(it);
}

}  // namespace plat
