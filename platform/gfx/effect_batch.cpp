/*
 * Turns trails, lines and particles into draw items for one camera. Update empties the item list,
 * bakes each strip into a scratch mesh kept for it and passes that to AppendMesh, then writes
 * particles as quads straight into a run. Run either extends the last item or starts a new one, so
 * callers must add effects in drawing order. Item geometry comes from a pool that the next Update
 * overwrites, so with several cameras the items have to be drawn before Update is called for the
 * next one.
 */
#include "platform/gfx/effect_batch.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_data.h"
#include "platform/render/trail_renderer.h"

namespace plat {

OwnedGeometry& EffectBatcher::Run(const std::string& shader) {
  if (items_.empty() || items_.back().shader != shader) {
    // The pool holds at least as many geometries as there are items, so one push is enough to make
    // the slot at items_.size() exist.
    if (pool_.size() <= items_.size()) pool_.push_back(std::make_shared<OwnedGeometry>());
    auto& g = pool_[items_.size()];
    g->positions.clear();
    g->normals.clear();
    g->colors.clear();
    g->indices.clear();
    items_.push_back({shader, g});
  }
  return *items_.back().geometry;
}

void EffectBatcher::AppendMesh(const Mesh& mesh, Vec4 color, const std::string& shader) {
  if (mesh.IndexCount() == 0) return;
  OwnedGeometry& g = Run(shader);
  auto base = static_cast<std::uint32_t>(g.positions.size());
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  g.positions.insert(g.positions.end(), v.begin(), v.end());
  if (n.size() == v.size())
    g.normals.insert(g.normals.end(), n.begin(), n.end());
  else
    g.normals.resize(g.positions.size(), Vec3(0, 1, 0));
  // Resize fills only the new tail, so earlier meshes in the run keep their colours.
  g.colors.resize(g.positions.size(), color);
  // Indices are local to the mesh: with 8 vertices already in the run, index 2 becomes 10.
  for (std::uint32_t i : mesh.Triangles()) g.indices.push_back(base + i);
}

int EffectBatcher::CountItems(const RenderData& data) {
  int runs = 0;
  // Null until the first effect counts, which therefore starts a run whatever its shader.
  const std::string* last = nullptr;
  static const std::string kUnlit = "unlit";
  auto add = [&](const Material* m) {
    const std::string& shader = m ? m->shader : kUnlit;
    if (!last || *last != shader) ++runs;
    last = &shader;
  };
  for (TrailRenderer* t : data.Trails())
    if (t->IsActiveAndEnabled() && t->PositionCount() >= 2) add(t->material.get());
  for (LineRenderer* l : data.Lines())
    if (l->IsActiveAndEnabled() && l->PositionCount() >= 2) add(l->material.get());
  for (ParticleSystem* p : data.ParticleSystems())
    if (p->IsActiveAndEnabled() && p->IsAlive()) add(nullptr);
  return runs;
}

void EffectBatcher::Update(const RenderData& data, const Camera& camera) {
  ++frame_;
  items_.clear();
  static const std::string kUnlit = "unlit";
  auto bakeStrip = [&](const void* owner, auto& strip) {
    auto& mesh = strips_[owner];
    if (!mesh) mesh = Mesh::Create("strip");
    stripSeen_[owner] = frame_;
    strip.BakeMesh(*mesh, &camera, true);
    const Material* m = strip.material.get();
    AppendMesh(*mesh, m ? m->color : Vec4(1), m ? m->shader : kUnlit);
  };
  for (TrailRenderer* t : data.Trails())
    if (t->IsActiveAndEnabled() && t->PositionCount() >= 2) bakeStrip(t, *t);
  for (LineRenderer* l : data.Lines())
    if (l->IsActiveAndEnabled() && l->PositionCount() >= 2) bakeStrip(l, *l);

  Vec3 right = camera.Tf().Right(), up = camera.Tf().Up();
  for (ParticleSystem* p : data.ParticleSystems()) {
    if (!p->IsActiveAndEnabled() || !p->IsAlive() || p->Particles().empty()) continue;
    OwnedGeometry& g = Run(kUnlit);
    Vec4 tint = p->material ? p->material->color : Vec4(1);
    const Mat4& toWorld = p->Tf().LocalToWorld();
    for (const Particle& q : p->Particles()) {
      Vec3 c = p->worldSpace ? q.position : Vec3(toWorld * Vec4(q.position, 1));
      Vec3 r = right * (0.5f * q.size), u = up * (0.5f * q.size);
      auto base = static_cast<std::uint32_t>(g.positions.size());
      for (Vec3 corner : {c - r - u, c + r - u, c + r + u, c - r + u}) {
        g.positions.push_back(corner);
        g.normals.push_back(Vec3(0, 1, 0));
        g.colors.push_back(tint * q.color);
      }
      // Two triangles sharing the diagonal from corner 0 to corner 2; with base 4 they are 4, 6, 5
      // and 4, 7, 6.
      for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) g.indices.push_back(base + i);
    }
  }
  // The pooled vectors were refilled in place, so without a new version a GPU copy keyed by the
  // same geometry would look current.
  for (EffectItem& it : items_) it.geometry->MarkAllDirty();

  for (auto it = stripSeen_.begin(); it != stripSeen_.end();) {
    // Frames here are calls to Update: a strip last seen in call 10 survives calls 11 and 12 and
    // loses its mesh in call 13.
    if (it->second + 2 < frame_) {
      strips_.erase(it->first);
      it = stripSeen_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace plat
