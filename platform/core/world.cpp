#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/log.h"

namespace plat {

namespace {
World* gCurrent = nullptr;
constexpr std::uint32_t kPhaseIndexFixed = 0, kPhaseIndexUpdate = 1, kPhaseIndexLate = 2;
}  // namespace

struct World::RoutineEntry {
  Component* owner;
  Handle ownerHandle;
  std::string name;
  std::uint64_t id;
  std::uint64_t startFrame;
  Routine::Handle handle;
  bool dead = false;
};

struct World::InvokeEntry {
  Component* owner;
  Handle ownerHandle;
  std::string method;
  double due;
  float repeat;
  bool dead = false;
};

struct World::DelayedDestroy {
  Handle handle;
  Object* object;
  Component* component;
  double due;
};

// --- Free functions the headers rely on ----------------------------------

bool IsHandleAlive(Handle h) { return gCurrent && gCurrent->Handles().Alive(h); }

void ThrowMissingReference(const char* typeName) {
  throw MissingReferenceError(std::string("reference to a destroyed or missing ") + typeName);
}

double detail::ClockGameTime() { return gCurrent ? gCurrent->GetClock().time : 0; }
double detail::ClockRealTime() { return gCurrent ? gCurrent->GetClock().unscaledTime : 0; }
std::uint64_t detail::ClockFrame() { return gCurrent ? gCurrent->GetClock().frameCount : 0; }

float Time::DeltaTime() {
  const Clock& c = World::Get().GetClock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return World::Get().GetClock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return World::Get().GetClock().fixedDeltaTime; }
double Time::Now() { return World::Get().GetClock().time; }
double Time::UnscaledNow() { return World::Get().GetClock().unscaledTime; }
double Time::TimeSinceLevelLoad() {
  const Clock& c = World::Get().GetClock();
  return c.time - c.levelLoadTime;
}
float Time::TimeScale() { return World::Get().GetClock().timeScale; }
void Time::SetTimeScale(float s) {
  if (!std::isfinite(s) || s < 0) {
    Log::Warningf("time scale {} refused", s);
    return;
  }
  World::Get().GetClock().timeScale = s;
}
std::uint64_t Time::FrameCount() { return World::Get().GetClock().frameCount; }

// --- Component members that need the world -------------------------------

void Component::SetEnabled(bool e) { object_->GetWorld().SetComponentEnabled(this, e); }
bool Component::IsActiveAndEnabled() const { return !destroyed_ && enabled_ && object_->ActiveInHierarchy(); }
RoutineId Component::StartRoutine(std::string name, Routine r) {
  return GetWorld().StartRoutine(this, std::move(name), std::move(r));
}
void Component::StopRoutine(std::string_view name) { GetWorld().StopRoutines(this, name, 0, false); }
void Component::StopRoutine(RoutineId id) { GetWorld().StopRoutines(this, {}, id.value, false); }
void Component::StopAllRoutines() { GetWorld().StopRoutines(this, {}, 0, true); }
void Component::Invoke(std::string_view m, float d) { GetWorld().AddInvoke(this, m, d, 0); }
void Component::InvokeRepeating(std::string_view m, float d, float r) { GetWorld().AddInvoke(this, m, d, r); }
bool Component::IsInvoking(std::string_view m) const { return GetWorld().HasInvoke(this, m, false); }
bool Component::IsInvoking() const { return GetWorld().HasInvoke(this, {}, true); }
void Component::CancelInvoke(std::string_view m) { GetWorld().CancelInvokes(this, m, false); }
void Component::CancelInvoke() { GetWorld().CancelInvokes(this, {}, true); }
bool Component::CallMethod(std::string_view m) {
  const MethodInfo* info = Type().FindMethod(m);
  if (!info) return false;
  info->call(*this);
  return true;
}

// --- World -----------------------------------------------------------------

World::World() {
  static std::uint64_t worlds = 0;
  serial_ = ++worlds;
  previous_ = gCurrent;
  gCurrent = this;
  activeScene_ = CreateScene("Untitled");
}

World::~World() {
  tearingDown_ = true;
  // Unload everything so destruction callbacks run while the world exists.
  std::vector<Scene*> all;
  for (auto& s : scenes_) all.push_back(s.get());
  for (Scene* s : all) {
    for (Object* r : std::vector<Object*>(s->roots_)) MarkDestroyed(*r);
  }
  Flush();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  systems_.clear();
  objects_.clear();
  // Per-world state goes last, newest first, while this world is current.
  while (!locals_.empty()) locals_.pop_back();
  gCurrent = previous_;
}

World* World::Current() { return gCurrent; }

World& World::Get() {
  if (!gCurrent) throw Error("no engine world exists");
  return *gCurrent;
}

Object* World::CreateObject(std::string name, Transform* parent) {
  auto o = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* raw = o.get();
  raw->handle_ = handles_.Create();
  objects_.push_back(std::move(o));
  raw->scene_ = activeScene_;
  activeScene_->roots_.push_back(raw);
  if (parent) raw->Tf().SetParent(parent, false);
  raw->activeInHierarchy_ = raw->activeSelf_ && (!parent || parent->Obj().ActiveInHierarchy());
  return raw;
}

void World::Reroot(Object& o, Scene* scene, bool asRoot) {
  Scene* old = o.scene_;
  if (old) {
    auto& r = old->roots_;
    auto it = std::find(r.begin(), r.end(), &o);
    if (it != r.end()) r.erase(it);
  }
  std::function<void(Object&)> setScene = [&](Object& x) {
    x.scene_ = scene;
    for (Transform* c : x.Tf().Children()) setScene(c->Obj());
  };
  setScene(o);
  if (asRoot) scene->roots_.push_back(&o);
}

void World::MarkSurvivesSceneLoad(Object* o) {
  if (!o || o->destroyed_) return;
  Object* root = &o->Tf().Root()->Obj();
  if (!survivors_) {
    auto s = std::make_unique<Scene>();
    s->name_ = "DontDestroyOnLoad";
    s->handle_ = handles_.Create();
    survivors_ = s.get();
    scenes_.push_back(std::move(s));
  }
  root->survivesLoad_ = true;
  if (root->scene_ != survivors_) Reroot(*root, survivors_, true);
}

void World::MoveToScene(Object* root, Scene* scene) {
  if (!root || root->Tf().Parent() || !scene) return;
  Reroot(*root, scene, true);
}

Scene* World::CreateScene(std::string name, std::string path, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->path_ = std::move(path);
  s->buildIndex_ = buildIndex;
  s->handle_ = handles_.Create();
  Scene* raw = s.get();
  // Keep the survivor scene last.
  auto pos = survivors_ ? scenes_.end() - 1 : scenes_.end();
  scenes_.insert(pos, std::move(s));
  return raw;
}

void World::SetActiveScene(Scene* s) {
  if (s && IsSceneAlive(s) && s != survivors_) activeScene_ = s;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s.get() != survivors_ || !s->roots_.empty()) out.push_back(s.get());
  return out;
}

bool World::IsSceneAlive(const Scene* s) const {
  for (auto& x : scenes_)
    if (x.get() == s) return true;
  return false;
}

void World::UnloadScene(Scene* s) {
  if (!s || !IsSceneAlive(s)) return;
  for (Object* r : std::vector<Object*>(s->roots_)) MarkDestroyed(*r);
  if (InCallback()) {
    s->loaded_ = false;
    if (std::find(pendingUnloads_.begin(), pendingUnloads_.end(), s) == pendingUnloads_.end()) pendingUnloads_.push_back(s);
    return;
  }
  Flush();
  s->loaded_ = false;
  handles_.Release(s->handle_);
  if (s == survivors_) survivors_ = nullptr;
  scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == s; }));
  if (activeScene_ == s) {
    activeScene_ = nullptr;
    for (auto& x : scenes_)
      if (x.get() != survivors_) {
        activeScene_ = x.get();
        break;
      }
    if (!activeScene_) activeScene_ = CreateScene("Untitled");
  }
}

void World::VisitObjects(bool includeInactive, const std::function<bool(Object&)>& visit) const {
  std::function<bool(Object&)> walk = [&](Object& o) {
    if (o.destroyed_) return true;
    if (!includeInactive && !o.activeInHierarchy_) return true;
    if (!visit(o)) return false;
    for (Transform* c : o.Tf().Children())
      if (!walk(c->Obj())) return false;
    return true;
  };
  for (auto& s : scenes_)
    for (Object* r : s->roots_)
      if (!walk(*r)) return;
}

void World::CollectOfType(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const {
  std::size_t lists = 0;
  for (auto& [t, list] : byType_) {
    if (!t->IsA(type)) continue;
    ++lists;
    for (Component* c : list)
      if (!c->destroyed_ && (includeInactive || c->object_->ActiveInHierarchy())) out.push_back(c);
  }
  // Several concrete types: merge them back into one creation order.
  if (lists > 1) std::sort(out.begin(), out.end(), [](Component* a, Component* b) { return a->serial_ < b->serial_; });
}

Object* World::FindWithTag(std::string_view tag) const {
  Object* found = nullptr;
  VisitObjects(false, [&](Object& o) {
    if (o.CompareTag(tag)) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  VisitObjects(false, [&](Object& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
    return true;
  });
  return out;
}

Object* World::Find(std::string_view name) const {
  Object* found = nullptr;
  VisitObjects(false, [&](Object& o) {
    if (o.Name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

// --- Lifecycle -------------------------------------------------------------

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
    auto it = std::find_if(byType_.begin(), byType_.end(), [&](auto& e) { return e.first == t; });
    if (it == byType_.end()) {
      byType_.emplace_back(t, std::vector<Component*>{});
      it = byType_.end() - 1;
    }
    it->second.push_back(raw);
  }
  if (phases & kPhaseFixedUpdate) phaseLists_[kPhaseIndexFixed].push_back(raw);
  if (phases & kPhaseUpdate) phaseLists_[kPhaseIndexUpdate].push_back(raw);
  if (phases & kPhaseLateUpdate) phaseLists_[kPhaseIndexLate].push_back(raw);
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
  if (!c->destroyed_ && c->enabled_ && c->object_->ActiveInHierarchy()) CallEnable(c);
}

void World::CallEnable(Component* c) {
  if (c->enabledCalled_) return;
  c->enabledCalled_ = true;
  SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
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
  list.swap(batch_);
  for (Component* c : list)
    if (!c->destroyed_ && c->object_->ActiveInHierarchy()) Awaken(c);
}

void World::SetComponentEnabled(Component* c, bool e) {
  if (c->destroyed_ || c->enabled_ == e) return;
  c->enabled_ = e;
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
      if (o.activeInHierarchy_ != active) return;  // a callback flipped it back
    }
  }
  for (Transform* ch : std::vector<Transform*>(o.Tf().Children())) {
    Object& co = ch->Obj();
    ApplyActive(co, co.activeSelf_ && o.activeInHierarchy_);
  }
}

void World::StopComponentTasks(Component* c) {
  for (auto& r : routines_)
    if (r->owner == c) r->dead = true;
  for (auto& i : invokes_)
    if (i->owner == c) i->dead = true;
}

void World::Destroy(Object* o, float delay) {
  if (!o || o->destroyed_) return;
  if (delay > 0) {
    delayedDestroys_.push_back({o->handle_, o, nullptr, clock_.time + delay});
    return;
  }
  MarkDestroyed(*o);
}

void World::Destroy(Component* c, float delay) {
  if (!c || c->destroyed_) return;
  if (delay > 0) {
    delayedDestroys_.push_back({c->handle_, nullptr, c, clock_.time + delay});
    return;
  }
  MarkDestroyed(*c);
}

void World::MarkDestroyed(Object& o) {
  if (o.destroyed_) return;
  o.destroyed_ = true;
  handles_.Release(o.handle_);
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    handles_.Release(c->handle_);
    StopComponentTasks(c.get());
  }
  destroyedObjects_.push_back(&o);
  for (Transform* ch : o.Tf().Children()) MarkDestroyed(ch->Obj());
}

void World::MarkDestroyed(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  handles_.Release(c.handle_);
  StopComponentTasks(&c);
  destroyedComponents_.push_back(&c);
}

void World::Flush() {
  for (int guard = 0; guard < 64 && (!destroyedObjects_.empty() || !destroyedComponents_.empty()); ++guard) {
    std::vector<Object*> objs;
    objs.swap(destroyedObjects_);
    std::vector<Component*> comps;
    comps.swap(destroyedComponents_);

    // Destruction callbacks first, while every pointer is still valid.
    auto finish = [&](Component* c) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
      }
      if (c->awoken_) {
        c->awoken_ = false;  // once, even if destroyed twice over
        SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
      }
    };
    for (Component* c : comps) finish(c);
    for (Object* o : objs)
      for (auto& c : o->components_) finish(c.get());

    for (auto& list : phaseLists_)
      list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }), list.end());
    for (auto& [type, list] : byType_)
      list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }), list.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->destroyed_; }),
                        pendingStart_.end());
    batch_.erase(std::remove_if(batch_.begin(), batch_.end(), [](Component* c) { return c->destroyed_; }), batch_.end());

    for (Component* c : comps) {
      auto& v = c->object_->components_;
      if (c->object_->destroyed_) continue;  // freed with its object
      v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
    }

    std::unordered_set<Object*> dead(objs.begin(), objs.end());
    for (Object* o : objs) {
      Transform* p = o->Tf().parent_;
      if (p && !dead.count(&p->Obj())) {
        auto& v = p->children_;
        v.erase(std::find(v.begin(), v.end(), &o->Tf()));
      } else if (!p && o->scene_) {
        auto& r = o->scene_->roots_;
        auto it = std::find(r.begin(), r.end(), o);
        if (it != r.end()) r.erase(it);
      }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [&](auto& p) { return dead.count(p.get()) > 0; }),
                   objects_.end());
  }
}

// --- Routines and delayed calls ------------------------------------------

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
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  std::exception_ptr err;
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

void World::RunDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                  [&](const DelayedDestroy& d) { return clock_.time < d.due && handles_.Alive(d.handle); });
  due.assign(it, delayedDestroys_.end());
  delayedDestroys_.erase(it, delayedDestroys_.end());
  for (auto& d : due) {
    if (!handles_.Alive(d.handle)) continue;
    if (d.object)
      MarkDestroyed(*d.object);
    else
      MarkDestroyed(*d.component);
  }
}

// --- The frame -------------------------------------------------------------

void World::RunPendingStarts() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->destroyed_ || c->started_ || !c->enabled_ || !c->object_->ActiveInHierarchy()) continue;
    c->started_ = true;
    SafeCall(c, "Start", [&] { c->Start(); });
  }
  pendingStart_.clear();
}

void World::RunPhase(std::uint32_t phase, void (Component::*fn)(), const char* moment) {
  auto& list = phaseLists_[phase];
  std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
    SafeCall(c, moment, [&] { (c->*fn)(); });
  }
}

void World::AddSystem(std::unique_ptr<System> s) {
  systems_.push_back(std::move(s));
  std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void World::Tick(double unscaled) {
  if (!std::isfinite(unscaled) || unscaled < 0) unscaled = 0;
  Clock& c = clock_;
  c.frameCount++;
  double u = std::min(unscaled, static_cast<double>(c.maximumDeltaTime));
  double scaled = u * c.timeScale;
  c.unscaledDeltaTime = static_cast<float>(u);
  c.deltaTime = static_cast<float>(scaled);
  c.time += scaled;
  c.unscaledTime += u;
  c.fixedAccumulator += scaled;

  RunPendingStarts();

  c.stepsThisFrame = 0;
  while (c.timeScale > 0 && c.fixedAccumulator + 1e-9 >= c.fixedDeltaTime) {
    if (c.stepsThisFrame == c.maxStepsPerFrame) {
      c.fixedAccumulator = 0;  // too far behind: drop the rest
      break;
    }
    c.fixedAccumulator -= c.fixedDeltaTime;
    ++c.stepsThisFrame;
    c.inFixedStep = true;
    RunPhase(kPhaseIndexFixed, &Component::FixedUpdate, "FixedUpdate");
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(c.fixedDeltaTime);
    c.inFixedStep = false;
    RunPendingStarts();
  }

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreUpdate();
  RunInvokes();
  RunPendingStarts();
  RunPhase(kPhaseIndexUpdate, &Component::Update, "Update");
  RunRoutines();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostUpdate();
  RunPhase(kPhaseIndexLate, &Component::LateUpdate, "LateUpdate");
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();

  RunDelayedDestroys();
  Flush();
  std::vector<Scene*> unloads;
  unloads.swap(pendingUnloads_);
  for (Scene* s : unloads) UnloadScene(s);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

void World::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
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

void World::ReportError(Component* c, const char* moment, const char* what) {
  ++errorCount_;
  if (c && c->object_)
    Log::Errorf("{} of {} on '{}': {}", moment, c->Type().name, c->object_->Path(), what);
  else
    Log::Errorf("{}: {}", moment, what);
}

void World::DispatchToObject(Object& o, const char* moment, const std::function<void(Component&)>& call) {
  if (o.destroyed_) return;
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyed_ || !c->awoken_) continue;
    SafeCall(c, moment, [&] { call(*c); });
  }
}

}  // namespace plat
