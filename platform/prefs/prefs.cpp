/*
 * Chooses where the current world's preferences live and gives access to that store. It starts as
 * an in-memory store; Open and UseMemory replace the object, so a reference taken from Store()
 * must not be kept across either call.
 */
#include "platform/prefs/prefs.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/sqlite_pref_store.h"

namespace plat {
namespace {
// The store of one world, closed with it.
struct WorldPrefs {
  std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
};
std::unique_ptr<PrefStore>& Current() {
  return World::Get().Local<WorldPrefs>().store;
}

// Only absolute folders count, as for every XDG variable.
std::string AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return {};
  return v;
}
}  // namespace

std::string Prefs::DefaultPath() {
  std::filesystem::path base;
  // With XDG_DATA_HOME set to the relative "data" and HOME to "/home/u", the result is
  // "/home/u/.local/share/brindle/prefs.db".
  if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) {
    base = xdg;
  } else if (auto home = AbsoluteEnv("HOME"); !home.empty()) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "brindle" / "prefs.db").string();
}

void Prefs::Open(const std::string& path) {
  // The pointer is null from here on and Store() dereferences it unchecked, so both paths below
  // must install a store.
  Current().reset();  // close the old file first
  if (path.empty()) {
    Log::Warning("no user data folder found; preferences will not be kept in this run");
    Current() = std::make_unique<MemoryPrefStore>();
    return;
  }
  Current() = SqlitePrefStore::Open(path);
}

void Prefs::UseMemory() { Current() = std::make_unique<MemoryPrefStore>(); }

PrefStore& Prefs::Store() { return *Current(); }

}  // namespace plat
