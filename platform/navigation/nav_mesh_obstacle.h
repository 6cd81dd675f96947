#pragma once
// Something the crowd's agents steer round without it being one of them
// (a racer moved by its own controller): each frame it stands in the crowd
// where its object is, moving as its object moved.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace plat {

class NavigationWorld;

class NavMeshObstacle : public Component {
  PLAT_COMPONENT(NavMeshObstacle, Component)
 public:
  float radius = 0.5f;
  float height = 2.0f;

  static void Declare(TypeBuilder<NavMeshObstacle>& t);
  bool IsOnNavMesh() const { return slot_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  // Puts the obstacle at its object's position, before the crowd steps.
  void Sync(NavigationWorld& nav, float dt);
  void Unplace() { slot_ = -1; }

  int slot_ = -1;
  bool hasLast_ = false;
  Vec3 last_{0};
  NavigationWorld* nav_ = nullptr;
};

}  // namespace plat
