#pragma once
// Component-wise closeness of vectors, for test assertions.

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace plat_test {

inline void ExpectNear(plat::Vec3 a, plat::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace plat_test
