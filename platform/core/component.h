#pragma once
// Components: behaviour attached to scene objects. The engine calls the
// hooks below at fixed moments (see docs/architecture.md for the order).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/reflected.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace plat {

class Object;
class Transform;
class World;
class Collider;
struct Collision;

// Identifies one started routine, to stop it later.
struct RoutineId {
  std::uint64_t value = 0;
};

class Component : public Reflected {
 public:
  static constexpr const char* TypeName() { return "Component"; }
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Object& Obj() const { return *object_; }
  Transform& Tf() const;
  World& GetWorld() const;
  Handle GetHandle() const { return handle_; }
  bool IsDestroyed() const { return destroyed_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  // Shorthands for the queries of the owning object.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  // Routines. A name lets StopRoutine(name) find it.
  RoutineId StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
  RoutineId StartRoutine(std::string name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls of a declared method by name, in game time. A call with no
  // delay runs before this component's next frame step.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;
  void CancelInvoke(std::string_view method);
  void CancelInvoke();

  // Calls a declared method by name now; false when the type has none.
  bool CallMethod(std::string_view method);

  // Calling moments. Public so the engine can see which ones a type
  // overrides; game code never calls them directly.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Contacts reach disabled components too.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 private:
  friend class World;
  friend class Object;
  Object* object_ = nullptr;
  Handle handle_{};
  std::uint64_t serial_ = 0;  // creation order
  std::uint32_t phases_ = 0;
  // Where the world keeps it, so that removal is by position.
  std::uint32_t phaseSlot_[3] = {};
  std::uint32_t typeList_ = 0;
  std::uint32_t typeSlot_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
};

// Declares a component type: its registry name and its base for inherited
// fields. Put it first in the class body. Fields and methods are declared by
// `static void Declare(TypeBuilder<T>&)` in the .cpp, or, when written in
// the header, by `static void Declare(TypeBuilderFor<T> auto& t)`, so that
// only the file that registers the type compiles the field code.
#define PLAT_COMPONENT(T, Base)                                                  \
 public:                                                                         \
  using Super [[maybe_unused]] = Base;                                           \
  static constexpr const char* TypeName() { return #T; }                                   \
  const ::plat::TypeInfo& Type() const override { return ::plat::TypeOf<T>(); }  \
                                                                                 \
 private:

// The type information of T, made on first use. Defined in type_builder.h:
// a file that registers T (PLAT_REGISTER) makes it, every other file only
// calls it, so the field code and the JSON library stay out of them.
template <class T>
const TypeInfo& TypeOf();

}  // namespace plat
