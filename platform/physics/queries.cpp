// Ray casts and overlap tests on the Bullet world.
#include "platform/physics/queries.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/rigid_body.h"

namespace plat {

using detail::ColliderState;
using detail::FromBt;
using detail::ProxyInfo;
using detail::ToBt;

namespace {

// Returns null when there is no current world or it has no physics yet; a query does not create
// the system. Prepare runs first so that colliders added or edited since the last step can be
// found.
PhysicsWorld* Ready() {
  World* w = World::Current();
  PhysicsWorld* pw = w ? w->GetSystem<PhysicsWorld>() : nullptr;
  if (pw) pw->Prepare();
  return pw;
}

// Whether a collision object may be hit at all (its layers, its trigger flag).
bool Admits(const btBroadphaseProxy* proxy, std::uint32_t mask, bool hitTriggers) {
  // A coarse test on the whole object. A body's layer bits are the union of its colliders', so one
  // matching collider lets it through, and AdmitsCollider then decides for the collider actually
  // hit.
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* info = static_cast<const ProxyInfo*>(o->getUserPointer());
  if (!info) return false;
  if (!(info->layerBits & mask)) return false;
  return hitTriggers || !info->trigger;
}

// Each collider of a body is checked on its own.
bool AdmitsCollider(const ColliderState* s, std::uint32_t mask) {
  // Destroyed colliders can stay in the Bullet world until the frame ends, so they are filtered
  // out here.
  return s && (s->info.layerBits & mask) && !s->collider->IsDestroyed();
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Replaces Bullet's default group and mask test, so the query's layer mask and trigger setting
    // decide instead.
    return Admits(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex; -1 stands for no part
    // information.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* s = PhysicsWorld::Impl::Resolve(r.m_collisionObject, child);
    // Returning the unchanged fraction does not shorten the ray, so a collider behind a rejected
    // one can still be hit.
    if (!AdmitsCollider(s, mask)) return m_closestHitFraction;
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    hit = s;
    return f;
  }
  std::uint32_t mask;
  bool triggers;
  ColliderState* hit = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* self, std::uint32_t mask, bool triggers)
      : self(self), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Admits(proxy, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points that are near but still apart. A positive distance is a gap;
    // exact touching, at 0, counts as overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive on either side of the pair, and the part index must come from the side
    // of the other object.
    bool otherIs1 = w0->getCollisionObject() == self;
    const btCollisionObject* other = otherIs1 ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderState* s = PhysicsWorld::Impl::Resolve(other, otherIs1 ? i1 : i0);
    // One collider can give several contact points but is listed once.
    if (AdmitsCollider(s, mask) && std::find(found.begin(), found.end(), s) == found.end())
      found.push_back(s);
    return 0;
  }
  const btCollisionObject* self;
  std::uint32_t mask;
  bool triggers;
  std::vector<ColliderState*> found;
};

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
  // Reset before any check, so a miss does not leave the result of an earlier cast in `hit`.
  hit = RaycastHit{};
  PhysicsWorld* pw = Ready();
  // Written as a negation so that a NaN distance fails too. Infinity passes and is handled below.
  if (!pw || !IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0)) return false;
  Vec3 dir = SafeNormalize(direction);
  if (dir == Vec3(0)) return false;
  auto& im = pw->Backend();
  if (im.world.getNumCollisionObjects() == 0) return false;
  float length = maxDistance;
  if (!std::isfinite(length)) {
    // An endless ray ends just past the farthest bound of the scene, which
    // keeps the hit distance as precise as a short ray's.
    btVector3 lo, hi;
    im.broadphase.getBroadphaseAabb(lo, hi);
    float far = 0;
    // The three bits of k choose low or high on x, y and z, giving the eight corners. With bounds
    // from (-10, 0, -10) to (10, 5, 10) and the ray starting at 0, the farthest corner is 15 away
    // and the ray gets length 16.
    for (int k = 0; k < 8; ++k) {
      btVector3 corner((k & 1) ? hi.x() : lo.x(), (k & 2) ? hi.y() : lo.y(),
                       (k & 4) ? hi.z() : lo.z());
      far = std::max(far, (corner - ToBt(origin)).length());
    }
    length = far + 1;
  }
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  // The cast keeps the bit pattern, so a mask of -1 selects all 32 layers.
  RayCallback cb(from, to, static_cast<std::uint32_t>(layerMask),
                 pw->Settings().QueriesHitTriggers());
  im.world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  ColliderState* s = cb.hit;
  hit.collider = s->collider;
  hit.rigidBody = s->owner ? s->owner->body : nullptr;
  hit.object = &s->collider->Obj();
  // `dir` has unit length, so the fraction scales straight to a distance: 0.25 of a ray of 16 is
  // 4.
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = SafeNormalize(FromBt(cb.m_hitNormalWorld));
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, int layerMask) {
  std::vector<Collider*> out;
  PhysicsWorld* pw = Ready();
  // A radius of 0 is allowed and tests a point; NaN and infinity are refused.
  if (!pw || !IsFinite(centre) || !std::isfinite(radius) || radius < 0) return out;
  auto& im = pw->Backend();
  btSphereShape sphere(radius);
  // The probe lives on the stack and is not added to the world. Neither it nor its sphere has a
  // user pointer, so ChildShapesCollide lets it meet each child and the callback does the
  // filtering.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  btTransform t;
  t.setIdentity();
  t.setOrigin(ToBt(centre));
  probe.setWorldTransform(t);
  OverlapCallback cb(&probe, static_cast<std::uint32_t>(layerMask),
                     pw->Settings().QueriesHitTriggers());
  im.world.contactTest(&probe, cb);
  // Bullet's reporting order depends on its internal structures. Sorting by id returns the
  // colliders in the order they were registered.
  std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (ColliderState* s : cb.found) out.push_back(s->collider);
  return out;
}

}  // namespace plat
