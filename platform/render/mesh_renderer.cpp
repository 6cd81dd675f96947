/*
 * Draws on the object's mesh filter for bounds and keeps one material slot. Bounds are not stored:
 * a query finds the filter and asks its mesh again. The slot starts out shared, turns private at
 * the first GetMaterial call, and is shared again after SetSharedMaterial. Awake and OnDestroy
 * keep the renderer in the world's list while it lives.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_data.h"

namespace plat {

void MeshRenderer::Awake() {
  if (listed_) return;
  RenderData::Get().meshRenderers_.push_back(this);
  listed_ = true;
}
void MeshRenderer::OnDestroy() {
  if (!listed_) return;
  RenderData::Remove(RenderData::Get().meshRenderers_, this);
  listed_ = false;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  instanced_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
  if (!instanced_) {
    // An empty slot gets a fresh material. Setting the flag keeps later calls from cloning again,
    // which would detach the pointers already handed out.
    material_ = material_ ? material_->Clone() : Material::Create();
    instanced_ = true;
  }
  return material_;
}

Bounds MeshRenderer::LocalBounds() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f && f->mesh ? f->mesh->GetBounds() : Bounds{};
}

Bounds MeshRenderer::WorldBounds() const {
  return WorldBoundsOf(LocalBounds(), Tf().LocalToWorld());
}

Bounds MeshRenderer::WorldBoundsOf(const Bounds& local, const Mat4& localToWorld) {
  return local.Transformed(localToWorld);
}

bool MeshRenderer::FindWorldBounds(const Object& root, Bounds& out) {
  const MeshRenderer* r = root.GetComponentInChildren<MeshRenderer>(true);
  if (!r) return false;
  out = r->WorldBounds();
  return true;
}

PLAT_REGISTER(MeshRenderer);
PLAT_REGISTER(MeshFilter);

}  // namespace plat
