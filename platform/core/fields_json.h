/*
 * Maps field values to and from JSON through FieldTraits specializations chosen at compile time by
 * the field's type. Read checks the form and range of a value and throws FieldError, whose text
 * leaves out file and field because the callers add them. Vectors go through the traits of their
 * element type, so they nest and can hold references. References are left to the FieldReader and
 * FieldWriter passed along, which decide what a JSON value stands for.
 */
#pragma once
// Field traits: how each kind of field value maps to JSON. Plain values map
// to JSON values; references go through the reader and writer. Included by
// the files that declare fields (through type_builder.h) or that write
// traits of their own.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/fields.h"

namespace plat {

namespace detail {
inline const char* JsonKind(const Json& j) { return j.type_name(); }
// Being noreturn, it lets callers go on after the check without an else or a dummy return.
[[noreturn]] inline void WrongType(const char* want, const Json& got) {
  throw FieldError(std::string("expected ") + want + ", got " + JsonKind(got));
}
[[noreturn]] inline void OutsideType(const std::string& value, const std::string& lo,
                                     const std::string& hi, const char* type) {
  throw FieldError(value + " is outside the range [" + lo + ", " + hi + "] of " + type);
}
// An integer of the JSON value that T holds exactly: a value beyond T's
// range is an error, never wrapped.
template <class T>
T ReadInteger(const Json& j, const char* what) {
  // True for signed and unsigned integers alike, but not for 3.0, which JSON parsing stores as a
  // float.
  if (!j.is_number_integer()) WrongType(what, j);
  using L = std::numeric_limits<T>;
  const char* type =
      std::is_signed_v<T> ? "a signed integer of this size" : "an unsigned integer of this size";
  // Parsed integers without a minus sign are stored as unsigned, so values above the int64 maximum
  // must be compared here. For an 8-bit signed T, 200 is more than 127 and is refused.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(L::max()))
      OutsideType(std::to_string(u), std::to_string(L::min()), std::to_string(L::max()), type);
    return static_cast<T>(u);
  }
  auto s = j.get<std::int64_t>();
  // The upper bound is compared as unsigned, because the maximum of a 64-bit unsigned T does not
  // fit in int64. The s > 0 test keeps negative values out of that cast, where they would turn
  // huge. For an unsigned T, -1 fails the first test, being below 0.
  if (s < static_cast<std::int64_t>(L::min()) ||
      (s > 0 && static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(L::max())))
    OutsideType(std::to_string(s), std::to_string(L::min()), std::to_string(L::max()), type);
  return static_cast<T>(s);
}
// A number T holds as a finite value: beyond the largest float is an error,
// not an infinity.
template <class T>
T ReadReal(const Json& j) {
  if (!j.is_number()) WrongType("a number", j);
  double d = j.get<double>();
  // Tested as a double before narrowing: 1e39 is finite as a double but beyond the largest float,
  // about 3.4e38. Precision may still be lost, as 0.1 is rounded to the nearest T.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    OutsideType(FormatNumber(d), FormatNumber(-static_cast<double>(std::numeric_limits<T>::max())),
                FormatNumber(static_cast<double>(std::numeric_limits<T>::max())),
                "a finite number");
  return static_cast<T>(d);
}
inline float ReadFloat(const Json& j) {
  return ReadReal<float>(j);
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void Read(bool& v, const Json& j, FieldReader&) {
    // The numbers 0 and 1 are not taken as booleans.
    if (!j.is_boolean()) detail::WrongType("true or false", j);
    v = j.get<bool>();
  }
  static Json Write(const bool& v, FieldWriter&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& v, const Json& j, FieldReader&) {
    v = detail::ReadInteger<T>(j, "an integer");
  }
  static Json Write(const T& v, FieldWriter&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& v, const Json& j, FieldReader&) { v = detail::ReadReal<T>(j); }
  static Json Write(const T& v, FieldWriter&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& v, const Json& j, FieldReader&) {
    // Only the range of the underlying type is checked, so a number that matches no enumerator
    // passes; code that switches on the value must allow for it.
    v = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(j, "an integer"));
  }
  static Json Write(const T& v, FieldWriter&) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& v, const Json& j, FieldReader&) {
    if (!j.is_string()) detail::WrongType("a string", j);
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, FieldWriter&) { return v; }
};

template <int N>
struct VecTraits {
  template <class V>
  static void Read(V& v, const Json& j) {
    // The length must match exactly: [1, 2] for a Vec3 gives "expected an array of 3 numbers, got
    // an array of 2".
    if (!j.is_array() || j.size() != N) {
      throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " +
                       (j.is_array() ? "an array of " + std::to_string(j.size()) : std::string(j.type_name())));
    }
    // Writes straight into v, so when a later component fails, the earlier ones have already
    // changed.
    for (int i = 0; i < N; ++i) v[i] = detail::ReadFloat(j[i]);
  }
  template <class V>
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldTraits<Vec2> {
  static void Read(Vec2& v, const Json& j, FieldReader&) { VecTraits<2>::Read(v, j); }
  static Json Write(const Vec2& v, FieldWriter&) { return VecTraits<2>::Write(v); }
};
template <>
struct FieldTraits<Vec3> {
  static void Read(Vec3& v, const Json& j, FieldReader&) { VecTraits<3>::Read(v, j); }
  static Json Write(const Vec3& v, FieldWriter&) { return VecTraits<3>::Write(v); }
};
template <>
struct FieldTraits<Vec4> {
  static void Read(Vec4& v, const Json& j, FieldReader&) { VecTraits<4>::Read(v, j); }
  static Json Write(const Vec4& v, FieldWriter&) { return VecTraits<4>::Write(v); }
};
// Rotations: authored as three Euler angles in degrees, or as four
// quaternion components [x, y, z, w], the exact form dumps use.
void ReadRotation(Quat& v, const Json& j);
Json WriteRotation(const Quat& v);
template <>
struct FieldTraits<Quat> {
  static void Read(Quat& v, const Json& j, FieldReader&) { ReadRotation(v, j); }
  static Json Write(const Quat& v, FieldWriter&) { return WriteRotation(v); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, FieldReader& r) {
    if (!j.is_array()) detail::WrongType("an array", j);
    // Built aside, with default-made elements to read into, so T needs a default constructor. The
    // file's list replaces the old one and is not appended to it.
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        // Needs out[i] to be a real T&, which std::vector<bool> does not give.
        FieldTraits<T>::Read(out[i], j[i], r);
      } catch (const FieldError& e) {
        // Indexes chain from the outside in: a string in a nested list of numbers gives "[2]: [0]:
        // expected a number, got string".
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    // Reached only when every element was read; an error before this leaves v as it was.
    v = std::move(out);
  }
  static Json Write(const std::vector<T>& v, FieldWriter& w) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e, w));
    return a;
  }
};

template <class T>
const TypeInfo& TypeOf();

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_same_v<T, Object>>> {
  static void Read(Ref<T>& v, const Json& j, FieldReader& r) { v = r.ResolveObject(j); }
  static Json Write(const Ref<T>& v, FieldWriter& w) { return w.WriteObject(v.Get()); }
};

// is_base_of needs the full definition of T, so a forward declaration is not enough where such a
// field is declared.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(Ref<T>& v, const Json& j, FieldReader& r) {
    // The cast is unchecked: a reader must return null or a component that is a T, which is why it
    // is told the wanted type.
    v = static_cast<T*>(r.ResolveComponent(j, TypeOf<T>()));
  }
  static Json Write(const Ref<T>& v, FieldWriter& w) { return w.WriteComponent(v.Get()); }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(std::shared_ptr<T>& v, const Json& j, FieldReader& r) {
    // Unchecked as well, so ResolveAsset must compare the asset's type with the wanted one. Null
    // stays null.
    v = std::static_pointer_cast<T>(r.ResolveAsset(j, TypeOf<T>()));
  }
  // An unset field reaches the writer as a null pointer, so WriteAsset must accept one.
  static Json Write(const std::shared_ptr<T>& v, FieldWriter& w) { return w.WriteAsset(v.get()); }
};

}  // namespace plat
