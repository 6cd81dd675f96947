#pragma once
// A simulated body. Colliders on its object and on descendants (up to the
// next body below) move with it. A dynamic body may also be moved by
// writing its transform: the next step starts from the written pose, keeps
// the velocity and still collides.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace plat {

namespace detail {
struct BodyState;
}

class RigidBody : public Component {
  PLAT_COMPONENT(RigidBody, Component)

 public:
  // Constraint bits (a set, as authored in scene files).
  enum Constraint : int {
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezePosition = 14,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezeRotation = 112,
    kFreezeAll = 126,
  };

  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Positive; other values are refused with an error.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  Vec3 Velocity() const { return velocity_; }
  void SetVelocity(Vec3 v);
  // Radians per second, world axes.
  Vec3 AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 w);
  int Constraints() const { return constraints_; }
  void SetConstraints(int bits);
  // Damping of linear and angular velocity, in [0, 1]; 0 keeps a body
  // rolling for ever.
  float Drag() const { return drag_; }
  void SetDrag(float d);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);

  static void Declare(TypeBuilder<RigidBody>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  void Changed(bool rebuild);

  bool isKinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1;
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  int constraints_ = 0;
  float drag_ = 0;
  float angularDrag_ = 0.05f;

  PhysicsWorld* physics_ = nullptr;
  detail::BodyState* state_ = nullptr;
};

}  // namespace plat
