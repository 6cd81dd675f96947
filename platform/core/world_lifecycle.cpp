/*
 * Carries each component from attachment to quit, with flags on the component recording how far it
 * has come. Attach registers it and either wakes it, queues it for the open batch, or leaves it
 * asleep until ApplyActive finds its object active. Waking leads to OnEnable, which queues Start
 * for the next RunPendingStarts. Each flag is set before its callback runs, so a callback that
 * re-enters this code cannot trigger the same moment twice.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <functional>

#include "platform/core/world_internal.h"

// The lifecycle: the moments the world calls on a component (Awake,
// OnEnable, Start, OnDisable, quit) and the active and enabled switches that
// lead to them.

namespace plat {

using namespace world_detail;

void Component::SetEnabled(bool e) { object_->GetWorld().SetComponentEnabled(this, e); }
bool Component::IsActiveAndEnabled() const { return !destroyed_ && enabled_ && object_->ActiveInHierarchy(); }
// The result tells only whether the method was found; no SafeCall wraps the call here.
bool Component::CallMethod(std::string_view m) {
  const MethodInfo* info = Type().FindMethod(m);
  if (!info) return false;
  info->call(*this);
  return true;
}

void World::Attach(Object& o, std::unique_ptr<Component> c, std::uint32_t phases) {
  if (o.destroyed_) throw Error("cannot add a component to destroyed object '" + o.Path() + "'");
  Component* raw = c.get();
  raw->object_ = &o;
  raw->handle_ = handles_.Create();
  raw->serial_ = nextSerial_++;
  raw->phases_ = phases;
  o.components_.push_back(std::move(c));
  {
    const TypeInfo* t = &raw->Type();
    auto it = std::find_if(byType_.begin(), byType_.end(), [&](auto& e) { return e.type == t; });
    if (it == byType_.end()) {
      byType_.push_back({t, {}});
      it = byType_.end() - 1;
    }
    // Positions are kept as indices because both vectors may reallocate. The first component of
    // the third type seen gets list 2, slot 0.
    raw->typeList_ = static_cast<std::uint32_t>(it - byType_.begin());
    raw->typeSlot_ = static_cast<std::uint32_t>(it->list.items.size());
    it->list.items.push_back(raw);
  }
  const std::uint32_t bits[3] = {kPhaseFixedUpdate, kPhaseUpdate, kPhaseLateUpdate};
  for (int i = 0; i < 3; ++i) {
    if (!(phases & bits[i])) continue;
    raw->phaseSlot_[i] = static_cast<std::uint32_t>(phaseLists_[i].items.size());
    phaseLists_[i].items.push_back(raw);
  }
  if (batchDepth_ > 0) {
    batch_.push_back(raw);
  } else if (o.ActiveInHierarchy()) {
    Awaken(raw);
  }
}

void World::Awaken(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  c->awoken_ = true;
  SafeCall(c, "Awake", [&] { c->Awake(); });
  // Awake may have destroyed, disabled or deactivated the component, so its state is read again.
  if (!c->destroyed_ && c->enabled_ && c->object_->ActiveInHierarchy()) CallEnable(c);
}

void World::CallEnable(Component* c) {
  if (c->enabledCalled_) return;
  c->enabledCalled_ = true;
  SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
  // Disabling and re-enabling before Start queues the component twice; RunPendingStarts skips the
  // second entry because started_ is set by then.
  if (!c->started_) pendingStart_.push_back(c);
}

void World::CallDisable(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  std::vector<Component*> list;
  // The depth is already 0, so components that these callbacks add wake directly in Attach instead
  // of growing the list being walked.
  list.swap(batch_);
  for (Component* c : list)
    if (!c->destroyed_ && c->object_->ActiveInHierarchy()) Awaken(c);
}

void World::SetComponentEnabled(Component* c, bool e) {
  if (c->destroyed_ || c->enabled_ == e) return;
  c->enabled_ = e;
  // Only the flag changes here; Awaken or ApplyActive reads it once the object is active.
  if (!c->awoken_ || !c->object_->ActiveInHierarchy()) return;
  if (e)
    CallEnable(c);
  else
    CallDisable(c);
}

void World::RefreshActive(Object& o) {
  Transform* p = o.Tf().Parent();
  bool now = o.activeSelf_ && (!p || p->Obj().activeInHierarchy_);
  ApplyActive(o, now);
}

void World::ApplyActive(Object& o, bool active) {
  if (o.destroyed_) return;
  if (o.activeInHierarchy_ != active) {
    o.activeInHierarchy_ = active;
    // Copy: callbacks may add components.
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      if (active) {
        if (batchDepth_ > 0 && !c->awoken_) continue;  // the batch will wake it
        if (!c->awoken_)
          Awaken(c);
        else if (c->enabled_)
          CallEnable(c);
      } else {
        CallDisable(c);
        StopComponentTasks(c);
      }
      // The nested call has already dealt with the components and children, so going on would
      // apply a stale state.
      if (o.activeInHierarchy_ != active) return;  // a callback flipped it back
    }
  }
  // Children are visited even when this object's own state did not change. The copy keeps the loop
  // valid if callbacks reparent them.
  for (Transform* ch : std::vector<Transform*>(o.Tf().Children())) {
    Object& co = ch->Obj();
    ApplyActive(co, co.activeSelf_ && o.activeInHierarchy_);
  }
}

void World::RunPendingStarts() {
  // The size is read again each round, so components enabled by a Start callback start in this
  // same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // A component disabled by now loses its entry, but enabling it again queues a new one.
    if (c->destroyed_ || c->started_ || !c->enabled_ || !c->object_->ActiveInHierarchy()) continue;
    c->started_ = true;
    SafeCall(c, "Start", [&] { c->Start(); });
  }
  pendingStart_.clear();
}

void World::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  Scope scope(*this);
  // Collected before any call, so quit callbacks may change the hierarchy freely.
  std::vector<Component*> all;
  VisitObjects(false, [&](Object& o) {
    for (auto& comp : o.components_)
      if (!comp->destroyed_ && comp->awoken_) all.push_back(comp.get());
    return true;
  });
  for (Component* comp : all)
    if (!comp->destroyed_) SafeCall(comp, "OnApplicationQuit", [&] { comp->OnApplicationQuit(); });
  for (auto& s : systems_) s->OnQuit();
}

void World::DispatchToObject(Object& o, const char* moment, const std::function<void(Component&)>& call) {
  if (o.destroyed_) return;
  std::vector<Component*> comps;
  // Components added by a callback are not in this copy and miss the current call.
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyed_ || !c->awoken_) continue;
    SafeCall(c, moment, [&] { call(*c); });
  }
}

}  // namespace plat
