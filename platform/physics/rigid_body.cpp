/*
 * Stores a body's settings and tells the physics world when they are set. Setters write the field
 * first and then call Changed, whose flag asks for a rebuild when the kinematic mode or enabled
 * state changes, but not for values such as mass or velocity. Awake obtains the world pointer and
 * registers the body; before that, and after OnDestroy clears the pointer, setters only store
 * their value.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace plat {

void RigidBody::Changed(bool rebuild) {
  if (physics_) physics_->MarkChanged(*this, rebuild);
}

void RigidBody::SetKinematic(bool kinematic) {
  // Writing the current value again stops here, so it does not ask for a rebuild.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Changed(true);
}
void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  Changed(false);
}
void RigidBody::SetMass(float mass) {
  mass_ = mass;
  Changed(false);
}
void RigidBody::SetDrag(float d) {
  // std::clamp would let a NaN through, so non-finite input becomes 0 first: 3 is stored as 1, but
  // infinity as 0.
  drag_ = std::isfinite(d) ? std::clamp(d, 0.0f, 1.0f) : 0.0f;
  Changed(false);
}
void RigidBody::SetAngularDrag(float d) {
  angularDrag_ = std::isfinite(d) ? std::clamp(d, 0.0f, 1.0f) : 0.0f;
  Changed(false);
}
void RigidBody::SetVelocity(Vec3 v) {
  velocity_ = v;
  Changed(false);
}
void RigidBody::SetAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  Changed(false);
}
void RigidBody::SetConstraints(int bits) {
  constraints_ = bits;
  Changed(false);
}

void RigidBody::Awake() {
  physics_ = &PhysicsWorld::Of(GetWorld());
  physics_->Register(*this);
}
void RigidBody::OnEnable() {
  Changed(true);
}
void RigidBody::OnDisable() {
  Changed(true);
}
void RigidBody::OnDestroy() {
  if (physics_) physics_->Unregister(*this);
  physics_ = nullptr;
}

void RigidBody::Declare(TypeBuilder<RigidBody>& t) {
  t.Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic);
  t.Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity);
  t.Property("mass", &RigidBody::Mass, &RigidBody::SetMass).Range(0.0001, 1e6);
  t.Property("velocity", &RigidBody::Velocity, &RigidBody::SetVelocity).Range(-1e5, 1e5);
  t.Property("angularVelocity", &RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity)
      .Range(-1e5, 1e5);
  t.Property("constraints", &RigidBody::Constraints, &RigidBody::SetConstraints).Range(0, 126);
  t.Property("drag", &RigidBody::Drag, &RigidBody::SetDrag).Range(0, 1e6);
  t.Property("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag).Range(0, 1e6);
}

PLAT_REGISTER(RigidBody);

}  // namespace plat
