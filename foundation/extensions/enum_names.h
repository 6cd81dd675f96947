#pragma once
// One name table per enum, declared beside it, for the text forms of enum
// values (stored preferences, keys, messages):
//
//   namespace tulvane::hypercasual {
//   enum class PavPrefKeys { LevelInfo, UserInfo };
//   KEL_ENUM_NAMES(PavPrefKeys, LevelInfo, UserInfo)
//   enum class Unlocks : unsigned { None = 0, Hats = 1, Boots = 2, All = 3 };
//   KEL_FLAGS_NAMES(Unlocks, None, Hats, Boots, All)
//   }
//
//   tulvane::KelEnumToString(PavPrefKeys::UserInfo)        -> "UserInfo"
//   tulvane::KelEnumToString(Unlocks(3))                   -> "All"
//   tulvane::KelEnumParse<Unlocks>("Hats, Boots")          -> Unlocks(3)
//
// Put the macro in the enum's own namespace (it declares a function found
// by argument-dependent lookup). Values come from the enum itself; a name
// may share a value with another (the first declared is written).
//
// Text forms: a named value gives its name; for a flags enum a value that
// has no name of its own gives the names of its flags joined by ", " (in
// ascending order of value); any other value gives its decimal number.
// Parsing takes a name (exact case), for a flags enum several names
// separated by commas, or a decimal number in the range of the enum's
// underlying type; anything else is a KelFormatError.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/extensions/format_error.h"

namespace tulvane {

struct KelEnumName {
  std::int64_t value;  // the underlying value, widened (unsigned ones bit for bit)
  std::string_view name;
};

// What the text forms need to know of an enum, without its type.
struct KelEnumInfo {
  std::string_view typeName;
  bool isFlags = false;
  bool isSigned = true;
  int bytes = 4;  // size of the underlying type
  std::span<const KelEnumName> names;
};

std::string KelEnumToString(const KelEnumInfo& type, std::int64_t value);
std::int64_t KelEnumParse(const KelEnumInfo& type, std::string_view text);

namespace enum_names_detail {

template <class E, std::size_t N>
struct Table {
  std::string_view typeName;
  bool isFlags;
  std::array<KelEnumName, N> names;
};

template <class E>
constexpr std::int64_t Widen(E v) {
  return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(v));
}

template <class E, class... Entry>
constexpr auto MakeTable(std::string_view typeName, bool isFlags, Entry... entries) {
  static_assert((std::is_same_v<Entry, std::pair<E, std::string_view>> && ...));
  return Table<E, sizeof...(entries)>{
      typeName, isFlags, {KelEnumName{Widen(entries.first), entries.second}...}};
}

}  // namespace enum_names_detail

template <class E>
concept KelNamedEnum = std::is_enum_v<E> && requires {
  KelEnumNamesOf(static_cast<E*>(nullptr));
};

template <KelNamedEnum E>
const KelEnumInfo& KelEnumInfoOf() {
  static constexpr auto table = KelEnumNamesOf(static_cast<E*>(nullptr));
  static const KelEnumInfo info{table.typeName, table.isFlags,
                                std::is_signed_v<std::underlying_type_t<E>>,
                                static_cast<int>(sizeof(E)), table.names};
  return info;
}

template <KelNamedEnum E>
std::string KelEnumToString(E value) {
  return KelEnumToString(KelEnumInfoOf<E>(), enum_names_detail::Widen(value));
}

template <KelNamedEnum E>
E KelEnumParse(std::string_view text) {
  return static_cast<E>(
      static_cast<std::underlying_type_t<E>>(KelEnumParse(KelEnumInfoOf<E>(), text)));
}

}  // namespace tulvane

// --- Declaring a table ---------------------------------------------------

#define KEL_ENUM_PARENS_ ()
#define KEL_ENUM_EXPAND_(...) \
  KEL_ENUM_EXPAND3_(KEL_ENUM_EXPAND3_(KEL_ENUM_EXPAND3_(KEL_ENUM_EXPAND3_(__VA_ARGS__))))
#define KEL_ENUM_EXPAND3_(...) \
  KEL_ENUM_EXPAND2_(KEL_ENUM_EXPAND2_(KEL_ENUM_EXPAND2_(KEL_ENUM_EXPAND2_(__VA_ARGS__))))
#define KEL_ENUM_EXPAND2_(...) \
  KEL_ENUM_EXPAND1_(KEL_ENUM_EXPAND1_(KEL_ENUM_EXPAND1_(KEL_ENUM_EXPAND1_(__VA_ARGS__))))
#define KEL_ENUM_EXPAND1_(...) __VA_ARGS__
#define KEL_ENUM_ENTRIES_(E, ...) __VA_OPT__(KEL_ENUM_EXPAND_(KEL_ENUM_ENTRY_(E, __VA_ARGS__)))
#define KEL_ENUM_ENTRY_(E, name, ...) \
  , std::pair<E, std::string_view>{   \
        E::name, #name} __VA_OPT__(KEL_ENUM_ENTRY_AGAIN_ KEL_ENUM_PARENS_(E, __VA_ARGS__))
#define KEL_ENUM_ENTRY_AGAIN_() KEL_ENUM_ENTRY_

#define KEL_ENUM_TABLE_(E, flags, ...)                                                          \
  [[maybe_unused]] constexpr auto KelEnumNamesOf(E*) {                                          \
    return ::tulvane::enum_names_detail::MakeTable<E>(#E,                                       \
                                                      flags KEL_ENUM_ENTRIES_(E, __VA_ARGS__)); \
  }

// The names of a plain enum, and of an enum of flags.
#define KEL_ENUM_NAMES(E, ...) KEL_ENUM_TABLE_(E, false, __VA_ARGS__)
#define KEL_FLAGS_NAMES(E, ...) KEL_ENUM_TABLE_(E, true, __VA_ARGS__)
