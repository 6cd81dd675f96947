#pragma once
// A four-way swipe: its direction and where it began and ended, in screen
// pixels from the bottom left.

#include <cstdint>

#include "platform/core/math.h"

namespace tulvane::input {

enum class KelSwipeDirection : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

const char* ToString(KelSwipeDirection direction);

struct KelSwipeData {
  KelSwipeDirection Direction = KelSwipeDirection::None;
  plat::Vec2 EndPosition{0};
  plat::Vec2 StartPosition{0};
};

}  // namespace tulvane::input
