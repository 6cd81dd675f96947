/*
 * Maps typed values onto the integer, float or text entries of plat::Prefs. Bools travel as
 * integers, while date-times, time spans and enums are turned into text and go through GetString
 * and SetString. The generic-key overloads and typed enum templates of the class end up here once
 * the key is text. Nothing is cached in between, so a read asks the store again.
 */
#include "foundation/prefs/kel_prefs.h"

#include "platform/prefs/prefs.h"

namespace tulvane::data {

bool KelPrefs::HasKey(std::string_view key) {
  return plat::Prefs::HasKey(key);
}
void KelPrefs::DeleteKey(std::string_view key) {
  plat::Prefs::DeleteKey(key);
}

bool KelPrefs::GetBool(std::string_view key, bool defaultValue) {
  // Asking HasKey first tells a stored 0 from a missing key: with a default of true, a stored 0
  // still reads as false.
  return HasKey(key) ? plat::Prefs::GetInt(key) != 0 : defaultValue;
}
void KelPrefs::SetBool(std::string_view key, bool value) {
  plat::Prefs::SetInt(key, value ? 1 : 0);
}

int KelPrefs::GetInt(std::string_view key, int defaultValue) {
  return plat::Prefs::GetInt(key, defaultValue);
}
void KelPrefs::SetInt(std::string_view key, int value) {
  plat::Prefs::SetInt(key, value);
}
float KelPrefs::GetFloat(std::string_view key, float defaultValue) {
  return plat::Prefs::GetFloat(key, defaultValue);
}
void KelPrefs::SetFloat(std::string_view key, float value) {
  plat::Prefs::SetFloat(key, value);
}
std::string KelPrefs::GetString(std::string_view key, std::string defaultValue) {
  return plat::Prefs::GetString(key, std::move(defaultValue));
}
void KelPrefs::SetString(std::string_view key, std::string value) {
  plat::Prefs::SetString(key, std::move(value));
}

KelDateTime KelPrefs::GetDateTime(std::string_view key, KelDateTime defaultValue) {
  std::string text = GetString(key);
  // Missing and empty text both give the default; other text must parse, or the KelFormatError
  // reaches the caller.
  return text.empty() ? defaultValue : KelParseRoundTrip(text);
}
void KelPrefs::SetDateTime(std::string_view key, const KelDateTime& value) {
  SetString(key, KelFormatRoundTrip(value));
}

KelTimeSpan KelPrefs::GetTimeSpan(std::string_view key, KelTimeSpan defaultValue) {
  std::string text = GetString(key);
  return text.empty() ? defaultValue : KelParseConstant(text);
}
void KelPrefs::SetTimeSpan(std::string_view key, KelTimeSpan value) {
  SetString(key, KelFormatConstant(value));
}

std::int64_t KelPrefs::GetEnum(std::string_view key, const KelEnumInfo& enumType,
                               std::int64_t defaultValue) {
  std::string text = GetString(key);
  // The typed GetEnum template casts this number back to its enum.
  return text.empty() ? defaultValue : KelEnumParse(enumType, text);
}

}  // namespace tulvane::data
