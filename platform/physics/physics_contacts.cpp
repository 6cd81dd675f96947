// Contact bookkeeping: which collider pairs touch after each step, and the
// enter and exit callbacks, each once per pair.
#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/rigid_body.h"

namespace plat {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::PairRecord;
using detail::ProxyInfo;
using detail::ProxyKind;

namespace {

// A new pair starts on real touch; an existing one lasts while the manifold
// keeps points (they go past a small separation), so a resting contact does
// not flicker.
constexpr float kEnterDistance = 1e-3f;

// One manifold that has points, reduced to its collider pair. Several can carry the same pair;
// sorting puts them side by side so that ProcessContacts can treat them as one run.
struct Touch {
  PairRecord rec;
  float minDistance;
  const btPersistentManifold* manifold;
  bool swapped;  // the manifold's body 0 is rec.b
};

// Both the stored pairs and the new touches must be in this order, or the merge in ProcessContacts
// would take a lasting pair for an ended one and a new one.
bool Less(const PairRecord& x, const PairRecord& y) {
  return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
}
// The trigger flag is part of the identity. When a touching solid pair turns into a trigger pair,
// the old record ends and a new one has to enter.
bool Same(const PairRecord& x, const PairRecord& y) {
  return x.key == y.key && x.trigger == y.trigger;
}

enum class EventKind { kTriggerEnter, kTriggerExit, kCollisionEnter };

// One side of an event, with handles to check before each call: callbacks
// may destroy anything.
struct Side {
  Collider* collider = nullptr;
  Handle handle;
  RigidBody* body = nullptr;
  Handle bodyHandle;
  Vec3 velocity{0};
};

struct Event {
  EventKind kind;
  Side a, b;
  std::vector<ContactPoint> contactsA;  // normals towards a
};

// Copies what delivery needs, so an event does not point into the collider or body state. Without
// an owning body the velocity stays zero.
Side SideOf(const ColliderState& s) {
  Side side;
  side.collider = s.collider;
  side.handle = s.handle;
  if (s.owner) {
    side.body = s.owner->body;
    side.bodyHandle = s.owner->handle;
    side.velocity = FromBt(s.owner->preStepVelocity);
  }
  return side;
}

// Tells one side of an event about the other. ProcessContacts calls it twice per event with the
// sides exchanged.
void Deliver(World& world, const Event& e, const Side& self, const Side& other, bool selfIsA) {
  const HandleTable& handles = world.Handles();
  auto alive = [&] { return handles.Alive(self.handle) && handles.Alive(other.handle); };
  if (!alive()) return;
  const char* moment = e.kind == EventKind::kTriggerEnter  ? "OnTriggerEnter"
                       : e.kind == EventKind::kTriggerExit ? "OnTriggerExit"
                                                           : "OnCollisionEnter";
  Collision collision;
  if (e.kind == EventKind::kCollisionEnter) {
    collision.collider = other.collider;
    // The other body may be gone while its collider lives on; the collision then reports no body.
    collision.rigidBody = handles.Alive(other.bodyHandle) ? other.body : nullptr;
    collision.object = &other.collider->Obj();
    collision.relativeVelocity = other.velocity - self.velocity;
    collision.contacts = e.contactsA;
    // The stored normals point towards a, and a receiver expects them to point towards itself, so
    // b gets them reversed.
    if (!selfIsA)
      for (auto& p : collision.contacts) p.normal = -p.normal;
  }
  auto call = [&](Component& c) {
    if (!alive()) return;  // an earlier callback destroyed one side
    Collider& o = *other.collider;
    switch (e.kind) {
      case EventKind::kTriggerEnter:
        c.OnTriggerEnter(o);
        break;
      case EventKind::kTriggerExit:
        c.OnTriggerExit(o);
        break;
      case EventKind::kCollisionEnter:
        c.OnCollisionEnter(collision);
        break;
    }
  };
  // Compared with the body's object below, so a body on the collider's own object does not hear
  // the same event twice.
  Object* own = &self.collider->Obj();
  world.DispatchToObject(*own, moment, call);
  // The body's object hears of contacts of its child colliders too.
  if (alive() && self.body && handles.Alive(self.bodyHandle) && &self.body->Obj() != own)
    world.DispatchToObject(self.body->Obj(), moment, call);
}

}  // namespace

// Static and attached-trigger objects name their collider directly. A body's object stands for
// many, so the child index picks one from its solids, which must therefore be in the same order as
// the compound's children. An index outside the list gives null.
ColliderState* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int childIndex) {
  auto* info = o ? static_cast<const ProxyInfo*>(o->getUserPointer()) : nullptr;
  if (!info) return nullptr;
  if (info->kind != ProxyKind::kBody) return info->collider;
  const auto& solids = info->body->solids;
  if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return nullptr;
  return solids[childIndex];
}

// Records hold raw pointers to collider states, so a state's pairs must be dropped before it is
// freed. No exit event is raised, and the remaining records keep their sorted order.
void PhysicsWorld::Impl::DropPairs(const ColliderState& s) {
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [&](const PairRecord& p) { return p.a == &s || p.b == &s; }),
              pairs.end());
}

// Collects the touching pairs from the manifolds, sorts them, and merges them with the pairs of
// the previous step to find what began and what ended. Events are queued during the merge and
// delivered only after it.
void PhysicsWorld::Impl::ProcessContacts() {
  std::vector<Touch> now;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    // A manifold can exist while its shapes are merely near each other, without any contact point.
    if (points == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderState* a = Resolve(m->getBody0(), first.m_index0);
    ColliderState* b = Resolve(m->getBody1(), first.m_index1);
    if (!a || !b || a == b) continue;
    float minDistance = first.getDistance();
    for (int k = 1; k < points; ++k)
      minDistance = std::min(minDistance, m->getContactPoint(k).getDistance());
    bool swapped = a->id > b->id;
    if (swapped) std::swap(a, b);
    PairRecord rec;
    // With the lower id in the high half, a pair has one key whichever body comes first: ids 7 and
    // 3 are swapped and give (3 << 32) | 7.
    rec.key = (static_cast<std::uint64_t>(a->id) << 32) | b->id;
    rec.trigger = a->info.trigger || b->info.trigger;
    rec.a = a;
    rec.b = b;
    now.push_back({rec, minDistance, m, swapped});
  }
  std::sort(now.begin(), now.end(),
            [](const Touch& x, const Touch& y) { return Less(x.rec, y.rec); });

  auto contactsOf = [&](std::size_t from, std::size_t to) {
    std::vector<ContactPoint> out;
    for (std::size_t t = from; t < to; ++t) {
      const btPersistentManifold* m = now[t].manifold;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        // The manifold's normal points from body 1 to body 0.
        Vec3 normal = FromBt(p.m_normalWorldOnB);
        // Body 0 is a unless the sides were swapped, so this keeps the normal pointing towards a.
        // The position below is likewise taken on b's surface in both cases.
        if (now[t].swapped) normal = -normal;
        out.push_back({FromBt(now[t].swapped ? p.getPositionWorldOnA() : p.getPositionWorldOnB()),
                       normal, p.getDistance()});
      }
    }
    return out;
  };

  std::vector<Event> events;
  std::vector<PairRecord> next;
  std::size_t i = 0, j = 0;
  auto alive = [](const PairRecord& r) {
    return !r.a->collider->IsDestroyed() && !r.b->collider->IsDestroyed();
  };
  // Each pass handles the smaller front record of the two sorted lists, or both when they match.
  // With old pair 3-7 and touches 3-7 and 3-9, the first pass keeps 3-7 and the second enters 3-9.
  while (i < pairs.size() || j < now.size()) {
    std::size_t runEnd = j;
    float minDistance = 0;
    if (j < now.size()) {
      minDistance = now[j].minDistance;
      // The run starts at j itself, so runEnd ends up past j and the merge moves on. The pair's
      // distance is the smallest over its manifolds.
      while (runEnd < now.size() && Same(now[runEnd].rec, now[j].rec)) {
        minDistance = std::min(minDistance, now[runEnd].minDistance);
        ++runEnd;
      }
    }
    bool hasOld = i < pairs.size();
    bool hasNew = j < now.size();
    if (hasOld && (!hasNew || Less(pairs[i], now[j].rec))) {
      // Ended. Colliders leaving the simulation drop their pairs silently.
      const PairRecord& r = pairs[i];
      // Only trigger pairs report their end; a solid pair is just left out of the next list.
      if (r.trigger && alive(r))
        events.push_back({EventKind::kTriggerExit, SideOf(*r.a), SideOf(*r.b), {}});
      ++i;
    } else if (hasNew && (!hasOld || Less(now[j].rec, pairs[i]))) {
      const PairRecord& r = now[j].rec;
      // A pair first seen at 0.01 is not recorded, so it is tested afresh next step and enters
      // once it reaches 0.001 or less.
      if (minDistance <= kEnterDistance && alive(r)) {
        next.push_back(r);
        if (r.trigger)
          events.push_back({EventKind::kTriggerEnter, SideOf(*r.a), SideOf(*r.b), {}});
        else
          events.push_back(
              {EventKind::kCollisionEnter, SideOf(*r.a), SideOf(*r.b), contactsOf(j, runEnd)});
      }
      j = runEnd;
    } else {
      // No distance test here: a recorded pair stays even at 0.01, as long as a manifold has
      // points.
      next.push_back(pairs[i]);  // still touching
      ++i;
      j = runEnd;
    }
  }
  // The list is complete before any callback runs, and the events do not refer to it, so a
  // callback may cause pairs to be dropped.
  pairs.swap(next);

  World& w = World::Get();
  for (const Event& e : events) {
    Deliver(w, e, e.a, e.b, true);
    Deliver(w, e, e.b, e.a, false);
  }
}

}  // namespace plat
