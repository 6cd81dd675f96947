#pragma once
// Which inputs steer a character.

#include <cstdint>

namespace tulvane::hypercasual::character {

enum class PavSteerMode : std::int32_t { AllDirections = 0, Horizontal = 1, Vertical = 2 };

}  // namespace tulvane::hypercasual::character
