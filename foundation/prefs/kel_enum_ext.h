#pragma once
// Stored values under an enum value's name, and whole records as compact
// JSON:
//
//   enum class PavPrefKeys { LevelInfo, UserInfo };
//   KEL_ENUM_NAMES(PavPrefKeys, LevelInfo, UserInfo)
//
//   KelEnumExt::SetObject(PavPrefKeys::LevelInfo, info);
//       // "LevelInfo" -> {"CurrentLevelIndex":3,"FakeLevelIndex":12}
//   std::optional<PavLevelInfoEntity> got =
//   KelEnumExt::GetObject<PavLevelInfoEntity>(PavPrefKeys::LevelInfo);
//
// A record is a type with plat::JsonField declarations (platform/json/
// record.h): fields in declared order, absent text as null; reading keeps
// the defaults of fields the text lacks and ignores members it does not
// know. GetObject gives no record when nothing (or JSON null) is stored.
// Stored text that does not read as the record is reported once and moved
// aside to "<key>.corrupt" ("<key>.corrupt.2" and on when that is taken,
// never overwritten); the caller then gets no record, as for a missing key,
// and makes a fresh one.
//
// (The general enum operations live in another KelEnumExt, in
// tulvane::extensions.)

#include <optional>
#include <string>
#include <string_view>

#include "foundation/prefs/kel_prefs.h"
#include "foundation/singletons/type_name.h"
#include "platform/json/record.h"

namespace tulvane::data {

namespace record_detail {
// The text stored under `key`, or none when it is missing, empty or null.
std::optional<std::string> ReadText(std::string_view key);
// Stores the text and marks the save format.
void WriteText(std::string_view key, std::string text);
// Moves unreadable text aside and reports it; gives the backup key.
std::string SetAside(std::string_view key, const std::string& text, std::string_view recordType,
                     std::string_view why);
}  // namespace record_detail

class KelEnumExt {
 public:
  template <KelNamedEnum E>
  static bool HasKey(E src) {
    return KelPrefs::HasKey(src);
  }
  template <KelNamedEnum E>
  static void DeleteKey(E src) {
    KelPrefs::DeleteKey(src);
  }
  template <KelNamedEnum E>
  static bool GetBool(E src, bool defaultValue) {
    return KelPrefs::GetBool(src, defaultValue);
  }
  template <KelNamedEnum E>
  static void SetBool(E src, bool value) {
    KelPrefs::SetBool(src, value);
  }
  template <KelNamedEnum E>
  static int GetInt(E src, int defaultValue = 0) {
    return KelPrefs::GetInt(src, defaultValue);
  }
  template <KelNamedEnum E>
  static void SetInt(E src, int value) {
    KelPrefs::SetInt(src, value);
  }
  template <KelNamedEnum E>
  static float GetFloat(E src, float defaultValue = 0) {
    return KelPrefs::GetFloat(src, defaultValue);
  }
  template <KelNamedEnum E>
  static void SetFloat(E src, float value) {
    KelPrefs::SetFloat(src, value);
  }
  template <KelNamedEnum E>
  static void SetString(E src, std::string value) {
    KelPrefs::SetString(src, std::move(value));
  }
  template <KelNamedEnum E>
  static KelDateTime GetDateTime(E src, KelDateTime defaultValue) {
    return KelPrefs::GetDateTime(src, defaultValue);
  }
  template <KelNamedEnum E>
  static void SetDateTime(E src, const KelDateTime& value) {
    KelPrefs::SetDateTime(src, value);
  }
  template <KelNamedEnum E>
  static KelTimeSpan GetTimeSpan(E src, KelTimeSpan defaultValue) {
    return KelPrefs::GetTimeSpan(src, defaultValue);
  }
  template <KelNamedEnum E>
  static void SetTimeSpan(E src, KelTimeSpan value) {
    KelPrefs::SetTimeSpan(src, value);
  }
  template <KelNamedEnum E>
  static std::int64_t GetEnum(E src, const KelEnumInfo& enumType, std::int64_t defaultValue) {
    return KelPrefs::GetEnum(src, enumType, defaultValue);
  }
  template <KelNamedEnum T, KelNamedEnum E>
  static T GetEnum(E src, T defaultValue) {
    return KelPrefs::GetEnum<T>(src, defaultValue);
  }
  template <KelNamedEnum E, KelNamedEnum T>
  static void SetEnum(E src, T value) {
    KelPrefs::SetEnum(src, value);
  }

  template <KelNamedEnum E, plat::JsonRecord T>
  static void SetObject(E src, const T& value) {
    record_detail::WriteText(KelKeyText(src), plat::ToJson(value));
  }

  template <plat::JsonRecord T, KelNamedEnum E>
  static std::optional<T> GetObject(E src) {
    std::string key = KelKeyText(src);
    std::optional<std::string> text = record_detail::ReadText(key);
    if (!text) return std::nullopt;
    try {
      return plat::FromJson<T>(*text);
    } catch (const plat::JsonError& e) {
      record_detail::SetAside(key, *text, KelShortTypeName<T>(), e.what());
      return std::nullopt;
    }
  }
};

}  // namespace tulvane::data
