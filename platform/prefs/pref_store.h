#pragma once
// The preference store: text keys to integer, float or text values. Reads
// of a missing key (or of a key holding another kind of value) give the
// default. This base keeps the values in memory; a backend persists each
// change as it is made.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
 public:
  PrefStore() = default;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  virtual ~PrefStore() = default;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string defaultValue = {}) const;
  void SetInt(std::string_view key, int value) { Set(key, PrefValue(value)); }
  void SetFloat(std::string_view key, float value) { Set(key, PrefValue(value)); }
  void SetString(std::string_view key, std::string value) { Set(key, PrefValue(std::move(value))); }
  std::size_t Count() const { return values_.size(); }

  // Whether changes reach a file.
  virtual bool IsPersistent() const { return false; }

 protected:
  // Persists one change: a new value, or a deletion when `value` is null.
  virtual void Persist(const std::string& /*key*/, const PrefValue* /*value*/) {}
  // Fills the store from its backend without persisting.
  void Preload(std::string key, PrefValue value) { values_[std::move(key)] = std::move(value); }

 private:
  void Set(std::string_view key, PrefValue value);
  std::map<std::string, PrefValue, std::less<>> values_;
};

// The store for tests and for runs that keep nothing.
class MemoryPrefStore : public PrefStore {};

}  // namespace plat
