/*
 * Colliders keep their shape values as plain fields and tell the physics world when one changes.
 * Each setter stores its value and goes through ShapeChanged, which marks the collider in the
 * PhysicsWorld that Awake looked up; no shape is built here. Until Awake runs, and again after
 * OnDestroy, that pointer is null and a setter only stores. The Declare functions bind the same
 * setters, so a change made through a property is marked like one made in code.
 */
#include "platform/physics/collider.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace plat {

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again marks nothing; the size and centre setters mark even an unchanged
  // value.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
  return GetComponentInParent<RigidBody>();
}

void Collider::ShapeChanged() {
  if (physics_) physics_->MarkChanged(*this);
}

void Collider::Awake() {
  physics_ = &PhysicsWorld::Of(GetWorld());
  physics_->Register(*this);
}
// Enabling and disabling only mark the collider. It stays registered from Awake to OnDestroy.
void Collider::OnEnable() {
  ShapeChanged();
}
void Collider::OnDisable() {
  ShapeChanged();
}
void Collider::OnDestroy() {
  if (physics_) physics_->Unregister(*this);
  // A setter called after this point must not mark a collider that is no longer registered.
  physics_ = nullptr;
}

void Collider::Declare(TypeBuilder<Collider>& t) {
  t.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
  t.Property("center", &Collider::Center, &Collider::SetCenter).Range(-1e6, 1e6);
}

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  ShapeChanged();
}
void BoxCollider::Declare(TypeBuilder<BoxCollider>& t) {
  t.Property("size", &BoxCollider::Size, &BoxCollider::SetSize).Range(0, 1e6);
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void SphereCollider::Declare(TypeBuilder<SphereCollider>& t) {
  t.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius).Range(0, 1e6);
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  direction_ = axis;
  ShapeChanged();
}
void CapsuleCollider::Declare(TypeBuilder<CapsuleCollider>& t) {
  t.Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius).Range(0, 1e6);
  t.Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight).Range(0, 1e6);
  t.Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection).Range(0, 2);
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}
void MeshCollider::SetGeometry(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}
void MeshCollider::Declare(TypeBuilder<MeshCollider>& t) {
  t.Property("convex", &MeshCollider::Convex, &MeshCollider::SetConvex);
}

PLAT_REGISTER(BoxCollider);
PLAT_REGISTER(SphereCollider);
PLAT_REGISTER(CapsuleCollider);
PLAT_REGISTER(MeshCollider);

}  // namespace plat
