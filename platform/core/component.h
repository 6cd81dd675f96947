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
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
};

// Declares a component type: its registry name and its base for inherited
// fields. Put it first in the class body.
#define PLAT_COMPONENT(T, Base)                                                  \
 public:                                                                         \
  using Super [[maybe_unused]] = Base;                                           \
  static constexpr const char* TypeName() { return #T; }                                   \
  const ::plat::TypeInfo& Type() const override { return ::plat::TypeOf<T>(); }  \
                                                                                 \
 private:

// Makes a type loadable by name from scene files. Put it in the type's .cpp.
#define PLAT_REGISTER(T) \
  static const bool plat_registered_##T [[maybe_unused]] = ::plat::Registry::Register(::plat::TypeOf<T>())

namespace detail {
template <class T>
std::uint32_t PhasesOf() {
  std::uint32_t p = 0;
  if constexpr (std::is_base_of_v<Component, T>) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) p |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) p |= kPhaseLateUpdate;
  }
  return p;
}

template <class T>
TypeInfo BuildType() {
  TypeInfo info;
  info.name = T::TypeName();
  if constexpr (requires { typename T::Super; }) {
    using S = typename T::Super;
    if constexpr (!std::is_same_v<S, Component> && !std::is_same_v<S, Reflected> && requires { S::TypeName(); } &&
                  !std::is_same_v<S, T>) {
      info.base = &TypeOf<S>();
    }
  }
  info.kind = std::is_base_of_v<Component, T> ? TypeKind::Component : TypeKind::Asset;
  info.phases = PhasesOf<T>();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = [] { return std::unique_ptr<Reflected>(new T()); };
  }
  TypeBuilder<T> b(info);
  if constexpr (requires { T::Declare(b); }) T::Declare(b);
  return info;
}
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = detail::BuildType<T>();
  return info;
}

}  // namespace plat
