#pragma once
// The preference store of the running game, held by the current world (an
// error with no world) and closed with it. Until Open is called (and in
// tests) it is an empty store in memory.
//
//   plat::Prefs::Open(plat::Prefs::DefaultPath());
//   plat::Prefs::SetString("LevelInfo", text);
//   int n = plat::Prefs::GetInt("Coins");   // 0 when missing

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/pref_store.h"

namespace plat {

class Prefs {
 public:
  // $XDG_DATA_HOME/brindle/prefs.db, else ~/.local/share/brindle/prefs.db;
  // empty when neither can be worked out.
  static std::string DefaultPath();
  // Opens the store file (see SqlitePrefStore); an empty path keeps the
  // preferences in memory for this run, with a warning.
  static void Open(const std::string& path);
  // A fresh, empty store in memory.
  static void UseMemory();
  // Closes the file; the run goes on with an empty store in memory.
  static void Close() { UseMemory(); }
  static PrefStore& Store();

  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static int GetInt(std::string_view key, int defaultValue = 0) {
    return Store().GetInt(key, defaultValue);
  }
  static float GetFloat(std::string_view key, float defaultValue = 0) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string defaultValue = {}) {
    return Store().GetString(key, std::move(defaultValue));
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string value) {
    Store().SetString(key, std::move(value));
  }
};

}  // namespace plat
