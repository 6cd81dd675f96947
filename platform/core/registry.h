#pragma once
// The type registry: each component and asset type declares its fields
// (loaded from and dumped to scene files) and the methods that may be
// called by name (delayed calls, animation events, UI buttons).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/reflected.h"

namespace plat {

enum class TypeKind { Component, Asset };

// The per-frame calling moments a component type overrides; only those
// types are visited in each phase.
enum PhaseBits : std::uint32_t {
  kPhaseFixedUpdate = 1u << 0,
  kPhaseUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
};

struct FieldInfo {
  std::string name;
  std::function<void(Reflected&, const Json&, FieldReader&)> read;
  std::function<Json(const Reflected&, FieldWriter&)> write;
};

struct MethodInfo {
  std::string name;
  std::function<void(Reflected&)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  TypeKind kind = TypeKind::Component;
  std::uint32_t phases = 0;
  std::function<std::unique_ptr<Reflected>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;                      // this type's own, in declared order
  std::vector<MethodInfo> methods;

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  // Base-class fields first, then this type's, each in declared order.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
};

class Registry {
 public:
  static bool Register(const TypeInfo& t);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](Reflected& self, const Json& j, FieldReader& r) {
          FieldTraits<V>::Read(static_cast<T&>(self).*member, j, r);
        },
        [member](const Reflected& self, FieldWriter& w) {
          return FieldTraits<V>::Write(static_cast<const T&>(self).*member, w);
        }});
    return *this;
  }

  // A field read and written through accessors (a setter that carries
  // behaviour, or state kept elsewhere).
  template <class V>
  TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    using Plain = std::remove_cvref_t<V>;
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [setter](Reflected& self, const Json& j, FieldReader& r) {
          Plain v{};
          FieldTraits<Plain>::Read(v, j, r);
          (static_cast<T&>(self).*setter)(v);
        },
        [getter](const Reflected& self, FieldWriter& w) {
          return FieldTraits<Plain>::Write((static_cast<const T&>(self).*getter)(), w);
        }});
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back(MethodInfo{std::move(name), [fn](Reflected& self) { (static_cast<T&>(self).*fn)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

}  // namespace plat
