/*
 * Stores local placement and derives world values lazily. Setters write local fields and call
 * MarkDirty, which flags the subtree; the next world read runs Recompute, which asks the parent
 * first and so refreshes stale ancestors on the way. World setters convert into the parent's space
 * and go through the local setters. SetParent relinks the tree, tells the World and, if asked,
 * rebuilds the local values from the world placement it read beforehand.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/world.h"

namespace plat {

void Transform::MarkDirty() {
  // A dirty transform's descendants are dirty already.
  if (dirty_) return;
  dirty_ = true;
  // Rises only on the step from clean to dirty: two moves with no world read between them count
  // once.
  ++version_;
  for (Transform* c : children_) c->MarkDirty();
}

// The matrix applies scale, then rotation, then translation. Rotation is cached apart from it,
// because a scaled matrix does not hold a pure rotation.
void Transform::Recompute() const {
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  if (parent_) {
    world_ = parent_->LocalToWorld() * local;
    worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) Recompute();
  return world_;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
namespace {
// Renormalise only when needed, so that stored rotations round-trip exactly.
Quat Unit(Quat q) {
  float d = glm::dot(q, q);
  // d is the squared length: a length of 1.001 gives about 1.002 and is renormalised.
  return std::fabs(d - 1.0f) > 1e-6f ? glm::normalize(q) : q;
}
}  // namespace

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = Unit(q);
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalUnchecked(Vec3 p, Quat q, Vec3 s) {
  localPosition_ = p;
  localRotation_ = Unit(q);
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

void Transform::SetPosition(Vec3 p) {
  if (parent_) {
    SetLocalPosition(Vec3(parent_->WorldToLocal() * Vec4(p, 1)));
  } else {
    SetLocalPosition(p);
  }
}

Quat Transform::Rotation() const {
  if (dirty_) Recompute();
  return worldRotation_;
}

void Transform::SetRotation(Quat q) {
  if (parent_) {
    SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::Translate(Vec3 d, Space space) {
  if (space == Space::kSelf) d = TransformDirection(d);
  SetPosition(Position() + d);
}

void Transform::Rotate(Vec3 e, Space space) {
  if (space == Space::kSelf) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * Euler(e));
  } else {
    SetRotation(Euler(e) * Rotation());
  }
}

void Transform::Rotate(Vec3 ax, float deg, Space space) {
  if (space == Space::kSelf) {
    SetLocalRotation(localRotation_ * AngleAxis(deg, ax));
  } else {
    SetRotation(AngleAxis(deg, ax) * Rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 ax, float deg) {
  Quat q = AngleAxis(deg, ax);
  // Turns the offset from the point: with point (1,0,0) and position (3,0,0), 180 degrees about Y
  // gives (-1,0,0).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

// A transform counts as a child of itself, so SetParent's test for descendants also refuses
// self-parenting.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::Depth() const {
  int n = 0;
  for (const Transform* t = this; t; t = t->parent_) ++n;
  return n;
}

int Transform::Height() const {
  if (children_.empty()) return 1;  // every new object, on its way under its parent
  // Without recursion: the hierarchy measured may be the one too deep.
  int most = 0;
  std::vector<std::pair<const Transform*, int>> open{{this, 1}};
  while (!open.empty()) {
    auto [t, level] = open.back();
    open.pop_back();
    most = std::max(most, level);
    for (const Transform* c : t->children_) open.emplace_back(c, level + 1);
  }
  return most;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::SiblingIndex() const {
  if (parent_) {
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  const auto& roots = owner_->GetScene()->Roots();
  return static_cast<int>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order follows creation
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamped after the erase, so the largest index is the end of the shortened list: in A, B, C,
  // moving A to 5 gives 2, and the order B, C, A.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

// An empty path returns this transform. Where siblings share a name the first live one is taken,
// and the others are not tried if the rest of the path fails below it.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (!c->owner_->IsDestroyed() && c->owner_->Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    throw Error("cannot parent '" + owner_->Path() + "' under its own descendant '" + parent->owner_->Path() + "'");
  }
  // A leaf fits under a parent at depth 127 (127 + 1 = 128) but not under one at 128.
  if (parent && parent->Depth() + Height() > kMaxHierarchyDepth)
    throw Error("cannot parent '" + owner_->Name() + "' under '" + parent->owner_->Name() +
                "': objects nest deeper than " + std::to_string(kMaxHierarchyDepth) + " levels");
  // Read before relinking, while the old parent still defines them. Reading also clears dirty_,
  // which lets the MarkDirty below flag the subtree and raise the version.
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();

  World& world = owner_->GetWorld();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    world.Reroot(*owner_, parent->owner_->GetScene(), false);
  } else {
    world.Reroot(*owner_, owner_->GetScene(), true);
  }
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
    Vec3 s;
    // Divides out the new parent's scale: world 6 under a parent of 2 stores 3. Where the parent's
    // scale is zero the world value is stored as it is, avoiding a division by zero.
    for (int i = 0; i < 3; ++i) s[i] = ps[i] != 0 ? ws[i] / ps[i] : ws[i];
    SetLocalScale(s);
  }
  world.RefreshActive(*owner_);
}

}  // namespace plat
