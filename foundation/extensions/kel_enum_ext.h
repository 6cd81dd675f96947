#pragma once
// Operations on enumeration values (the stored-value KelEnumExt of the
// preferences lives in tulvane::data):
//
//   extensions::KelEnumExt::HasFlags(Unlocks::All, {Unlocks::Hats, Unlocks::Boots})  -> true
//   extensions::KelEnumExt::GetAttribute<Tooltip>(Unlocks::Hats)                     ->
//   Tooltip{...} extensions::KelEnumExt::ToString(Unlocks::Hats) -> "Hats"
//
// An attribute of an enum member is declared in a table beside the enum's
// name table (C++ has no attributes that code can read back):
//
//   KEL_ENUM_ATTRIBUTES(Unlocks, Tooltip, {Unlocks::Hats, Tooltip{"A hat"}})

#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/extensions/enum_names.h"

namespace tulvane::extensions {

class KelEnumExt {
 public:
  // Every flag of the list is set in src; true for an empty list.
  template <class E>
  requires std::is_enum_v<E>
  static bool HasFlags(E src, std::initializer_list<E> flags) {
    for (E f : flags)
      if ((Bits(src) & Bits(f)) != Bits(f)) return false;
    return true;
  }
  // At least one flag of the list is set in src; false for an empty list.
  template <class E>
  requires std::is_enum_v<E>
  static bool HasAnyFlag(E src, std::initializer_list<E> flags) {
    for (E f : flags)
      if ((Bits(src) & Bits(f)) != 0) return true;
    return false;
  }
  // The attribute of type T declared for the member src, or none.
  template <class T, class E>
  requires std::is_enum_v<E>
  static std::optional<T> GetAttribute(E src) {
    if constexpr (requires {
                    KelEnumAttributesOf(static_cast<E*>(nullptr), static_cast<T*>(nullptr));
                  }) {
      for (const auto& [member, attribute] :
           KelEnumAttributesOf(static_cast<E*>(nullptr), static_cast<T*>(nullptr)))
        if (member == src) return attribute;
    }
    return std::nullopt;
  }
  // The text forms of the enum's name table.
  template <KelNamedEnum E>
  static std::string ToString(E src) {
    return KelEnumToString(src);
  }
  template <KelNamedEnum E>
  static E Parse(std::string_view text) {
    return KelEnumParse<E>(text);
  }

 private:
  template <class E>
  static std::uint64_t Bits(E v) {
    return static_cast<std::uint64_t>(static_cast<std::underlying_type_t<E>>(v));
  }
};

}  // namespace tulvane::extensions

// The attributes of type T of some members of enum E, in E's own namespace.
#define KEL_ENUM_ATTRIBUTES(E, T, ...)                                         \
  [[maybe_unused]] inline const auto& KelEnumAttributesOf(E*, T*) {            \
    static const std::initializer_list<std::pair<E, T>> table = {__VA_ARGS__}; \
    return table;                                                              \
  }
