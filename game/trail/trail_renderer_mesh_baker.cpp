/*
 * Moves its object forward and turns the growing trail into a mesh that can be drawn and collided
 * with. Start creates a separate object to hold the mesh, its renderer and its collider, and
 * Update bakes again when the trail's number of points changes.
 */
#include "game/trail/trail_renderer_mesh_baker.h"

#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace tulvane::brindle {

PLAT_REGISTER(TrailRendererMeshBaker);

void TrailRendererMeshBaker::Declare(plat::TypeBuilder<TrailRendererMeshBaker>& t) {
  t.Field("trailRenderer", &TrailRendererMeshBaker::trailRenderer)
      .Field("material", &TrailRendererMeshBaker::material)
      .Field("speed", &TrailRendererMeshBaker::speed)
      .Range(-1000, 1000);
}

void TrailRendererMeshBaker::Start() {
  // A renderer assigned beforehand is kept; otherwise the one on this object is used.
  if (!trailRenderer) trailRenderer = GetComponent<plat::TrailRenderer>();
  plat::Object* o = GetWorld().CreateObject("TrailRendererBakedMesh");
  mesh_ = plat::Mesh::Create("TrailRendererBakedMesh");
  o->AddComponent<plat::MeshFilter>()->mesh = mesh_;
  o->AddComponent<plat::MeshRenderer>()->SetSharedMaterial(material);
  o->AddComponent<plat::MeshCollider>();
  baked_ = o;
}

void TrailRendererMeshBaker::Update() {
  Tf().Translate(plat::axis::kForward * speed * plat::Time::DeltaTime(), plat::Space::kSelf);
  // Baking is tied to the point count alone, so points that shift without changing it leave the
  // mesh as it was.
  if (trailRenderer && trailRenderer->PositionCount() != positionCount) {
    Bake();
    positionCount = trailRenderer->PositionCount();
  }
}

void TrailRendererMeshBaker::Bake() {
  // Before Start there is no mesh yet, so a call then does nothing.
  if (!trailRenderer || !mesh_) return;
  trailRenderer->BakeMesh(*mesh_, plat::Camera::Main(), true);
  if (plat::Object* o = baked_.Get()) {
    if (auto* col = o->GetComponent<plat::MeshCollider>()) {
      // The collider is given the geometry anew after every bake, in step with the drawn mesh.
      col->SetGeometry(mesh_->Vertices(), mesh_->Triangles());
      col->SetConvex(true);
    }
  }
  vertices = mesh_->Vertices();
}

}  // namespace tulvane::brindle
