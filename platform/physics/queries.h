#pragma once
// Scene queries against the current world's colliders. Whether triggers
// are hit follows PhysicsSettings::QueriesHitTriggers. Queries see the
// placements of the last step, plus every collider added or edited since
// (at its placement when the query runs).

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collision.h"

namespace plat {

class Collider;

class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "ignore ray casts".
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  // The nearest hit along the ray within maxDistance (which may be
  // infinite) on the layers of `layerMask`. A ray starting inside a
  // collider does not hit that collider. A zero direction hits nothing.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      RaycastHit& hit);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);

  // Colliders touching or inside the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius,
                                              int layerMask = kAllLayers);
};

}  // namespace plat
