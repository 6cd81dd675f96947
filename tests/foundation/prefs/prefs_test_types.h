/*
 * Supplies an enum for keys, enums for values and two JSON records; the value enums cover a
 * negative number, combined flags and a 64-bit top bit.
 */
#pragma once
// Enums and a record shared by the preference tests.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "foundation/extensions/enum_names.h"
#include "platform/json/record.h"

namespace prefs_test {

// The enumerator names become the key text in the store, so renaming one changes where its value
// is found.
enum class PrefKey {
  LevelInfo,
  UserInfo,
  LastRun,
  PlayTime,
  Music,
  Volume,
  Mode,
  Unlocked,
  Nickname
};
KEL_ENUM_NAMES(PrefKey, LevelInfo, UserInfo, LastRun, PlayTime, Music, Volume, Mode, Unlocked,
               Nickname)

enum class Mode : int { Race = 0, Practice = 1, Reverse = -2 };
// Reverse is -2, so neither its sign nor its place in the list can stand in for its value.
KEL_ENUM_NAMES(Mode, Race, Practice, Reverse)

enum class Unlocks : std::uint8_t { None = 0, Hats = 1, Boots = 2, Capes = 4, HatsAndBoots = 3 };
KEL_FLAGS_NAMES(Unlocks, None, Hats, Boots, Capes, HatsAndBoots)

enum class Wide : std::uint64_t { Low = 1, High = 0x8000000000000000 };
// High is bit 63, which does not fit in a positive signed 64-bit number.
KEL_FLAGS_NAMES(Wide, Low, High)

struct LevelInfo {
  int CurrentLevelIndex = 0;
  int FakeLevelIndex = 0;
  static constexpr auto Fields() {
    return std::make_tuple(plat::JsonField("CurrentLevelIndex", &LevelInfo::CurrentLevelIndex),
                           plat::JsonField("FakeLevelIndex", &LevelInfo::FakeLevelIndex));
  }
};

struct UserInfo {
  // The optional keeps "no name" apart from an empty name.
  std::optional<std::string> UserName = "You";
  static constexpr auto Fields() {
    return std::make_tuple(plat::JsonField("UserName", &UserInfo::UserName));
  }
};

}  // namespace prefs_test
