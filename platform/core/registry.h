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
  // Holds numbers (a number, an enum, a vector or a list of them): such a
  // field declares its range.
  bool numeric = false;
};

// What one load (a scene file with its template instances, one template
// instance, one asset) may make, tallied over its components: blocks,
// vertices, rings, objects. A type's check spends from it; going over a
// budget is a FieldError naming the figure and the budget.
class BuildBudget {
 public:
  // Adds `amount` of `what` (plural noun); throws when the load's total
  // passes `budget`.
  void Spend(std::string_view what, double amount, double budget);
  double Spent(std::string_view what) const;

 private:
  std::map<std::string, double, std::less<>> spent_;
};

// Throws FieldError when `value` breaks the field's limits: a read-only
// field set at all, or a number (or a number of an array) outside the range.
void CheckFieldLimits(const FieldInfo& field, const Json& value);
// The one way files set fields: the limits, then the field's own reader.
inline void ReadField(const FieldInfo& field, Reflected& self, const Json& value, FieldReader& reader) {
  CheckFieldLimits(field, value);
  field.read(self, value, reader);
}

// Every check of the type and its bases on one read object.
void RunTypeChecks(const TypeInfo& type, const Reflected& self, BuildBudget& budget);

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
  // Checks of the values together (what one field's range cannot say, such
  // as what they cost to build), run by loading and --check once every
  // field of a component or asset is read; throws FieldError.
  std::vector<std::function<void(const Reflected&, BuildBudget&)>> checks;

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
