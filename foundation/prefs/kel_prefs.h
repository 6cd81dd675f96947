#pragma once
// Typed values in the engine's preference store, under text keys or keys of
// any type given by their text form (an enum value by its name, an integer
// by its decimal digits):
//
//   KelPrefs::SetBool("Music", true);                   // integer 1
//   KelPrefs::SetDateTime(PavPrefKeys::LastRun, KelDateTime::UtcNow());
//   auto when = KelPrefs::GetDateTime("LastRun", {});   // the same value
//
// Stored forms (docs/save-format.md): bool as integer 1 or 0; date-time as
// round-trip text; time-span as constant text; enum as its name. A missing
// key reads as the default given; stored text that does not read as the
// type asked for is a KelFormatError for the caller, and nothing is changed.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/extensions/enum_names.h"
#include "foundation/prefs/date_time.h"
#include "foundation/prefs/time_span.h"

namespace tulvane::data {

// Keys other than text: enums with a name table, integers, bools.
template <class K>
concept KelGenericKey =
    !std::convertible_to<const K&, std::string_view> && (KelNamedEnum<K> || std::integral<K>);

template <KelGenericKey K>
std::string KelKeyText(const K& key) {
  if constexpr (std::is_same_v<K, bool>) {
    return key ? "True" : "False";
  } else if constexpr (std::integral<K>) {
    return std::to_string(key);
  } else {
    return KelEnumToString(key);
  }
}

class KelPrefs {
 public:
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // True when the stored integer is not 0.
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string defaultValue = {});
  static void SetString(std::string_view key, std::string value);
  static KelDateTime GetDateTime(std::string_view key, KelDateTime defaultValue);
  static void SetDateTime(std::string_view key, const KelDateTime& value);
  static KelTimeSpan GetTimeSpan(std::string_view key, KelTimeSpan defaultValue);
  static void SetTimeSpan(std::string_view key, KelTimeSpan value);
  // A value of `enumType`, untyped.
  static std::int64_t GetEnum(std::string_view key, const KelEnumInfo& enumType,
                              std::int64_t defaultValue);
  template <KelNamedEnum T>
  static T GetEnum(std::string_view key, T defaultValue) {
    using U = std::underlying_type_t<T>;
    return static_cast<T>(static_cast<U>(
        GetEnum(key, KelEnumInfoOf<T>(), static_cast<std::int64_t>(static_cast<U>(defaultValue)))));
  }
  template <KelNamedEnum T>
  static void SetEnum(std::string_view key, T value) {
    SetString(key, KelEnumToString(value));
  }

  // The same under a key of another type.
  template <KelGenericKey K>
  static bool HasKey(const K& key) {
    return HasKey(KelKeyText(key));
  }
  template <KelGenericKey K>
  static void DeleteKey(const K& key) {
    DeleteKey(KelKeyText(key));
  }
  template <KelGenericKey K>
  static bool GetBool(const K& key, bool defaultValue) {
    return GetBool(KelKeyText(key), defaultValue);
  }
  template <KelGenericKey K>
  static void SetBool(const K& key, bool value) {
    SetBool(KelKeyText(key), value);
  }
  template <KelGenericKey K>
  static int GetInt(const K& key, int defaultValue = 0) {
    return GetInt(KelKeyText(key), defaultValue);
  }
  template <KelGenericKey K>
  static void SetInt(const K& key, int value) {
    SetInt(KelKeyText(key), value);
  }
  template <KelGenericKey K>
  static float GetFloat(const K& key, float defaultValue = 0) {
    return GetFloat(KelKeyText(key), defaultValue);
  }
  template <KelGenericKey K>
  static void SetFloat(const K& key, float value) {
    SetFloat(KelKeyText(key), value);
  }
  template <KelGenericKey K>
  static std::string GetString(const K& key, std::string defaultValue = {}) {
    return GetString(KelKeyText(key), std::move(defaultValue));
  }
  template <KelGenericKey K>
  static void SetString(const K& key, std::string value) {
    SetString(KelKeyText(key), std::move(value));
  }
  template <KelGenericKey K>
  static KelDateTime GetDateTime(const K& key, KelDateTime defaultValue) {
    return GetDateTime(KelKeyText(key), defaultValue);
  }
  template <KelGenericKey K>
  static void SetDateTime(const K& key, const KelDateTime& value) {
    SetDateTime(KelKeyText(key), value);
  }
  template <KelGenericKey K>
  static KelTimeSpan GetTimeSpan(const K& key, KelTimeSpan defaultValue) {
    return GetTimeSpan(KelKeyText(key), defaultValue);
  }
  template <KelGenericKey K>
  static void SetTimeSpan(const K& key, KelTimeSpan value) {
    SetTimeSpan(KelKeyText(key), value);
  }
  template <KelGenericKey K>
  static std::int64_t GetEnum(const K& key, const KelEnumInfo& enumType,
                              std::int64_t defaultValue) {
    return GetEnum(KelKeyText(key), enumType, defaultValue);
  }
  template <KelNamedEnum T, KelGenericKey K>
  static T GetEnum(const K& key, T defaultValue) {
    return GetEnum<T>(std::string_view(KelKeyText(key)), defaultValue);
  }
  template <KelGenericKey K, KelNamedEnum T>
  static void SetEnum(const K& key, T value) {
    SetEnum(std::string_view(KelKeyText(key)), value);
  }
};

}  // namespace tulvane::data
