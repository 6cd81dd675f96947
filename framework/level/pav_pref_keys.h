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

}  // namespace tulvane::hypercasual
