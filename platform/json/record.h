#pragma once
// Records to and from compact JSON. A record declares its fields once, in
// the order they are written:
//
//   struct LevelInfo {
//     int CurrentLevelIndex = 0;
//     int FakeLevelIndex = 0;
//     static constexpr auto Fields() {
//       return std::make_tuple(plat::JsonField("CurrentLevelIndex", &LevelInfo::CurrentLevelIndex),
//                              plat::JsonField("FakeLevelIndex", &LevelInfo::FakeLevelIndex));
//     }
//   };
//   plat::ToJson(LevelInfo{})  ->  {"CurrentLevelIndex":0,"FakeLevelIndex":0}
//
// Reading leaves fields the text lacks at their defaults and ignores
// members the record does not declare. Text that does not parse, or a value
// of the wrong kind, is a JsonError for the caller.

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/error.h"

namespace plat {

using OrderedJson = nlohmann::ordered_json;

class JsonError : public Error {
 public:
  using Error::Error;
};

template <class Record, class Member>
struct JsonFieldDecl {
  const char* name;
  Member Record::*member;
};

template <class Record, class Member>
constexpr JsonFieldDecl<Record, Member> JsonField(const char* name, Member Record::*member) {
  return {name, member};
}

template <class T>
concept JsonRecord = requires { T::Fields(); };

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The fewest %g digits (at most 9) that read back as `f`: the same value
// as float std::to_chars gives, for a libc++ without it (before 14, as in
// the browser build's emscripten).
inline void ShortestFloatDigits(float f, char (&buf)[32]) {
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) return;
  }
}

// A float written with the fewest digits that read back as the same float
// (0.1f as 0.1, not 0.100000001490116).
inline double ShortestFloat(float f) {
  char buf[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  ShortestFloatDigits(f, buf);
#else
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
#endif
  return std::strtod(buf, nullptr);
}

[[noreturn]] inline void Wrong(const char* want, const OrderedJson& got) {
  throw JsonError(std::string("expected ") + want + ", got " + got.type_name());
}

template <class T>
OrderedJson Write(const T& v);
template <class T>
void Read(T& v, const OrderedJson& j);

template <class T>
OrderedJson Write(const T& v) {
  if constexpr (JsonRecord<T>) {
    OrderedJson o = OrderedJson::object();
    std::apply([&](const auto&... f) { ((o[f.name] = Write(v.*(f.member))), ...); }, T::Fields());
    return o;
  } else if constexpr (IsOptional<T>::value) {
    return v ? Write(*v) : OrderedJson(nullptr);
  } else if constexpr (IsVector<T>::value) {
    OrderedJson a = OrderedJson::array();
    for (const auto& e : v) a.push_back(Write(e));
    return a;
  } else if constexpr (std::is_same_v<T, float>) {
    return ShortestFloat(v);
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                       std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(v);
  } else {
    static_assert(sizeof(T) == 0, "no JSON form for this field type");
  }
}

template <class T>
void Read(T& v, const OrderedJson& j) {
  if constexpr (JsonRecord<T>) {
    if (!j.is_object()) Wrong("an object", j);
    std::apply(
        [&](const auto&... f) {
          (
              [&] {
                auto it = j.find(f.name);
                if (it == j.end()) return;
                try {
                  Read(v.*(f.member), *it);
                } catch (const JsonError& e) {
                  throw JsonError(std::string(f.name) + ": " + e.what());
                }
              }(),
              ...);
        },
        T::Fields());
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      v.reset();
    } else {
      typename T::value_type inner{};
      Read(inner, j);
      v = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) Wrong("an array", j);
    T out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        Read(out[i], j[i]);
      } catch (const JsonError& e) {
        throw JsonError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(out);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Wrong("true or false", j);
    v = j.get<bool>();
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using I = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
    using Int = typename I::type;
    if (!j.is_number_integer()) Wrong("an integer", j);
    // Out-of-range numbers are refused rather than wrapped.
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
        throw JsonError("integer out of range");
      v = static_cast<T>(u);
    } else {
      auto s = j.get<std::int64_t>();
      if (s < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
          (s > 0 && static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())))
        throw JsonError("integer out of range");
      v = static_cast<T>(s);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) Wrong("a number", j);
    // A number beyond the field's range is refused: it would read as
    // infinity, which the record then writes as null and cannot read back.
    if constexpr (sizeof(T) < sizeof(double)) {
      const double d = j.get<double>();
      if (d > static_cast<double>(std::numeric_limits<T>::max()) ||
          d < static_cast<double>(std::numeric_limits<T>::lowest()))
        throw JsonError("number out of range");
    }
    v = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) Wrong("a string", j);
    v = j.get<std::string>();
  } else {
    static_assert(sizeof(T) == 0, "no JSON form for this field type");
  }
}

}  // namespace json_detail

// Compact text: no white space, fields in declared order.
template <class T>
std::string ToJson(const T& value) {
  return json_detail::Write(value).dump();
}

template <class T>
OrderedJson ToJsonValue(const T& value) {
  return json_detail::Write(value);
}

// Reads into a copy of `defaults` (a default-made record unless given).
template <class T>
T FromJson(std::string_view text, T defaults = T{}) {
  OrderedJson j;
  try {
    j = OrderedJson::parse(text);
  } catch (const OrderedJson::parse_error& e) {
    throw JsonError(std::string("malformed JSON: ") + e.what());
  } catch (const OrderedJson::out_of_range&) {
    throw JsonError("a number beyond the range of a double");
  }
  json_detail::Read(defaults, j);
  return defaults;
}

template <class T>
T FromJsonValue(const OrderedJson& j, T defaults = T{}) {
  json_detail::Read(defaults, j);
  return defaults;
}

}  // namespace plat
