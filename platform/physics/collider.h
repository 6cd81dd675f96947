#pragma once
// Collision shapes. A collider belongs to the nearest rigid body on its
// object or above it and moves with it; without one it is static. Sizes
// are in the object's local units (its scale applies). Changes take effect
// at the next physics step. A zero size is valid; a negative or non-finite
// size, centre or position is refused with one error naming the object,
// and the collider keeps its last valid shape (or stays out until it has one).

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace plat {

class RigidBody;
namespace detail {
struct ColliderState;
}

enum class ColliderKind { kBox, kSphere, kCapsule, kMesh };

class Collider : public Component {
  PLAT_COMPONENT(Collider, Component)

 public:
  virtual ColliderKind Kind() const = 0;

  // Triggers report overlaps and push nothing.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);

  // The body this collider moves with, or null for a static collider.
  RigidBody* AttachedRigidBody() const;

  static void Declare(TypeBuilder<Collider>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Subclasses call this when their shape changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  bool isTrigger_ = false;
  Vec3 center_{0};
  PhysicsWorld* physics_ = nullptr;
  detail::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
  PLAT_COMPONENT(BoxCollider, Collider)

 public:
  ColliderKind Kind() const override { return ColliderKind::kBox; }
  // Full edge lengths.
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);
  static void Declare(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1};
};

class SphereCollider : public Collider {
  PLAT_COMPONENT(SphereCollider, Collider)

 public:
  ColliderKind Kind() const override { return ColliderKind::kSphere; }
  float Radius() const { return radius_; }
  void SetRadius(float r);
  static void Declare(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  PLAT_COMPONENT(CapsuleCollider, Collider)

 public:
  enum Direction : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };
  ColliderKind Kind() const override { return ColliderKind::kCapsule; }
  float Radius() const { return radius_; }
  void SetRadius(float r);
  // End to end, both caps included; below twice the radius it is a sphere.
  float Height() const { return height_; }
  void SetHeight(float h);
  // The local axis the capsule lies along: 0, 1 or 2 for X, Y or Z.
  int Direction() const { return direction_; }
  void SetDirection(int axis);
  static void Declare(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = kAxisY;
};

// A triangle mesh, or its convex hull when convex. A concave mesh on a
// dynamic body is simulated as its hull (a warning says so once).
class MeshCollider : public Collider {
  PLAT_COMPONENT(MeshCollider, Collider)

 public:
  ColliderKind Kind() const override { return ColliderKind::kMesh; }
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);
  // Vertices in local units; three indices a triangle (unused when convex).
  void SetGeometry(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  static void Declare(TypeBuilder<MeshCollider>& t);

 private:
  bool convex_ = false;
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace plat
