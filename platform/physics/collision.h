#pragma once
// What contact callbacks and queries report.

#include <vector>

#include "platform/core/math.h"

namespace plat {

class Collider;
class Object;
class RigidBody;

struct ContactPoint {
  Vec3 point{0};
  // Points from the other collider towards the one receiving the callback.
  Vec3 normal{0};
  // Negative while the two shapes overlap.
  float separation = 0;
};

// Passed to OnCollisionEnter: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidBody = nullptr;  // the body the other collider belongs to, if any
  Object* object = nullptr;        // the other collider's own object
  // The other side's velocity minus this side's, just before the step.
  Vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;
};

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;
  Object* object = nullptr;  // the hit collider's own object
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

}  // namespace plat
