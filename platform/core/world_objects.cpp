#include "platform/core/world.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/core/world_internal.h"

// The object store: making objects and scenes, destroying them (at once, at
// the end of the frame or after a delay), freeing them, and the queries.

namespace plat {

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

// --- Destruction -----------------------------------------------------------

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

}  // namespace plat
