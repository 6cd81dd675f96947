#pragma once
// Keys of the framework's saved records. A key is stored under its own name
// ("LevelInfo", "UserInfo"); only those two are written or read.

#include <cstdint>

#include "foundation/extensions/enum_names.h"

namespace tulvane::hypercasual {

enum class PavPrefKeys : std::int32_t {
  LevelInfo = 0,
  UserInfo = 1,
  CurrentLevel = 2,
  UnlockedMaxLevel = 3,
};

KEL_ENUM_NAMES(PavPrefKeys, LevelInfo, UserInfo, CurrentLevel, UnlockedMaxLevel)

}  // namespace tulvane::hypercasual
