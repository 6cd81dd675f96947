#pragma once
// Placement of an object: local position, rotation and scale under an
// optional parent. World values are cached and recomputed when this
// transform or one above it changes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace plat {

class Object;

enum class Space { kWorld, kSelf };

// The deepest a hierarchy may nest (a root is level 1). The walks over a
// hierarchy (dirty marks, world values, activation, destruction, dumps)
// recurse; the bound keeps them far from the stack's end. Content nests a
// handful of levels.
inline constexpr int kMaxHierarchyDepth = 128;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& Obj() const { return *owner_; }

  // Local placement.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // World placement.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
  void SetEulerAnglesWorld(Vec3 degrees) { SetRotation(Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);
  // World scale, ignoring any shear from rotated, non-uniformly scaled parents.
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * axis::kForward; }
  Vec3 Right() const { return Rotation() * axis::kRight; }
  Vec3 Up() const { return Rotation() * axis::kUp; }
  void SetForward(Vec3 f) { SetRotation(LookRotation(f, axis::kUp)); }

  const Mat4& LocalToWorld() const;
  // Bumped whenever the world placement of this transform may have changed
  // (its own values, an ancestor's, or its parent), so that systems mirroring
  // placements (physics) can skip unchanged ones cheaply. Read the placement
  // before the version to be told of every later change.
  std::uint32_t Version() const { return version_; }
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

  // Conversions between this transform's local space and world space.
  Vec3 TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
  // Rotation only.
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
  // Rotation and scale.
  Vec3 TransformVector(Vec3 v) const { return Vec3(LocalToWorld() * Vec4(v, 0)); }
  Vec3 InverseTransformVector(Vec3 v) const { return Vec3(WorldToLocal() * Vec4(v, 0)); }

  void Translate(Vec3 delta, Space space = Space::kSelf);
  void Rotate(Vec3 eulerDegrees, Space space = Space::kSelf);
  void Rotate(Vec3 axis, float degrees, Space space = Space::kSelf);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = axis::kUp);

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // worldPositionStays keeps the world placement; otherwise the local
  // values are kept as they are under the new parent. Throws Error, changing
  // nothing, when the hierarchy would nest deeper than kMaxHierarchyDepth.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int i);
  bool IsChildOf(const Transform* other) const;
  // Levels from the root down to this one (a root is 1).
  int Depth() const;
  // Levels from this one down to its deepest descendant (a leaf is 1).
  int Height() const;
  Transform* Root();
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;

 private:
  friend class Object;
  friend class World;
  void MarkDirty();
  void Recompute() const;
  void SetLocalUnchecked(Vec3 p, Quat q, Vec3 s);

  Object* owner_;
  Transform* parent_ = nullptr;
  // Early in the object, next to its layer: systems polling both touch one cache line.
  std::uint32_t version_ = 0;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};

  mutable bool dirty_ = true;
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace plat
