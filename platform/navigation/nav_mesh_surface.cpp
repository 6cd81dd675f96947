/*
 * Turns a scene's colliders and area boxes into one navigation mesh and hands it to the world's
 * NavigationWorld. Awake runs Build, which collects triangles and boxes, has NavMesh::Build make a
 * mesh from them and the settings, and passes the result on; OnDestroy clears it again.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include <fmt/format.h>

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_area.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"

namespace plat {

PLAT_REGISTER(NavMeshSurface);

void NavMeshSurface::Declare(TypeBuilder<NavMeshSurface>& t) {
  t.Field("settings", &NavMeshSurface::settings)
      .Field("walkableLayers", &NavMeshSurface::walkableLayers)
      .Range(-2147483648, 2147483647);
}

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
  NavMeshGeometry g;
  World& w = GetWorld();
  Scene* scene = Obj().GetScene();
  auto mine = [&](const Component& c) {
    const Object& o = c.Obj();
    return (!scene || o.GetScene() == scene) && c.Enabled();
  };
  // The shift binds tighter than the `&`, so this tests one bit of the mask: with walkableLayers
  // 5, layer 2 gives 5 >> 2 & 1 = 1 and layer 1 gives 0.
  auto walkable = [&](const Collider& c) {
    // Solid, static ground on a walkable layer: racers' bodies, triggers and
    // anything that moves are not ground.
    return mine(c) && !c.IsTrigger() && (walkableLayers >> c.Obj().Layer() & 1) &&
           !c.AttachedRigidBody();
  };
  for (BoxCollider* b : w.FindObjectsOfType<BoxCollider>())
    if (walkable(*b)) g.AddBox(b->Tf().LocalToWorld(), b->Center(), b->Size());
  for (MeshCollider* m : w.FindObjectsOfType<MeshCollider>())
    if (walkable(*m) && !m->Convex())
      g.AddTriangles(m->Tf().LocalToWorld(), m->Vertices(), m->Indices());
  for (NavMeshArea* a : w.FindObjectsOfType<NavMeshArea>())
    if (mine(*a)) g.AddBox(a->Tf().LocalToWorld(), a->center, a->size);
  return g;
}

void NavMeshSurface::Build() {
  NavigationWorld& nav = NavigationWorld::Of(GetWorld());
  // Clears this surface's mesh before throwing, so a rebuild that fails does not leave agents on
  // the mesh of an earlier Build.
  auto fail = [&](const std::string& why) {
    nav.ClearMesh(this);
    nav.NoteMeshError();
    throw Error(why);
  };
  if (!settings) fail("no navigation settings");
  NavMeshGeometry g = CollectGeometry();
  if (g.Empty())
    fail(fmt::format(
        "no walkable geometry: no static solid collider on the walkable layers (mask {:#x}) and no "
        "NavMeshArea in the scene",
        static_cast<unsigned>(walkableLayers)));
  std::string why;
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(g, *settings, &why);
  if (!mesh) fail("the navigation mesh could not be built: " + why);
  nav.SetMesh(std::move(mesh), settings, this);
}

void NavMeshSurface::Awake() {
  Build();
}

void NavMeshSurface::OnDestroy() {
  // The system is looked up with a null check here, where Build uses Of, because the world may
  // have no navigation system at this point.
  if (NavigationWorld* nav = GetWorld().GetSystem<NavigationWorld>()) nav->ClearMesh(this);
}

}  // namespace plat
