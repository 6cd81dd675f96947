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
#include <type_traits>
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

// Declares a type's fields and methods; in type_builder.h.
template <class T>
class TypeBuilder;

// The builder of T exactly: a Declare written in a header takes
// `TypeBuilderFor<T> auto&`, so it is compiled only where the type is
// registered, and a derived type does not take its base's Declare for its own.
template <class B, class T>
concept TypeBuilderFor = std::is_same_v<B, TypeBuilder<T>>;

}  // namespace plat
