// Bullet shapes for the collider types.
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_backend.h"

namespace plat::detail {

namespace {

// Without a margin, hulls sink through thin triangles (no penetration depth
// is found); a centimetre of rounding around the hull keeps them on top.
constexpr float kHullMargin = 0.01f;

// NaN and infinity fail as well as negatives; zero passes, so a collider may be flat or have no
// size.
bool NonNegative(float v) {
  return std::isfinite(v) && v >= 0;
}
bool NonNegative(Vec3 v) {
  return NonNegative(v.x) && NonNegative(v.y) && NonNegative(v.z);
}

// Scale is baked into the points, so the caller must build a new hull when the scale changes.
// Passing false puts off the bounds update, which then runs once for the whole set instead of
// after each point.
std::unique_ptr<btCollisionShape> HullOf(const std::vector<Vec3>& vertices, Vec3 scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vec3& v : vertices) hull->addPoint(ToBt(v * scale), false);
  hull->recalcLocalAabb();
  // The default margin (4 cm) would visibly inflate small hulls.
  hull->setMargin(kHullMargin);
  return hull;
}

// Returning false refuses the mesh and fills `why`. Returning true with a null shape means the
// mesh is empty, which is not an error: Build then leaves the collider out without reporting it.
bool BuildMesh(const MeshCollider& m, Vec3 scale, bool forDynamicBody, BuiltShape& out,
               std::string& why, bool& usedHull) {
  const auto& verts = m.Vertices();
  for (const Vec3& v : verts)
    if (!IsFinite(v)) {
      why = "a vertex is not finite";
      return false;
    }
  // This path doesn't read the indices, so they aren't checked here. usedHull is set just when a
  // concave mesh had to become a hull, which is what Build warns about.
  if (m.Convex() || forDynamicBody) {
    usedHull = !m.Convex();
    if (verts.empty()) {
      out.shape.reset();
      return true;
    }
    out.shape = HullOf(verts, scale);
    return true;
  }
  const auto& idx = m.Indices();
  if (idx.size() % 3 != 0) {
    why = "the index count is not a multiple of 3";
    return false;
  }
  // Every index is checked before any triangle is built, because the loop below reads
  // verts[idx[t]] without a bounds check.
  for (std::uint32_t i : idx)
    if (i >= verts.size()) {
      why = "an index is out of range";
      return false;
    }
  if (idx.empty()) {
    out.shape.reset();
    return true;
  }
  // The first argument asks for 32-bit indices, so a mesh may have more than 65536 vertices; the
  // second stores three floats per vertex.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    mesh->addTriangle(ToBt(verts[idx[t]] * scale), ToBt(verts[idx[t + 1]] * scale),
                      ToBt(verts[idx[t + 2]] * scale), false);
  }
  // The Bullet shape keeps a plain pointer to the triangle data, so BuiltShape owns both and they
  // must live equally long. Moving the unique_ptr afterwards does not change the address.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  out.mesh = std::move(mesh);
  return true;
}

}  // namespace

// On failure `pose` is left untouched. Callers still record the transform's version, so a bad pose
// is tried again after the next move and not on each step.
bool ReadPose(const Transform& tf, btTransform& pose) {
  Vec3 p = tf.Position();
  Quat q = tf.Rotation();
  if (!IsFinite(p) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
      !std::isfinite(q.w))
    return false;
  pose.setOrigin(ToBt(p));
  pose.setRotation(ToBt(q));
  return true;
}

// The result is put together in `next` and moved to `out` at the very end, so a refusal on the way
// leaves `out` and `offset` as they were.
bool BuildShape(const Collider& c, Vec3 scale, bool forDynamicBody, BuiltShape& out,
                btVector3& offset, std::string& why, bool& usedHull) {
  usedHull = false;
  if (!IsFinite(scale)) {
    why = "the object's scale is not finite";
    return false;
  }
  // A mirrored object has negative scale; sizes need the magnitude, so -2 counts as 2.
  scale = glm::abs(scale);
  if (!IsFinite(c.Center())) {
    why = "the centre is not finite";
    return false;
  }
  BuiltShape next;
  switch (c.Kind()) {
    case ColliderKind::kBox: {
      Vec3 size = static_cast<const BoxCollider&>(c).Size();
      if (!NonNegative(size)) {
        why = "the size is negative or not finite";
        return false;
      }
      Vec3 half = 0.5f * size * scale;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box; it cannot exceed the smallest half size.
      float minHalf = std::min({half.x, half.y, half.z});
      if (box->getMargin() > minHalf) box->setMargin(minHalf);
      next.shape = std::move(box);
      break;
    }
    case ColliderKind::kSphere: {
      float r = static_cast<const SphereCollider&>(c).Radius();
      if (!NonNegative(r)) {
        why = "the radius is negative or not finite";
        return false;
      }
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 with scale (1, 3, 2)
      // gives 1.5.
      next.shape = std::make_unique<btSphereShape>(r * std::max({scale.x, scale.y, scale.z}));
      break;
    }
    case ColliderKind::kCapsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = cap.Direction();
      if (axis < 0 || axis > 2) {
        why = "the direction is not 0, 1 or 2";
        return false;
      }
      if (!NonNegative(cap.Radius()) || !NonNegative(cap.Height())) {
        why = "the radius or height is negative or not finite";
        return false;
      }
      // The two axes across the capsule set its radius. For axis 1 the indices are 2 and 0, that
      // is z and x.
      float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = cap.Radius() * radial;
      float h = cap.Height() * scale[axis];
      // Bullet's capsule height leaves out the round caps. Height 2 with radius 0.5 gives a
      // cylinder of 1; a height below twice the radius gives 0, which is a sphere.
      float cylinder = std::max(0.0f, h - 2 * r);
      if (axis == 0)
        next.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1)
        next.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else
        next.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ColliderKind::kMesh:
      if (!BuildMesh(static_cast<const MeshCollider&>(c), scale, forDynamicBody, next, why,
                     usedHull))
        return false;
      break;
  }
  // Bullet shapes are centred on their own origin, so the collider's centre travels separately.
  // Centre (0, 1, 0) with scale 2 gives offset (0, 2, 0), still in the object's rotated frame.
  offset = ToBt(c.Center() * scale);
  out = std::move(next);
  return true;
}

}  // namespace plat::detail
