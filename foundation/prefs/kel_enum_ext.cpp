/*
 * Does the untyped store work behind KelEnumExt's record templates, apart from the JSON itself.
 * GetObject calls ReadText, and SetAside only if that text fails to parse; SetObject ends in
 * WriteText. After SetAside the original key is gone, so the next read finds nothing and reports
 * nothing.
 */
#include "foundation/prefs/kel_enum_ext.h"

#include "foundation/prefs/save_format.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace tulvane::data::record_detail {

std::optional<std::string> ReadText(std::string_view key) {
  std::string text = plat::Prefs::GetString(key);
  const char* ws = " \t\r\n";
  auto b = text.find_first_not_of(ws);
  if (b == std::string::npos) return std::nullopt;
  // Older saves may hold the JSON of an absent record.
  if (std::string_view(text).substr(b, text.find_last_not_of(ws) - b + 1) == "null")
    return std::nullopt;
  // Untrimmed, so SetAside keeps exactly what was stored.
  return text;
}

void WriteText(std::string_view key, std::string text) {
  plat::Prefs::SetString(key, std::move(text));
  KelSaveFormat::MarkCurrent();
}

std::string SetAside(std::string_view key, const std::string& text, std::string_view recordType,
                     std::string_view why) {
  std::string backup = std::string(key) + ".corrupt";
  for (int n = 2; plat::Prefs::HasKey(backup); ++n)
    backup = std::string(key) + ".corrupt." + std::to_string(n);
  // The copy is stored before the key is deleted, so the text is held under at least one key
  // throughout.
  plat::Prefs::SetString(backup, text);
  plat::Prefs::DeleteKey(key);
  plat::Log::Warningf("saved '{}' does not read as a {} ({}); kept as '{}' and read as missing",
                      key, recordType, why, backup);
  return backup;
}

}  // namespace tulvane::data::record_detail
