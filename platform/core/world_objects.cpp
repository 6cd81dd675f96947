/*
 * Keeps objects and scenes in owning vectors and links each new object into the active scene.
 * Destruction has two stages: MarkDestroyed flags a subtree, releases its handles and queues it,
 * and the pointers stay valid until Flush runs the callbacks, unlinks and frees. Freed or removed
 * entries first leave null holes in the lists, which CompactLists closes later while renumbering
 * the rest. The queries skip flagged objects, so a destroyed object vanishes from them before its
 * memory goes.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/core/world_internal.h"

// The object store: making objects and scenes, destroying them (at once, at
// the end of the frame or after a delay), freeing them, and the queries.

namespace plat {

// The depth check comes first, so a refused call leaves nothing behind. A new object starts as a
// root of the active scene and is parented afterwards, hence activeScene_ must not be null here.
Object* World::CreateObject(std::string name, Transform* parent) {
  if (parent && parent->Depth() >= kMaxHierarchyDepth)
    throw Error("cannot create '" + name + "' under '" + parent->Obj().Name() +
                "': objects nest deeper than " + std::to_string(kMaxHierarchyDepth) + " levels");
  auto o = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* raw = o.get();
  raw->handle_ = handles_.Create();
  raw->slot_ = objects_.size();
  objects_.push_back(std::move(o));
  raw->scene_ = activeScene_;
  activeScene_->roots_.push_back(raw);
  if (parent) raw->Tf().SetParent(parent, false);
  raw->activeInHierarchy_ = raw->activeSelf_ && (!parent || parent->Obj().ActiveInHierarchy());
  return raw;
}

// Moves a whole subtree to another scene. A child has no entry in the old roots, so a failed
// search is normal. With asRoot false the object must be reachable through a parent, or scene
// walks miss it.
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

// Survival belongs to the root, so asking for a child keeps its entire tree. The survivor scene is
// made on first use and appended, which puts it last in scenes_.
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

// Compares addresses without reading through s, so it can be asked about a scene already freed.
bool World::IsSceneAlive(const Scene* s) const {
  for (auto& x : scenes_)
    if (x.get() == s) return true;
  return false;
}

// Flush has to run before the scene is erased, because it removes dead roots through each object's
// scene pointer. During a callback nothing is freed, since the running object may belong to this
// scene; the objects are just marked and the scene is queued once, however often it is unloaded.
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
  // CreateObject uses activeScene_ unchecked, so a replacement is found at once: the first scene
  // not meant for survivors, or a new empty one.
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

// Visits parents before children, scene by scene. A destroyed object, or an inactive one being
// skipped, hides its subtree while the walk goes on with its siblings; false from visit ends the
// walk across the remaining scenes too.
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

// Lists are kept per concrete type, so a base type can match several. Results are appended, and
// the merging sort also reorders whatever out held before the call.
void World::CollectOfType(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const {
  std::size_t lists = 0;
  for (auto& e : byType_) {
    if (!e.type->IsA(type)) continue;
    ++lists;
    for (Component* c : e.list.items)
      if (c && !c->destroyed_ && (includeInactive || c->object_->ActiveInHierarchy())) out.push_back(c);
  }
  // Several concrete types: merge them back into one creation order.
  if (lists > 1) std::sort(out.begin(), out.end(), [](Component* a, Component* b) { return a->serial_ < b->serial_; });
}

namespace {
constexpr std::string_view kUntagged = "Untagged";

// The position of an object in the depth-first scene walk, as the path of
// sibling positions from its scene down; ancestors sort first.
std::vector<std::size_t> SceneOrderKey(const Object& o, const std::vector<std::unique_ptr<Scene>>& scenes) {
  // Built from the object upwards, then reversed. The third child of the second root in the first
  // scene pushes 2, 1, 0 and yields {0, 1, 2}; its parent's key {0, 1} is a prefix and so compares
  // less.
  std::vector<std::size_t> key;
  const Transform* t = &o.Tf();
  while (const Transform* p = t->Parent()) {
    const auto& ch = p->Children();
    key.push_back(static_cast<std::size_t>(std::find(ch.begin(), ch.end(), t) - ch.begin()));
    t = p;
  }
  const Object& root = t->Obj();
  std::size_t si = 0, ri = 0;
  for (; si < scenes.size(); ++si) {
    const auto& r = scenes[si]->Roots();
    auto it = std::find(r.begin(), r.end(), &root);
    if (it != r.end()) {
      ri = static_cast<std::size_t>(it - r.begin());
      break;
    }
  }
  key.push_back(ri);
  key.push_back(si);
  std::reverse(key.begin(), key.end());
  return key;
}
}  // namespace

// Untagged objects are kept in no list, which is why the tag queries walk the scenes for that one
// tag.
void World::Retag(Object& o, const std::string& from, const std::string& to) {
  if (from != kUntagged)
    if (auto* list = const_cast<std::vector<Object*>*>(TaggedWith(from))) {
      auto it = std::find(list->begin(), list->end(), &o);
      if (it != list->end()) list->erase(it);
    }
  if (to == kUntagged) return;
  auto it = std::find_if(tagged_.begin(), tagged_.end(), [&](auto& e) { return e.first == to; });
  if (it == tagged_.end()) {
    tagged_.emplace_back(to, std::vector<Object*>{});
    it = tagged_.end() - 1;
  }
  it->second.push_back(&o);
}

const std::vector<Object*>* World::TaggedWith(std::string_view tag) const {
  for (auto& e : tagged_)
    if (e.first == tag) return &e.second;
  return nullptr;
}

// The list is in tagging order, so several hits are sorted into scene order. Keys are computed
// once per object because each one searches sibling lists.
std::vector<Object*> World::LiveTagged(std::string_view tag) const {
  std::vector<Object*> out;
  if (const auto* list = TaggedWith(tag))
    for (Object* o : *list)
      if (!o->destroyed_ && o->activeInHierarchy_) out.push_back(o);
  if (out.size() > 1) {
    std::vector<std::pair<std::vector<std::size_t>, Object*>> keyed;
    for (Object* o : out) keyed.emplace_back(SceneOrderKey(*o, scenes_), o);
    std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
  }
  return out;
}

Object* World::FindWithTag(std::string_view tag) const {
  if (tag == kUntagged) {
    Object* found = nullptr;
    VisitObjects(false, [&](Object& o) {
      if (o.CompareTag(tag)) found = &o;
      return found == nullptr;
    });
    return found;
  }
  std::vector<Object*> hits = LiveTagged(tag);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
  if (tag != kUntagged) return LiveTagged(tag);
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
  // The handle is stored beside the raw pointer so that RunDelayedDestroys can tell whether the
  // target has died before touching it. At time 2 a delay of 0.5 falls due at 2.5; a zero or
  // negative delay marks at once.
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

// Components are flagged but not queued, because Flush reaches them through their object. One
// destroyed by itself earlier is then met twice, which Flush allows for. Parents enter the queue
// before their children.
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

// Callbacks may destroy more, so each pass swaps the queues out and leaves additions to the next
// pass. The limit of 64 ends a chain in which callbacks keep destroying something new; the rest
// stays queued for a later call.
void World::Flush() {
  for (int guard = 0; guard < 64 && (!destroyedObjects_.empty() || !destroyedComponents_.empty()); ++guard) {
    std::vector<Object*> objs;
    objs.swap(destroyedObjects_);
    std::vector<Component*> comps;
    comps.swap(destroyedComponents_);

    // Destruction callbacks first, while every pointer is still valid.
    auto finish = [&](Component* c) {
      // Cleared before the call, so a second visit through the owning object does not repeat it. A
      // component that was never awoken gets no OnDestroy.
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

    for (Component* c : comps) RemoveFromLists(*c);
    for (Object* o : objs)
      for (auto& c : o->components_) RemoveFromLists(*c);
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->destroyed_; }),
                        pendingStart_.end());
    batch_.erase(std::remove_if(batch_.begin(), batch_.end(), [](Component* c) { return c->destroyed_; }), batch_.end());

    for (Component* c : comps) {
      auto& v = c->object_->components_;
      if (c->object_->destroyed_) continue;  // freed with its object
      v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
    }

    // Just the top of a dead subtree needs unlinking. With A under a live P and B under A, both
    // dying, A leaves P's children and B is skipped because its parent is in dead. The loop reads
    // parents from the same batch, so it must finish before freeing starts.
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
    // Freed in the order they were destroyed.
    for (Object* o : objs) {
      if (o->tag_ != kUntagged) Retag(*o, o->tag_, std::string(kUntagged));
      objects_[o->slot_].reset();
      ++objectHoles_;
    }
  }
  CompactLists();
}

// Nulls entries instead of erasing them, so the other slots stay correct. The comparison with c
// lets a repeated call pass without counting the hole twice.
void World::RemoveFromLists(Component& c) {
  auto clear = [](SlotList& l, std::uint32_t slot, Component* c) {
    if (slot < l.items.size() && l.items[slot] == c) {
      l.items[slot] = nullptr;
      ++l.holes;
    }
  };
  const std::uint32_t bits[3] = {kPhaseFixedUpdate, kPhaseUpdate, kPhaseLateUpdate};
  for (int i = 0; i < 3; ++i)
    if (c.phases_ & bits[i]) clear(phaseLists_[i], c.phaseSlot_[i], &c);
  if (c.typeList_ < byType_.size()) clear(byType_[c.typeList_].list, c.typeSlot_, &c);
}

void World::CompactLists() {
  // Compacting only once half a list is holes keeps removal cheap on
  // average while the list never grows past twice its live entries.
  auto due = [](std::size_t holes, std::size_t size) { return holes > 0 && holes * 2 >= size; };
  // Keeps the order and tells each component its new slot, which RemoveFromLists depends on. With
  // 10 entries, 5 holes trigger compaction (5 * 2 >= 10) and 4 do not.
  auto compact = [&](SlotList& l, auto&& setSlot) {
    if (!due(l.holes, l.items.size())) return;
    std::size_t n = 0;
    for (Component* c : l.items)
      if (c) {
        setSlot(*c, static_cast<std::uint32_t>(n));
        l.items[n++] = c;
      }
    l.items.resize(n);
    l.holes = 0;
  };
  for (int i = 0; i < 3; ++i) compact(phaseLists_[i], [i](Component& c, std::uint32_t s) { c.phaseSlot_[i] = s; });
  for (auto& e : byType_) compact(e.list, [](Component& c, std::uint32_t s) { c.typeSlot_ = s; });
  if (due(objectHoles_, objects_.size())) {
    std::size_t n = 0;
    for (auto& o : objects_)
      if (o) {
        o->slot_ = n;
        if (&objects_[n] != &o) objects_[n] = std::move(o);
        ++n;
      }
    objects_.resize(n);
    objectHoles_ = 0;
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
    // Checked again because an earlier entry may have taken this one along, as when an object and
    // its own component fall due together.
    if (!handles_.Alive(d.handle)) continue;
    if (d.object)
      MarkDestroyed(*d.object);
    else
      MarkDestroyed(*d.component);
  }
}

}  // namespace plat
