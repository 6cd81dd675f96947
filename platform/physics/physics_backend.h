#pragma once
// Internal to the physics module: the Bullet side of PhysicsWorld.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"

namespace plat {

class Collider;
class Object;
class RigidBody;
class Transform;

namespace detail {

struct BodyState;
struct ColliderState;

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

enum class ProxyKind : std::uint8_t { kStatic, kBody, kAttachedTrigger };

// What a Bullet collision object (or child shape) stands for: its user pointer.
struct ProxyInfo {
  ProxyKind kind = ProxyKind::kStatic;
  ColliderState* collider = nullptr;  // static and attached-trigger objects
  BodyState* body = nullptr;          // the body itself, or a trigger's owner
  std::uint32_t layerBits = 0;        // layers of the colliders carried
  std::uint32_t collidesWith = 0;     // layers any of them collides with
  bool trigger = false;
  bool dynamic = false;  // a body moved by the simulation
};

// A shape and the data it points into.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;
};

struct ColliderState {
  Collider* collider = nullptr;
  Handle handle;
  std::uint32_t id = 0;
  std::size_t index = 0;  // in Impl::colliders
  bool dirty = false;
  bool inSim = false;
  bool reportedInvalid = false;
  std::string refusal;  // the last reason reported, to report each once
  bool warnedHull = false;
  BodyState* owner = nullptr;  // the body it moves with
  int childIndex = -1;         // in the owner's compound, for solids
  BuiltShape built;
  Vec3 builtScale{1};
  btVector3 offset{0, 0, 0};                  // centre, scaled, in the object's frame
  btTransform pose;                           // world pose of the shape
  std::unique_ptr<btCollisionObject> object;  // static or attached trigger
  ProxyInfo info;
  std::uint32_t tfVersion = 0;
  int layer = 0;
  bool Solid() const { return owner && !info.trigger; }
};

struct BodyState {
  RigidBody* body = nullptr;
  Handle handle;
  std::uint32_t id = 0;
  std::size_t index = 0;  // in Impl::bodies
  bool dirty = false;
  bool rebuild = false;
  bool inSim = false;
  bool reportedInvalid = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  ProxyInfo info;
  std::vector<ColliderState*> solids;
  std::vector<ColliderState*> triggers;
  std::uint32_t tfVersion = 0;
  btTransform written;  // pose last read from or written to the transform
  btVector3 preStepVelocity{0, 0, 0};
  float appliedMass = 1;
};

// What the per-step poll reads of a collider without touching its state:
// one cache line of its object for static colliders that did not change.
struct PollEntry {
  const Object* object = nullptr;
  std::uint32_t version = 0;
  int layer = 0;
  bool slow = true;  // colliders on bodies, or out of the simulation
};

// A touching pair of colliders, lower id first.
struct PairRecord {
  std::uint64_t key = 0;
  bool trigger = false;
  ColliderState* a = nullptr;
  ColliderState* b = nullptr;
};

// Builds the collider's shape at a world scale; false with a reason when
// the collider's values are refused.
bool BuildShape(const Collider& c, Vec3 scale, bool forDynamicBody, BuiltShape& out,
                btVector3& offset, std::string& why, bool& usedHull);

// World pose of a transform; false when not finite.
bool ReadPose(const Transform& tf, btTransform& pose);

}  // namespace detail

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } filter;

  std::shared_ptr<PhysicsSettings> settings;
  std::uint64_t settingsVersion = ~0ull;
  const PhysicsSettings* settingsSeen = nullptr;

  std::vector<std::unique_ptr<detail::ColliderState>> colliders;
  std::vector<detail::PollEntry> polls;  // by collider index
  std::vector<std::unique_ptr<detail::BodyState>> bodies;
  std::vector<detail::ColliderState*> dirtyColliders;
  std::vector<detail::BodyState*> dirtyBodies;
  std::vector<detail::PairRecord> pairs;  // sorted by (key, trigger)
  std::uint32_t nextId = 1;

  // Whole sync before a step: settings, placements, then edits.
  void Sync();
  void CheckSettings();
  void PollBodies();
  void PollColliders();
  void PollOne(detail::ColliderState& s);
  void ProcessDirty();

  void Dirty(detail::ColliderState& s);
  void Track(const detail::ColliderState& s);
  void DirtyBody(detail::BodyState& b, bool rebuild);
  void DirtySubtree(RigidBody& rb);
  void Build(detail::ColliderState& s);
  void TakeOut(detail::ColliderState& s, bool endPairs);
  void RebuildBody(detail::BodyState& b);
  void RemoveBodyFromWorld(detail::BodyState& b);
  void TakeOutBody(detail::BodyState& b);
  void ApplyBodyProps(detail::BodyState& b);
  void FillInfo(detail::ColliderState& s);
  void WriteBack();
  void Refuse(detail::ColliderState& s, const std::string& why);

  // Contacts (physics_contacts.cpp).
  void ProcessContacts();
  void DropPairs(const detail::ColliderState& s);

  // The collider a manifold or query result names on one side.
  static detail::ColliderState* Resolve(const btCollisionObject* o, int childIndex);
};

}  // namespace plat
