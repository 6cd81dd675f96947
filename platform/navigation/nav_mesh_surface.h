#pragma once
// Builds the level's navigation mesh when the level loads: from the static
// solid colliders (boxes and meshes) of its scene on the walkable layers,
// and from its NavMeshArea boxes. A level with nothing walkable loads with
// one error naming this object; its agents then stand still.

#include <memory>

#include "platform/core/component.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_settings.h"

namespace plat {

class NavMeshSurface : public Component {
  PLAT_COMPONENT(NavMeshSurface, Component)
 public:
  std::shared_ptr<NavMeshSettings> settings;
  // Layers whose colliders are walked on; all by default.
  int walkableLayers = -1;

  static void Declare(TypeBuilder<NavMeshSurface>& t);

  // What the mesh is built from: the surface's scene (or every loaded
  // scene when the surface has none).
  NavMeshGeometry CollectGeometry() const;
  // Builds from the scene as it stands now and hands the mesh to the
  // world's navigation; an error naming this object when nothing walkable
  // is found.
  void Build();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace plat
