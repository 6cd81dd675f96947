// PhysicsWorld on Bullet: registration, the sync between transforms and
// the simulation, and the step.
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/rigid_body.h"

namespace plat {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::ProxyInfo;
using detail::ProxyKind;
using detail::ToBt;

namespace {

const ProxyInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<const ProxyInfo*>(o->getUserPointer()) : nullptr;
}

// Colliders of one body may sit on layers of their own: their child shapes
// are filtered here, after the broadphase passed the body as a whole.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  // Build stores the ColliderState on each shape. A shape without one, such as the sphere of an
  // overlap query, passes here and is filtered by its query. Testing one direction is enough
  // because the layer matrix is symmetric.
  auto* sa = static_cast<const ColliderState*>(a->getUserPointer());
  auto* sb = static_cast<const ColliderState*>(b->getUserPointer());
  if (!sa || !sb) return true;
  return (sa->info.collidesWith & sb->info.layerBits) != 0;
}

// Shared by Build and PollOne, because Refuse compares its reason with this text.
const std::string kBadPosition = "the position is not finite";

// Positions match within a millionth of a unit, rotations within about 0.05 degrees. The absolute
// value of the dot product is taken because q and -q are the same rotation.
bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

}  // namespace

// --- Filtering ---------------------------------------------------------------

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                         btBroadphaseProxy* p1) const {
  // An installed filter callback replaces Bullet's own group and mask test, so that test is
  // repeated here.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ProxyInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ProxyInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return true;
  if (a->kind == ProxyKind::kStatic && b->kind == ProxyKind::kStatic) return false;
  if (a->body && a->body == b->body) return false;  // parts of one body
  // A body carries the union of its colliders' layers. With colliders on layers 3 and 8 its bits
  // are 0x108; against layer 9, with only the pair 8-9 ignored, it passes through layer 3, and
  // ChildShapesCollide then drops the child on layer 8.
  if (!(a->collidesWith & b->layerBits) || !(b->collidesWith & a->layerBits)) return false;
  // A trigger pair needs a body on one side (statics never pair); a solid
  // pair needs something the simulation moves.
  if (a->trigger || b->trigger) return true;
  // Two kinematic bodies, or a kinematic body and a static, produce no solid pair.
  return a->dynamic || b->dynamic;
}

// --- The system ------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Only moving objects get their bounds refreshed each step; statics are
  // refreshed when they are moved.
  world.setForceUpdateAllAabbs(false);
  // These two hooks are Bullet globals shared by every world in the process. Each Impl installs
  // the same stateless function, so having several worlds is no conflict.
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

PhysicsWorld::Impl::~Impl() {
  // Bullet holds plain pointers to these objects, so they leave the world before the states that
  // own them are destroyed.
  for (auto& b : bodies)
    if (b->inSim) world.removeRigidBody(b->rb.get());
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->settings = PhysicsSettings::LoadProject();
}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  return world.RequireSystem<PhysicsWorld>();
}

PhysicsSettings& PhysicsWorld::Settings() const {
  return *impl_->settings;
}
// Null is ignored, which keeps the settings pointer valid for Settings() and CheckSettings. The
// swap itself changes nothing in Bullet; the next CheckSettings notices the new pointer.
void PhysicsWorld::SetSettings(std::shared_ptr<PhysicsSettings> s) {
  if (s) impl_->settings = std::move(s);
}

// Counts everything in the Bullet world, rigid bodies included. A body with three solid colliders
// adds 1, since those are children of its compound; each attached trigger adds 1 more.
int PhysicsWorld::ColliderObjectCount() const {
  return impl_->world.getNumCollisionObjects();
}
int PhysicsWorld::BodyCount() const {
  int n = 0;
  for (auto& b : impl_->bodies) n += b->inSim ? 1 : 0;
  return n;
}

// Handles what was marked dirty but does not poll transforms. A collider that was merely moved is
// picked up by the next FixedStep.
void PhysicsWorld::Prepare() {
  impl_->CheckSettings();
  impl_->ProcessDirty();
}

// The order matters: Sync brings in edits made by game code, the step simulates, and WriteBack
// updates the transforms before ProcessContacts runs. The velocity is copied first because the
// solver overwrites it.
void PhysicsWorld::FixedStep(float dt) {
  Impl& im = *impl_;
  im.Sync();
  for (auto& b : im.bodies)
    if (b->inSim) b->preStepVelocity = b->rb->getLinearVelocity();
  // Zero substeps makes Bullet take one step of exactly dt, with no leftover time carried over and
  // no interpolation.
  im.world.stepSimulation(dt, 0, dt);
  im.WriteBack();
  im.ProcessContacts();
}

// --- Registration ------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  // The component's state_ is a plain pointer into a unique_ptr, so it stays valid when the vector
  // grows. `colliders` and `polls` are parallel arrays sharing `index`; an entry must be added to
  // or removed from both together.
  Impl& im = *impl_;
  auto s = std::make_unique<ColliderState>();
  s->collider = &c;
  s->handle = c.GetHandle();
  s->id = im.nextId++;
  s->index = im.colliders.size();
  c.state_ = s.get();
  im.colliders.push_back(std::move(s));
  im.polls.push_back({});
  im.Track(*c.state_);
  im.Dirty(*c.state_);
}

void PhysicsWorld::Unregister(Collider& c) {
  Impl& im = *impl_;
  ColliderState* s = c.state_;
  if (!s) return;
  im.TakeOut(*s, true);
  // The state is freed below, so no pointer to it may stay in the queue. The dirty flag tells
  // whether it is queued, which saves the search otherwise.
  if (s->dirty)
    im.dirtyColliders.erase(std::find(im.dirtyColliders.begin(), im.dirtyColliders.end(), s));
  // Removal swaps with the last entry: taking out index 2 of 5 moves entry 4 to slot 2 and
  // corrects its index. The index is written before the pop, so removing the last entry itself
  // also works.
  std::size_t i = s->index;
  std::swap(im.colliders[i], im.colliders.back());
  std::swap(im.polls[i], im.polls.back());
  im.colliders[i]->index = i;
  im.colliders.pop_back();
  im.polls.pop_back();
  c.state_ = nullptr;
}

void PhysicsWorld::MarkChanged(Collider& c) {
  if (c.state_) impl_->Dirty(*c.state_);
}

void PhysicsWorld::Register(RigidBody& b) {
  Impl& im = *impl_;
  auto s = std::make_unique<BodyState>();
  s->body = &b;
  s->handle = b.GetHandle();
  s->id = im.nextId++;
  s->index = im.bodies.size();
  b.state_ = s.get();
  im.bodies.push_back(std::move(s));
  // Colliders already below this object may be in the world as statics or under another body.
  // Marking them dirty makes Build look up their owner again.
  im.DirtyBody(*b.state_, true);
  im.DirtySubtree(b);
}

void PhysicsWorld::Unregister(RigidBody& b) {
  Impl& im = *impl_;
  BodyState* s = b.state_;
  if (!s) return;
  // This hands the body's colliders back as dirty; they are built again as statics or under
  // another body once ProcessDirty runs.
  im.TakeOutBody(*s);
  if (s->dirty) im.dirtyBodies.erase(std::find(im.dirtyBodies.begin(), im.dirtyBodies.end(), s));
  std::size_t i = s->index;
  std::swap(im.bodies[i], im.bodies.back());
  im.bodies[i]->index = i;
  im.bodies.pop_back();
  b.state_ = nullptr;
}

void PhysicsWorld::MarkChanged(RigidBody& b, bool rebuild) {
  if (!b.state_) return;
  impl_->DirtyBody(*b.state_, rebuild);
  // A rebuild can change the shapes too: a concave mesh keeps its triangles under a kinematic body
  // but becomes a hull under a dynamic one.
  if (rebuild) impl_->DirtySubtree(b);
}

// --- Dirty bookkeeping -------------------------------------------------------

void PhysicsWorld::Impl::Dirty(ColliderState& s) {
  // The flag keeps each state in the queue at most once, however many edits arrive before the next
  // ProcessDirty.
  if (s.dirty) return;
  s.dirty = true;
  dirtyColliders.push_back(&s);
}

void PhysicsWorld::Impl::Track(const ColliderState& s) {
  detail::PollEntry& p = polls[s.index];
  p.object = &s.collider->Obj();
  p.version = s.tfVersion;
  p.layer = s.layer;
  // The quick check in PollColliders is valid just for statics that are in the simulation and not
  // refused. Anything else goes through PollOne. Track must therefore run after a change of owner,
  // inSim, layer or version.
  p.slow = !s.inSim || s.owner != nullptr || s.reportedInvalid;
}

void PhysicsWorld::Impl::DirtyBody(BodyState& b, bool rebuild) {
  // A rebuild request sticks: a later edit of plain properties must not turn it back into a mere
  // ApplyBodyProps.
  b.rebuild = b.rebuild || rebuild;
  if (b.dirty) return;
  b.dirty = true;
  dirtyBodies.push_back(&b);
}

void PhysicsWorld::Impl::DirtySubtree(RigidBody& rb) {
  for (Collider* c : rb.Obj().GetComponentsInChildren<Collider>(true))
    if (c->state_) Dirty(*c->state_);
}

void PhysicsWorld::Impl::CheckSettings() {
  // Both pointer and version are compared, so replacing the settings object is noticed even if the
  // new one has the same version number.
  if (settings.get() == settingsSeen && settings->Version() == settingsVersion) return;
  bool first = settingsSeen == nullptr;
  settingsSeen = settings.get();
  settingsVersion = settings->Version();
  world.setGravity(ToBt(settings->Gravity()));
  // On the first call nothing has been built yet. Registered components are already dirty and read
  // the settings when they are built.
  if (first) return;
  // Layer changes refilter every pair: re-add everything.
  for (auto& c : colliders) Dirty(*c);
  for (auto& b : bodies) DirtyBody(*b, true);
}

// Bodies are polled before colliders because PollOne works out a child's local pose from the
// body's current world transform. ProcessDirty comes last to handle what both polls have marked.
void PhysicsWorld::Impl::Sync() {
  CheckSettings();
  PollBodies();
  PollColliders();
  ProcessDirty();
}

void PhysicsWorld::Impl::ProcessDirty() {
  // Colliders go before bodies since RebuildBody needs their finished shapes and poses. Three
  // changed solids of one body thus cost three Build calls but one rebuild. Taking out a body can
  // mark its colliders dirty again, hence the outer loop.
  while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
    for (std::size_t i = 0; i < dirtyColliders.size(); ++i) {
      ColliderState* s = dirtyColliders[i];
      s->dirty = false;
      Build(*s);
      Track(*s);
    }
    dirtyColliders.clear();
    std::vector<BodyState*> list;
    // Swapped out first, so that a body marked during this pass lands in a fresh list and is
    // handled in the next round.
    list.swap(dirtyBodies);
    for (BodyState* b : list) {
      b->dirty = false;
      if (b->rebuild) {
        b->rebuild = false;
        RebuildBody(*b);
      } else if (b->inSim) {
        ApplyBodyProps(*b);
      }
    }
  }
}

// --- Placements ----------------------------------------------------------------

void PhysicsWorld::Impl::PollBodies() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.inSim) continue;
    RigidBody& rb = *b.body;
    if (rb.IsDestroyed()) {
      TakeOutBody(b);
      continue;
    }
    const Transform& tf = rb.Tf();
    if (tf.Version() == b.tfVersion) continue;
    btTransform pose;
    bool ok = detail::ReadPose(tf, pose);
    // Recorded even for a bad pose, so the same bad transform is not read again at the next step.
    b.tfVersion = tf.Version();
    if (!ok) {
      if (!b.reportedInvalid)
        Log::Errorf("RigidBody on '{}': non-finite position refused; the body stays where it was",
                    rb.Obj().Path());
      b.reportedInvalid = true;
      continue;
    }
    b.reportedInvalid = false;
    if (SamePose(pose, b.written)) continue;
    // Game code moved the body: the step starts from the written pose.
    b.written = pose;
    b.rb->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between its interpolation
    // pose and its world pose. The old one is left in place so that moving 0.1 in a 0.02 s step
    // counts as 5 units per second and pushes what it touches.
    if (!rb.IsKinematic()) b.rb->setInterpolationWorldTransform(pose);
    b.rb->activate(true);
  }
}

void PhysicsWorld::Impl::PollColliders() {
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    // Unmoved statics cost one look at their object. A static destroyed
    // this frame stays until the frame ends (it is freed then) but takes
    // part in no contact callback or query meanwhile.
    const detail::PollEntry& p = polls[i];
    if (!p.slow && p.object->Tf().Version() == p.version && p.object->Layer() == p.layer) continue;
    ColliderState& s = *colliders[i];
    PollOne(s);
    Track(s);
  }
}

void PhysicsWorld::Impl::PollOne(ColliderState& s) {
  {
    if (!s.inSim) {
      // A refused placement is looked at again once the transform moves.
      if (s.reportedInvalid && !s.dirty && s.collider->Tf().Version() != s.tfVersion) Dirty(s);
      return;
    }
    Collider& c = *s.collider;
    if (c.IsDestroyed()) {
      TakeOut(s, true);
      return;
    }
    const Transform& tf = c.Tf();
    if (tf.Version() == s.tfVersion && c.Obj().Layer() == s.layer) return;
    if (c.Obj().Layer() != s.layer) {
      // The layer is baked into the filter bits, and existing pairs were filtered with the old
      // ones, so the collider is built anew.
      Dirty(s);
      return;
    }
    RigidBody* rb = c.GetComponentInParent<RigidBody>();
    BodyState* owner = rb ? rb->state_ : nullptr;
    // Scale is baked into the shape, so any difference from the scale it was built with needs a
    // new shape, not just a new pose.
    if (owner != s.owner || tf.LossyScale() != s.builtScale) {
      Dirty(s);  // moved under another body, or rescaled
      return;
    }
    btTransform pose;
    bool ok = detail::ReadPose(tf, pose);
    s.tfVersion = tf.Version();
    if (!ok) {
      Refuse(s, kBadPosition);
      return;
    }
    s.reportedInvalid = false;
    s.refusal.clear();
    // Turns the offset into world space and moves the origin to the collider's centre, as Build
    // does.
    pose.setOrigin(pose * s.offset);
    if (SamePose(pose, s.pose)) return;
    s.pose = pose;
    if (s.object) {
      s.object->setWorldTransform(pose);
      // The step refreshes bounds of active objects alone, so a moved static would otherwise keep
      // its old bounds and be missed by the broadphase.
      world.updateSingleAabb(s.object.get());
    } else if (s.Solid() && s.owner->inSim) {
      // When the whole body moved, the local pose comes out the same and the compound is left
      // alone. It is updated just when the collider moved relative to its body. If the body is out
      // of the world, the stored s.pose is enough: RebuildBody reads it.
      btTransform local = s.owner->rb->getWorldTransform().inverse() * pose;
      if (!SamePose(local, s.owner->compound->getChildTransform(s.childIndex)))
        s.owner->compound->updateChildTransform(s.childIndex, local, true);
    }
  }
}

void PhysicsWorld::Impl::Refuse(ColliderState& s, const std::string& why) {
  Collider& c = *s.collider;
  // A body reports its own object's bad position itself.
  bool bodyReports =
      s.owner && s.owner->body && &s.owner->body->Obj() == &c.Obj() && why == kBadPosition;
  // Reports once per reason, and again when the reason changes. Shape, pose and inSim are not
  // touched here, which is what lets a refused collider keep its last valid state.
  if ((!s.reportedInvalid || s.refusal != why) && !bodyReports) {
    Log::Errorf(
        "{} on '{}' refused: {}; {}", c.Type().name, c.Obj().Path(), why,
        s.inSim ? "it keeps its last valid shape and place" : "it stays out of the simulation");
  }
  s.reportedInvalid = true;
  s.refusal = why;
}

// The owner must be set before this runs. Layer mask and trigger flag are copies, so a change to
// either needs another Build. `dynamic` starts false; RebuildBody sets it for solids.
void PhysicsWorld::Impl::FillInfo(ColliderState& s) {
  s.layer = s.collider->Obj().Layer();
  s.info.collider = &s;
  s.info.body = s.owner;
  s.info.trigger = s.collider->IsTrigger();
  s.info.layerBits = 1u << s.layer;
  s.info.collidesWith = settings->CollisionMask(s.layer);
  s.info.dynamic = false;
  s.info.kind = s.owner ? (s.info.trigger ? ProxyKind::kAttachedTrigger : ProxyKind::kBody)
                        : ProxyKind::kStatic;
}

// --- Colliders ---------------------------------------------------------------

void PhysicsWorld::Impl::Build(ColliderState& s) {
  Collider& c = *s.collider;
  if (c.IsDestroyed() || !c.IsActiveAndEnabled()) {
    TakeOut(s, true);
    return;
  }
  RigidBody* rb = c.GetComponentInParent<RigidBody>();
  BodyState* owner = rb ? rb->state_ : nullptr;
  const Transform& tf = c.Tf();
  btTransform pose;
  bool ok = detail::ReadPose(tf, pose);
  Vec3 scale = tf.LossyScale();
  s.tfVersion = tf.Version();
  if (!ok) {
    Refuse(s, kBadPosition);
    return;
  }
  // Bullet's triangle mesh shape is meant for objects the solver does not move. Triggers and
  // kinematic bodies may keep their triangles; a solid on a dynamic body needs a hull.
  bool forDynamic = owner && !c.IsTrigger() && !rb->IsKinematic();
  detail::BuiltShape shape;
  btVector3 offset;
  std::string why;
  bool usedHull = false;
  if (!detail::BuildShape(c, scale, forDynamic, shape, offset, why, usedHull)) {
    Refuse(s, why);
    return;
  }
  s.reportedInvalid = false;
  s.refusal.clear();
  if (usedHull && !s.warnedHull) {
    Log::Warningf(
        "MeshCollider on '{}': a concave mesh on a moving body is simulated as its convex hull",
        c.Obj().Path());
    s.warnedHull = true;
  }
  // Must run while `s` still names its old owner, to leave that body's list. DropPairs is skipped
  // because a replacement normally follows; the empty mesh below calls it after all.
  TakeOut(s, false);
  if (!shape.shape) {  // an empty mesh: nothing to collide with
    DropPairs(s);
    return;
  }
  s.built = std::move(shape);
  s.builtScale = scale;
  s.offset = offset;
  pose.setOrigin(pose * offset);
  s.pose = pose;
  s.owner = owner;
  FillInfo(s);
  // The shape points to the ColliderState, for ChildShapesCollide, while the collision object
  // below points to its ProxyInfo, for Filter and the queries. The two must not be mixed up, as
  // both are read back by an unchecked cast.
  s.built.shape->setUserPointer(&s);
  s.inSim = true;
  // A solid gets no collision object of its own: it becomes a child of the body's compound. The
  // body stays out of the world until RebuildBody has made the new compound.
  if (s.Solid()) {
    owner->solids.push_back(&s);
    RemoveBodyFromWorld(*owner);
    DirtyBody(*owner, true);
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(s.built.shape.get());
  obj->setWorldTransform(pose);
  obj->setUserPointer(&s.info);
  int flags = s.info.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group, mask;
  if (owner) {
    owner->triggers.push_back(&s);
    // An attached trigger travels with its body, so it must stay awake to have its bounds
    // refreshed each step.
    obj->forceActivationState(DISABLE_DEACTIVATION);
    group = btBroadphaseProxy::DefaultFilter;
    mask = btBroadphaseProxy::AllFilter;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Sleeping statics are skipped by the per-step bounds refresh.
    obj->forceActivationState(ISLAND_SLEEPING);
    group = btBroadphaseProxy::StaticFilter;
    mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  }
  obj->setCollisionFlags(flags);
  world.addCollisionObject(obj.get(), group, mask);
  s.object = std::move(obj);
}

void PhysicsWorld::Impl::TakeOut(ColliderState& s, bool endPairs) {
  if (s.object) {
    world.removeCollisionObject(s.object.get());
    s.object.reset();
  }
  if (s.owner) {
    BodyState& b = *s.owner;
    if (s.Solid()) {
      b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), &s), b.solids.end());
      // The compound points at this shape: keep Bullet away from it until rebuilt.
      RemoveBodyFromWorld(b);
      DirtyBody(b, true);
    } else {
      b.triggers.erase(std::remove(b.triggers.begin(), b.triggers.end(), &s), b.triggers.end());
    }
    s.owner = nullptr;
  }
  s.inSim = false;
  s.childIndex = -1;
  if (endPairs) DropPairs(s);
}

// --- Bodies --------------------------------------------------------------------

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& b) {
  // Does nothing when the body is already out, so several colliders can call it in a row. The
  // btRigidBody and compound are kept; only their place in the world is given up.
  if (!b.inSim) return;
  world.removeRigidBody(b.rb.get());
  b.inSim = false;
}

void PhysicsWorld::Impl::TakeOutBody(BodyState& b) {
  RemoveBodyFromWorld(b);
  // The colliders are detached by hand because TakeOut would erase from the list being walked.
  // Their owner is cleared since the BodyState may be freed right after this, and Dirty gives them
  // a new Build.
  for (ColliderState* s : b.solids) {
    s->owner = nullptr;
    s->inSim = false;
    s->childIndex = -1;
    Dirty(*s);
  }
  for (ColliderState* s : b.triggers) {
    if (s->object) world.removeCollisionObject(s->object.get());
    s->object.reset();
    s->owner = nullptr;
    s->inSim = false;
    Dirty(*s);
  }
  for (ColliderState* s : b.solids) Track(*s);
  for (ColliderState* s : b.triggers) Track(*s);
  b.solids.clear();
  b.triggers.clear();
  // The rigid body points at the compound, so it is destroyed first.
  b.rb.reset();
  b.compound.reset();
}

void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
  RigidBody& body = *b.body;
  if (body.IsDestroyed() || !body.Obj().ActiveInHierarchy()) {
    TakeOutBody(b);
    return;
  }
  RemoveBodyFromWorld(b);
  btTransform pose;
  const Transform& tf = body.Tf();
  bool ok = detail::ReadPose(tf, pose);
  b.tfVersion = tf.Version();
  if (!ok) {
    if (!b.reportedInvalid)
      Log::Errorf(
          "RigidBody on '{}': non-finite position refused; the body stays out of the simulation",
          body.Obj().Path());
    b.reportedInvalid = true;
    b.rb.reset();
    b.compound.reset();
    return;
  }
  b.reportedInvalid = false;
  b.written = pose;
  bool dynamic = !body.IsKinematic();

  // Sorting by id gives the children the same order whichever collider was edited last, and so a
  // stable childIndex.
  std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->id < y->id; });
  // The flag turns on Bullet's bounds tree for the children: five solids get one, four are tested
  // one by one.
  auto compound = std::make_unique<btCompoundShape>(b.solids.size() > 4);
  b.info = ProxyInfo{};
  b.info.kind = ProxyKind::kBody;
  b.info.body = &b;
  b.info.dynamic = dynamic;
  btTransform inv = pose.inverse();
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    ColliderState* s = b.solids[i];
    s->childIndex = static_cast<int>(i);
    s->info.body = &b;
    s->info.dynamic = dynamic;
    // Child poses are relative to the body: with the body at x = 10 and a collider at x = 12, both
    // unrotated, the child sits at x = 2.
    compound->addChildShape(inv * s->pose, s->built.shape.get());
    b.info.layerBits |= s->info.layerBits;
    b.info.collidesWith |= s->info.collidesWith;
  }
  // appliedMass is the last accepted mass; ApplyBodyProps below checks the component's current
  // one. Kinematic bodies take mass 0, which tells Bullet not to move them.
  float mass = dynamic ? b.appliedMass : 0;
  btVector3 inertia(0, 0, 0);
  if (dynamic && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound.get(), inertia);
  ci.m_startWorldTransform = pose;
  auto rbt = std::make_unique<btRigidBody>(ci);
  // Keeps the world's gravity from overwriting the body's own, which ApplyBodyProps sets to zero
  // when UseGravity is off.
  rbt->setFlags(rbt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!dynamic)
    rbt->setCollisionFlags(rbt->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // Few bodies, and ones moved by their transforms: keep them all awake.
  rbt->forceActivationState(DISABLE_DEACTIVATION);
  rbt->setUserPointer(&b.info);
  b.compound = std::move(compound);
  b.rb = std::move(rbt);
  world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inSim = true;
  // The new btRigidBody starts at rest. This restores the velocity from the component, which
  // WriteBack keeps current, so a rebuild in mid-flight does not stop the body.
  ApplyBodyProps(b);
}

void PhysicsWorld::Impl::ApplyBodyProps(BodyState& b) {
  RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  bool dynamic = !body.IsKinematic();
  if (dynamic) {
    float m = body.Mass();
    // Zero, negative, NaN and infinite masses are refused, and the body goes on with the last
    // accepted one.
    if (!(std::isfinite(m) && m > 0)) {
      if (!b.reportedInvalid)
        Log::Errorf("RigidBody on '{}': mass {} refused (it must be positive); keeping {}",
                    body.Obj().Path(), m, b.appliedMass);
      b.reportedInvalid = true;
    } else {
      b.reportedInvalid = false;
      b.appliedMass = m;
    }
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0)
      b.compound->calculateLocalInertia(b.appliedMass, inertia);
    rb.setMassProps(b.appliedMass, inertia);
    // setMassProps changes the local inertia only; the world-space tensor used by the solver has
    // to be refreshed separately.
    rb.updateInertiaTensor();
  }
  int c = body.Constraints();
  btVector3 lin((c & RigidBody::kFreezePositionX) ? 0 : 1,
                (c & RigidBody::kFreezePositionY) ? 0 : 1,
                (c & RigidBody::kFreezePositionZ) ? 0 : 1);
  btVector3 ang((c & RigidBody::kFreezeRotationX) ? 0 : 1,
                (c & RigidBody::kFreezeRotationY) ? 0 : 1,
                (c & RigidBody::kFreezeRotationZ) ? 0 : 1);
  rb.setLinearFactor(lin);
  rb.setAngularFactor(ang);
  rb.setDamping(body.Drag(), body.AngularDrag());
  rb.setGravity(dynamic && body.UseGravity() ? ToBt(settings->Gravity()) : btVector3(0, 0, 0));
  // Frozen axes do not move, whatever velocity is set.
  Vec3 v = body.Velocity(), w = body.AngularVelocity();
  if (!IsFinite(v)) v = Vec3(0);
  if (!IsFinite(w)) w = Vec3(0);
  // Multiplying by the factor clears the frozen parts: velocity (3, 4, 0) with Y frozen becomes
  // (3, 0, 0).
  rb.setLinearVelocity(dynamic ? ToBt(v) * lin : btVector3(0, 0, 0));
  rb.setAngularVelocity(dynamic ? ToBt(w) * ang : btVector3(0, 0, 0));
  rb.activate(true);
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    // Kinematic bodies are skipped, as their transforms drive the simulation and not the other way
    // round.
    if (!b.inSim || !b.info.dynamic) continue;
    RigidBody& body = *b.body;
    body.velocity_ = FromBt(b.rb->getLinearVelocity());
    body.angularVelocity_ = FromBt(b.rb->getAngularVelocity());
    const btTransform& t = b.rb->getWorldTransform();
    // A body at rest leaves its transform alone, so its version does not change and later polls
    // stay cheap. The velocity is copied before this test so that coming to rest is still seen.
    if (SamePose(t, b.written)) continue;
    Transform& tf = body.Tf();
    tf.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    tf.LocalToWorld();
    // Remembering the version and pose just written keeps PollBodies from taking this move for one
    // made by game code.
    b.tfVersion = tf.Version();
    b.written = t;
  }
}

}  // namespace plat
