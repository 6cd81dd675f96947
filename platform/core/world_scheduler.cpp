/*
 * Holds routines and delayed calls as heap entries that remember their owner and its handle.
 * Component's methods forward to World, which adds entries or flags them dead; RunRoutines and
 * RunInvokes then advance the live ones and erase the dead at the end of their pass. Stopping
 * never erases directly, so code running inside an entry can stop itself or start others.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <exception>

#include "platform/core/world_internal.h"

// The scheduler: routines (stepped once a frame after Update) and delayed
// calls of a component's methods by name.

namespace plat {

RoutineId Component::StartRoutine(std::string name, Routine r) {
  return GetWorld().StartRoutine(this, std::move(name), std::move(r));
}
// The arguments choose the match in StopRoutines: a non-zero id wins, an id of 0 means by name,
// and the last flag takes all. An empty name with id 0 therefore stops nothing.
void Component::StopRoutine(std::string_view name) { GetWorld().StopRoutines(this, name, 0, false); }
void Component::StopRoutine(RoutineId id) { GetWorld().StopRoutines(this, {}, id.value, false); }
void Component::StopAllRoutines() { GetWorld().StopRoutines(this, {}, 0, true); }
void Component::Invoke(std::string_view m, float d) { GetWorld().AddInvoke(this, m, d, 0); }
void Component::InvokeRepeating(std::string_view m, float d, float r) { GetWorld().AddInvoke(this, m, d, r); }
bool Component::IsInvoking(std::string_view m) const { return GetWorld().HasInvoke(this, m, false); }
bool Component::IsInvoking() const { return GetWorld().HasInvoke(this, {}, true); }
void Component::CancelInvoke(std::string_view m) { GetWorld().CancelInvokes(this, m, false); }
void Component::CancelInvoke() { GetWorld().CancelInvokes(this, {}, true); }

// Called when a component is marked destroyed, possibly from its own routine, so the entries are
// flagged and not freed.
void World::StopComponentTasks(Component* c) {
  for (auto& r : routines_)
    if (r->owner == c) r->dead = true;
  for (auto& i : invokes_)
    if (i->owner == c) i->dead = true;
}

RoutineId World::StartRoutine(Component* owner, std::string name, Routine r) {
  if (!r.Valid()) return {};
  if (owner->destroyed_ || !owner->object_->ActiveInHierarchy()) {
    // A routine cannot start on an inactive object.
    throw Error("cannot start routine '" + name + "' on inactive object '" + owner->object_->Path() + "'");
  }
  auto e = std::make_unique<RoutineEntry>();
  e->owner = owner;
  e->ownerHandle = owner->handle_;
  e->name = std::move(name);
  e->id = ++nextRoutineId_;
  e->startFrame = clock_.frameCount;
  e->handle = r.Release();
  // The routine may start others and make routines_ grow; the entry itself stays at its address,
  // unlike a reference into the vector.
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  std::exception_ptr err;
  // Runs the routine up to its first pause before returning. An exception there is reported, not
  // passed to the caller, who still gets an id.
  Routine::Status s = Routine::First(raw->handle, err);
  if (s == Routine::Status::kFailed) {
    raw->dead = true;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      ReportError(owner, "routine", ex.what());
    } catch (...) {
      ReportError(owner, "routine", "unknown error");
    }
  } else if (s == Routine::Status::kDone) {
    raw->dead = true;
  }
  return {raw->id};
}

void World::StopRoutines(Component* owner, std::string_view name, std::uint64_t id, bool all) {
  for (auto& r : routines_) {
    if (r->owner != owner || r->dead) continue;
    if (all || (id != 0 && r->id == id) || (id == 0 && !name.empty() && r->name == name)) r->dead = true;
  }
}

void World::RunRoutines() {
  // The count is fixed up front, so routines started during this pass wait. Those started earlier
  // in the same frame are skipped by startFrame, as StartRoutine has already run their first part.
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->dead || !handles_.Alive(e->ownerHandle)) {
      e->dead = true;
      continue;
    }
    if (e->startFrame == clock_.frameCount) continue;  // started this frame
    std::exception_ptr err;
    Routine::Status s = Routine::Step(e->handle, err);
    if (s == Routine::Status::kFailed) {
      e->dead = true;
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        ReportError(e->owner, "routine", ex.what());
      } catch (...) {
        ReportError(e->owner, "routine", "unknown error");
      }
    } else if (s == Routine::Status::kDone) {
      e->dead = true;
    }
  }
  // Frames of ended routines are freed here, never while they run.
  auto it = std::remove_if(routines_.begin(), routines_.end(), [](auto& e) {
    if (!e->dead) return false;
    if (e->handle) e->handle.destroy();
    e->handle = {};
    return true;
  });
  routines_.erase(it, routines_.end());
}

// An unknown method name throws here, at the request, and not later when the call falls due.
// Negative delays count as zero.
void World::AddInvoke(Component* owner, std::string_view method, float delay, float repeat) {
  if (!owner->Type().FindMethod(method)) {
    throw Error("'" + std::string(owner->Type().name) + "' declares no method '" + std::string(method) + "' to call");
  }
  auto e = std::make_unique<InvokeEntry>();
  e->owner = owner;
  e->ownerHandle = owner->handle_;
  e->method = std::string(method);
  e->due = clock_.time + std::max(0.0f, delay);
  e->repeat = repeat;
  invokes_.push_back(std::move(e));
}

bool World::HasInvoke(const Component* owner, std::string_view method, bool any) const {
  for (auto& e : invokes_)
    if (!e->dead && e->owner == owner && (any || e->method == method)) return true;
  return false;
}

void World::CancelInvokes(Component* owner, std::string_view method, bool all) {
  for (auto& e : invokes_)
    if (e->owner == owner && (all || e->method == method)) e->dead = true;
}

void World::RunInvokes() {
  std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    InvokeEntry* e = invokes_[i].get();
    if (e->dead || !handles_.Alive(e->ownerHandle)) {
      e->dead = true;
      continue;
    }
    if (clock_.time < e->due) continue;
    // Rescheduled before the call, so a CancelInvoke inside the method still takes effect. The
    // next time counts from the last due time, which avoids drift: due at 1.0 with a repeat of 0.5
    // and the clock at 1.7, it is called once, and the next pass catches up on 1.5.
    if (e->repeat > 0)
      e->due += e->repeat;
    else
      e->dead = true;
    Component* c = e->owner;
    std::string method = e->method;
    SafeCall(c, "delayed call", [&] { c->CallMethod(method); });
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e->dead; }), invokes_.end());
}

}  // namespace plat
