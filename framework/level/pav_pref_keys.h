#pragma once
// Keys of the framework's saved records. A key is stored under its own name
// ("LevelInfo", "UserInfo"); only those two are written or read.

#include <cstdint>

namespace tulvane::hypercasual {

enum class PavPrefKeys : std::int32_t {
  LevelInfo = 0,
  UserInfo = 1,
  CurrentLevel = 2,
  UnlockedMaxLevel = 3,
};

// The store key of a value: its name.
constexpr const char* PavPrefKeyName(PavPrefKeys key) {
  switch (key) {
    case PavPrefKeys::LevelInfo: return "LevelInfo";
    case PavPrefKeys::UserInfo: return "UserInfo";
    case PavPrefKeys::CurrentLevel: return "CurrentLevel";
    case PavPrefKeys::UnlockedMaxLevel: return "UnlockedMaxLevel";
  }
  return "";
}

}  // namespace tulvane::hypercasual
