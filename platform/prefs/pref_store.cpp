/*
 * Looks up and changes typed values in a map, passing each change to the virtual Persist once the
 * map is updated. The getters ask for the exact type held and convert nothing, so GetFloat on a
 * key holding the int 3 returns the default.
 */
#include "platform/prefs/pref_store.h"

namespace plat {

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // Erasing destroys the key string in the map, so Persist is given a copy.
  std::string k = it->first;
  values_.erase(it);
  Persist(k, nullptr);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void PrefStore::Set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), PrefValue{}).first;
  // Replacing the whole variant lets a key change type, say from int to text.
  it->second = std::move(value);
  Persist(it->first, &it->second);
}

}  // namespace plat
