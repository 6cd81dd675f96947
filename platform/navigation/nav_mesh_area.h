#pragma once
// A box that is walkable for navigation only: the mesh covers its top, but
// it has no collider, so nothing stands on it and ray casts pass through.
// Levels lay these over gaps that racers bridge, so the agents can lead the
// way across.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace plat {

class NavMeshArea : public Component {
  PLAT_COMPONENT(NavMeshArea, Component)
 public:
  // In the object's local units, like a box collider's.
  Vec3 center{0};
  Vec3 size{1};

  static void Declare(TypeBuilder<NavMeshArea>& t);
};

}  // namespace plat
