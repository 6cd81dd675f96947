/*
 * Returns copies of a vector with y raised or lowered, leaving x and z unchanged.
 */
#pragma once

#include "platform/core/math.h"

namespace tulvane::brindle {

struct Vector3Ext {
  static plat::Vec3 IncreasePositionY(plat::Vec3 src, float y) { return {src.x, src.y + y, src.z}; }
  static plat::Vec3 DecreasePositionY(plat::Vec3 src, float y) { return {src.x, src.y - y, src.z}; }
};

}  // namespace tulvane::brindle
