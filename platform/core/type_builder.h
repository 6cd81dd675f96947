#pragma once
// Making a type's information: its fields and methods (TypeBuilder), its
// base and calling moments, and PLAT_REGISTER. Included by the .cpp files
// that register or declare types; it brings the JSON library with it.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields_json.h"
#include "platform/core/registry.h"

namespace plat {

namespace detail {
// Field values made of numbers, which declare their range. Rotations are
// held by their form (Euler angles or a unit quaternion) instead.
template <class V>
struct IsNumericField : std::bool_constant<(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) ||
                                           std::is_enum_v<V> || std::is_same_v<V, Vec2> ||
                                           std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>> {};
template <class V>
struct IsNumericField<std::vector<V>> : IsNumericField<V> {};
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    info_.fields.push_back(FieldInfo{std::move(name),
                                     [member](Reflected& self, const Json& j, FieldReader& r) {
                                       FieldTraits<V>::Read(static_cast<T&>(self).*member, j, r);
                                     },
                                     [member](const Reflected& self, FieldWriter& w) {
                                       return FieldTraits<V>::Write(
                                           static_cast<const T&>(self).*member, w);
                                     },
                                     FieldLimits{}, detail::IsNumericField<V>::value});
    return *this;
  }

  // A field read and written through accessors (a setter that carries
  // behaviour, or state kept elsewhere).
  template <class V>
  TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    using Plain = std::remove_cvref_t<V>;
    info_.fields.push_back(FieldInfo{std::move(name),
                                     [setter](Reflected& self, const Json& j, FieldReader& r) {
                                       Plain v{};
                                       FieldTraits<Plain>::Read(v, j, r);
                                       (static_cast<T&>(self).*setter)(v);
                                     },
                                     [getter](const Reflected& self, FieldWriter& w) {
                                       return FieldTraits<Plain>::Write(
                                           (static_cast<const T&>(self).*getter)(), w);
                                     },
                                     FieldLimits{}, detail::IsNumericField<Plain>::value});
    return *this;
  }

  // Limits of the field declared last (a range, read-only, or both), which
  // loading and --check hold files to:
  //   t.Field("alpha", &X::alpha).Range(0, 1)
  TypeBuilder& Limits(const FieldLimits& limits) {
    if (info_.fields.empty()) throw Error(info_.name + ": limits given before any field");
    info_.fields.back().limits.Merge(limits);
    return *this;
  }
  TypeBuilder& Range(double min, double max) { return Limits(FieldLimits{min, max, false}); }
  TypeBuilder& ReadOnly() { return Limits(FieldLimits{std::nullopt, std::nullopt, true}); }

  // A check of the values together, run once every field is read, where
  // loading and --check run it; it throws FieldError, and spends from the
  // load's budget what the values will make:
  //   t.Check([](const X& x, BuildBudget& b) { b.Spend("vertices", x.Vertices(), kMax); })
  TypeBuilder& Check(std::function<void(const T&, BuildBudget&)> check) {
    info_.checks.push_back([check = std::move(check)](const Reflected& self, BuildBudget& b) {
      check(static_cast<const T&>(self), b);
    });
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back(MethodInfo{std::move(name), [fn](Reflected& self) { (static_cast<T&>(self).*fn)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Makes a type loadable by name from scene files. Put it in the type's .cpp.
#if defined(__EMSCRIPTEN__) || defined(__clang__)
// Clang (emscripten's and the fuzz build's) inlines TypeOf<T> here and drops
// its out-of-line copy, [[gnu::used]] or not, and other files link against
// that copy; taking its address keeps one.
#define PLAT_REGISTER(T)                                                                            \
  [[gnu::used]] static const ::plat::TypeInfo& (*const plat_type_of_##T)() = &::plat::TypeOf<T>; \
  static const bool plat_registered_##T [[maybe_unused]] =                                       \
      ::plat::Registry::Register(::plat::TypeOf<T>())
#else
#define PLAT_REGISTER(T)                                   \
  static const bool plat_registered_##T [[maybe_unused]] = \
      ::plat::Registry::Register(::plat::TypeOf<T>())
#endif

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

// Kept out of line even where inlined, so that files which only call it
// find it in the library of the file that registers T.
template <class T>
[[gnu::used]] const TypeInfo& TypeOf() {
  static const TypeInfo info = detail::BuildType<T>();
  return info;
}

}  // namespace plat
