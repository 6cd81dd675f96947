#pragma once
// The engine: owns every object, component and scene, runs the frame, the
// routines, the delayed calls and the systems, and every piece of run-time
// state the modules keep (World::Local). One world is current at a time:
// the clock, input and game-wide queries go through it. A new world is
// current until a Scope says otherwise; a world makes itself current while
// it runs its callbacks, and leaves no dangling current when it goes.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/system.h"
#include "platform/core/time.h"

namespace plat {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Makes a world current for its lifetime and restores the one current
  // before on exit, or, if that one was destroyed meanwhile, the newest
  // live world current before it (none when there is no such world).
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::shared_ptr<WorldLife> saved_;
  };

  static World* Current();
  // The current world; an error when there is none.
  static World& Get();
  // Shared with every Ref into this world; cleared when the world goes.
  const std::shared_ptr<WorldLife>& Life() const { return life_; }

  // --- Objects ---------------------------------------------------------
  // A new empty object, under `parent` or at the root of the active scene.
  Object* CreateObject(std::string name, Transform* parent = nullptr);
  // Marks at once (references read as none, no more callbacks); frees at the
  // end of the frame. With a delay, in game seconds.
  void Destroy(Object* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  void MarkSurvivesSceneLoad(Object* root);
  void MoveToScene(Object* root, Scene* scene);

  // While a batch is open, added components wait; closing it runs their
  // creation callbacks in creation order. Scene loads and template
  // instances use it so that all objects exist first.
  void BeginBatch();
  void EndBatch();

  // --- Scenes ----------------------------------------------------------
  Scene* CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene);
  // Loaded scenes in load order; the survivor scene last, when it holds
  // anything.
  std::vector<Scene*> LoadedScenes() const;
  Scene* SurvivorScene() const { return survivors_; }
  // Destroys every object of the scene and removes it; from inside a
  // callback the scene goes at the end of the frame.
  void UnloadScene(Scene* scene);
  bool IsSceneAlive(const Scene* scene) const;

  // --- Queries (active objects, disabled components included) ----------
  // In creation order. Component types are looked up in an index kept per
  // type, so these stay cheap among thousands of objects.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachOfType<T>(includeInactive, [&](T* c) {
      found = c;
      return false;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachOfType<T>(includeInactive, [&](T* c) {
      out.push_back(c);
      return true;
    });
    return out;
  }
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  Object* Find(std::string_view name) const;
  // Depth first in scene order; the visitor returns false to stop.
  void VisitObjects(bool includeInactive, const std::function<bool(Object&)>& visit) const;
  std::size_t ObjectCount() const { return objects_.size() - objectHoles_; }

  // --- Time and the frame ----------------------------------------------
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  // One frame of `unscaledSeconds` of real (or simulated) time.
  void Tick(double unscaledSeconds);
  // Runs the components of each update phase (FixedUpdate, Update,
  // LateUpdate) in an order shuffled from this seed (steady from frame to
  // frame), to show that no component relies on the order within a phase.
  // Off by default.
  void SetPhaseShuffle(std::uint64_t seed);
  void ClearPhaseShuffle() { shuffle_ = false; }
  // Application quit: quit callbacks of every component, then systems.
  void Quit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- Systems ---------------------------------------------------------
  template <class T>
  T* GetSystem() const {
    // Asked many times a frame (every input query): found systems are
    // remembered per type in this world; systems live as long as it.
    const void* key = LocalKey<T>();
    for (auto& e : systemCache_)
      if (e.first == key) return static_cast<T*>(e.second);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        systemCache_.emplace_back(key, t);
        return t;
      }
    return nullptr;
  }
  template <class T, class... Args>
  T& RequireSystem(Args&&... args) {
    if (T* t = GetSystem<T>()) return *t;
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    AddSystem(std::move(s));
    return ref;
  }
  void AddSystem(std::unique_ptr<System> system);

  // Runs one engine callback, with this world current; an error ends that
  // callback only and is logged with the object and component.
  template <class F>
  void SafeCall(Component* c, const char* moment, F&& f) {
    if (Current() != this) {
      Scope scope(*this);
      SafeCall(c, moment, std::forward<F>(f));
      return;
    }
    ++callbackDepth_;
    try {
      f();
    } catch (const std::exception& e) {
      ReportError(c, moment, e.what());
    } catch (...) {
      ReportError(c, moment, "unknown error");
    }
    --callbackDepth_;
  }
  // Whether a component callback is running: memory may not be freed then.
  bool InCallback() const { return callbackDepth_ > 0; }
  // Counts and logs a callback's error; never throws, even out of memory.
  void ReportError(Component* c, const char* moment, const char* what) noexcept;
  int ErrorCount() const { return errorCount_; }

  // Log messages written while this world was current (Log::ErrorCount).
  void CountLogged(bool error) { ++(error ? logErrors_ : logWarnings_); }
  int LoggedErrors() const { return logErrors_; }
  int LoggedWarnings() const { return logWarnings_; }

  // Calls a contact (or other) callback on every live component of an
  // object, disabled ones included.
  void DispatchToObject(Object& object, const char* moment, const std::function<void(Component&)>& call);

  HandleTable& Handles() { return handles_; }
  const HandleTable& Handles() const { return handles_; }

  // --- State held per world --------------------------------------------
  // One instance of T per world, made on first use and destroyed with the
  // world (after its objects). Modules keep what would otherwise be a
  // process-wide static here, so two worlds never share it.
  template <class T>
  T& Local() {
    const void* key = LocalKey<T>();
    for (auto& e : locals_)
      if (e.key == key) return *static_cast<T*>(e.value.get());
    locals_.push_back({key, LocalPtr(new T(), [](void* p) { delete static_cast<T*>(p); })});
    return *static_cast<T*>(locals_.back().value.get());
  }
  template <class T>
  T* FindLocal() const {
    const void* key = LocalKey<T>();
    for (auto& e : locals_)
      if (e.key == key) return static_cast<T*>(e.value.get());
    return nullptr;
  }

 private:
  template <class T>
  static const void* LocalKey() {
    static const char key = 0;
    return &key;
  }
  using LocalPtr = std::unique_ptr<void, void (*)(void*)>;
  struct LocalEntry {
    const void* key;
    LocalPtr value;
  };
  std::vector<LocalEntry> locals_;

  // Live components whose type is T or derives from it, in creation order;
  // `visit` returns false to stop.
  template <class T, class F>
  void ForEachOfType(bool includeInactive, F&& visit) const {
    if constexpr (std::is_base_of_v<Component, T> && requires { T::TypeName(); } && !std::is_same_v<T, Component>) {
      std::vector<Component*> hits;
      CollectOfType(TypeOf<T>(), includeInactive, hits);
      for (Component* c : hits)
        if (!visit(static_cast<T*>(c))) return;
    } else {
      VisitObjects(includeInactive, [&](Object& o) {
        for (T* c : o.GetComponents<T>())
          if (!visit(c)) return false;
        return true;
      });
    }
  }
  void CollectOfType(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;
  friend class Object;
  friend class Component;
  friend class Transform;
  struct RoutineEntry;
  struct InvokeEntry;
  struct DelayedDestroy;

  void Attach(Object& o, std::unique_ptr<Component> c, std::uint32_t phases);
  void Awaken(Component* c);
  void CallEnable(Component* c);
  void CallDisable(Component* c);
  void SetComponentEnabled(Component* c, bool enabled);
  void RefreshActive(Object& o);
  void ApplyActive(Object& o, bool active);
  void StopComponentTasks(Component* c);
  void MarkDestroyed(Object& o);
  void MarkDestroyed(Component& c);
  void RunPendingStarts();
  void RunPhase(std::uint32_t phase, void (Component::*fn)(), const char* moment);
  void ShuffledOrder(const std::vector<Component*>& list, std::size_t n);
  void RunInvokes();
  void RunRoutines();
  void RunDelayedDestroys();
  void Flush();
  void Reroot(Object& o, Scene* scene, bool asRoot);

  // Routines and delayed calls, used by Component.
  RoutineId StartRoutine(Component* owner, std::string name, Routine r);
  void StopRoutines(Component* owner, std::string_view name, std::uint64_t id, bool all);
  void AddInvoke(Component* owner, std::string_view method, float delay, float repeat);
  bool HasInvoke(const Component* owner, std::string_view method, bool any) const;
  void CancelInvokes(Component* owner, std::string_view method, bool all);

  static void MakeCurrent(World* world);
  // The first live world along `life` and the worlds current before it.
  static World* FirstLive(const std::shared_ptr<WorldLife>& life);

  HandleTable handles_;
  std::shared_ptr<WorldLife> life_;
  mutable std::vector<std::pair<const void*, System*>> systemCache_;
  Clock clock_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* survivors_ = nullptr;
  // Removal leaves a hole (null) in place, so creation order holds without
  // scanning; a list is compacted once half of it is holes.
  std::size_t objectHoles_ = 0;
  struct SlotList {
    std::vector<Component*> items;
    std::size_t holes = 0;
  };
  struct TypeList {
    const TypeInfo* type;
    SlotList list;
  };
  SlotList phaseLists_[3];
  std::vector<TypeList> byType_;
  void RemoveFromLists(Component& c);
  // Tagged objects per tag, so that tag queries need not walk the scenes.
  std::vector<std::pair<std::string, std::vector<Object*>>> tagged_;
  void Retag(Object& o, const std::string& from, const std::string& to);
  const std::vector<Object*>* TaggedWith(std::string_view tag) const;
  std::vector<Object*> LiveTagged(std::string_view tag) const;
  void CompactLists();
  std::vector<Component*> pendingStart_;
  std::vector<Component*> batch_;
  int batchDepth_ = 0;
  std::vector<Object*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<System>> systems_;
  std::uint64_t nextSerial_ = 0;
  std::uint64_t nextRoutineId_ = 0;
  int errorCount_ = 0;
  int logErrors_ = 0;
  int logWarnings_ = 0;
  int callbackDepth_ = 0;
  std::vector<Scene*> pendingUnloads_;
  bool quitRequested_ = false;
  bool shuffle_ = false;
  std::uint64_t shuffleSeed_ = 0;
  std::vector<std::uint64_t> shuffleKeys_;
  std::vector<std::uint32_t> shuffleOrder_;
  bool quitDone_ = false;
  bool tearingDown_ = false;
};

}  // namespace plat
