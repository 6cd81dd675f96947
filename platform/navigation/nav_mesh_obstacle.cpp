#include "platform/navigation/nav_mesh_obstacle.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation_world.h"

namespace plat {

PLAT_REGISTER(NavMeshObstacle);

void NavMeshObstacle::Declare(TypeBuilder<NavMeshObstacle>& t) {
  t.Field("radius", &NavMeshObstacle::radius)
      .Range(0, 1000)
      .Field("height", &NavMeshObstacle::height)
      .Range(0, 1000);
}

void NavMeshObstacle::OnEnable() {
  nav_ = &NavigationWorld::Of(GetWorld());
  hasLast_ = false;
  nav_->Add(*this);
}

void NavMeshObstacle::OnDisable() {
  if (nav_) nav_->Remove(*this);
}

void NavMeshObstacle::Sync(NavigationWorld& nav, float dt) {
  if (IsDestroyed()) return;
  Vec3 p = Tf().Position();
  // Its velocity is how its object moved since the last frame, so agents
  // can tell where it is heading.
  Vec3 v = hasLast_ && dt > 0 ? (p - last_) / dt : Vec3(0);
  last_ = p;
  hasLast_ = true;
  if (!IsFinite(v)) v = Vec3(0);
  if (slot_ < 0) {
    NavAgentParams params;
    params.radius = radius;
    params.height = height;
    slot_ = nav.Place(p, params, true);
    if (slot_ < 0) return;  // off the mesh (in the air, over water): nothing to avoid
  }
  if (!nav.Teleport(slot_, p, v)) {
    nav.Release(slot_);
    slot_ = -1;
  }
}

}  // namespace plat
