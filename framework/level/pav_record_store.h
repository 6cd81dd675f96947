#pragma once
// The framework's records in the preference store: compact JSON text under
// the name of their key. Nothing stored reads as no record; stored text that
// is not the record's JSON is an error for the caller (nothing is replaced).

#include <optional>
#include <string>

#include "framework/level/pav_pref_keys.h"
#include "platform/json/record.h"
#include "platform/prefs/prefs.h"

namespace tulvane::hypercasual {

template <class T>
std::optional<T> PavReadRecord(PavPrefKeys key) {
  std::string text = plat::Prefs::GetString(PavPrefKeyName(key));
  if (text.empty()) return std::nullopt;
  return plat::FromJson<T>(text);
}

template <class T>
void PavWriteRecord(PavPrefKeys key, const T& record) {
  plat::Prefs::SetString(PavPrefKeyName(key), plat::ToJson(record));
}

}  // namespace tulvane::hypercasual
