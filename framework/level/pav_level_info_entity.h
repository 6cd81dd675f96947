#pragma once
// The saved level progress: the number of the level scene to play and how
// many times the player has advanced (it keeps growing when the levels
// start over; the level shown to the player is this plus 1). Stored as
// {"CurrentLevelIndex":n,"FakeLevelIndex":m}.

#include <cstdint>
#include <tuple>

#include "platform/json/record.h"

namespace tulvane::hypercasual {

struct PavLevelInfoEntity {
  std::int32_t CurrentLevelIndex = 0;
  std::int32_t FakeLevelIndex = 0;

  static constexpr auto Fields() {
    return std::make_tuple(
        plat::JsonField("CurrentLevelIndex", &PavLevelInfoEntity::CurrentLevelIndex),
        plat::JsonField("FakeLevelIndex", &PavLevelInfoEntity::FakeLevelIndex));
  }
  friend bool operator==(const PavLevelInfoEntity&, const PavLevelInfoEntity&) = default;
};

}  // namespace tulvane::hypercasual
