#pragma once
// The type registry: each component and asset type declares its fields
// (loaded from and dumped to scene files) and the methods that may be
// called by name (delayed calls, animation events, UI buttons).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

// What a file may put in a field beyond its form: a range for numbers (each
// component of a vector) and whether a file may set it at all. Loading and
// --check consult the same limits, through ReadField.
struct FieldLimits {
  std::optional<double> min;
  std::optional<double> max;
  bool readOnly = false;

  // Both sets of limits at once; the later range wins where both give one.
  FieldLimits& Merge(const FieldLimits& other) {
    if (other.min) min = other.min;
    if (other.max) max = other.max;
    readOnly = readOnly || other.readOnly;
    return *this;
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(Reflected&, const Json&, FieldReader&)> read;
  std::function<Json(const Reflected&, FieldWriter&)> write;
  FieldLimits limits;
};

// Throws FieldError when `value` breaks the field's limits: a read-only
// field set at all, or a number (or a number of an array) outside the range.
void CheckFieldLimits(const FieldInfo& field, const Json& value);
// The one way files set fields: the limits, then the field's own reader.
inline void ReadField(const FieldInfo& field, Reflected& self, const Json& value, FieldReader& reader) {
  CheckFieldLimits(field, value);
  field.read(self, value, reader);
}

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
        },
        FieldLimits{}});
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
        },
        FieldLimits{}});
    return *this;
  }

  // Limits of the field declared last (a range, read-only, or both):
  //   t.Field("alpha", &X::alpha).Limits({.min = 0, .max = 1});
  TypeBuilder& Limits(const FieldLimits& limits) {
    if (info_.fields.empty()) throw Error(info_.name + ": limits given before any field");
    info_.fields.back().limits.Merge(limits);
    return *this;
  }
  TypeBuilder& Range(double min, double max) { return Limits(FieldLimits{min, max, false}); }
  TypeBuilder& ReadOnly() { return Limits(FieldLimits{std::nullopt, std::nullopt, true}); }

  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back(MethodInfo{std::move(name), [fn](Reflected& self) { (static_cast<T&>(self).*fn)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

}  // namespace plat
