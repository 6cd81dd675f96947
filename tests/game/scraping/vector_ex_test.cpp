/*
 * Checks the conversion between float world units and Clipper's integer points at 100000 integer
 * units to one world unit. Going to integers drops the fraction toward zero and clamps what does
 * not fit, and going back divides in single precision.
 */
#include "game/scraping/vector_ex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "param_names.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {
namespace {

struct TruncationCase {
  const char* name;
  float in;
  ClipperLib::cInt out;
  friend void PrintTo(const TruncationCase& c, std::ostream* os) { *os << c.name; }
};

class VectorExTruncation : public ScrapingTest,
                           public ::testing::WithParamInterface<TruncationCase> {};

TEST_P(VectorExTruncation, TruncatesTowardZero) {
  const TruncationCase c = GetParam();
  // Each input is tested with both signs in one point. For 1.234567 the scaled value is about
  // 123456.7, which gives 123456 and -123456, whereas rounding down would give -123457 for Y.
  const ClipperLib::IntPoint p = VectorEx::ToVector2i({c.in, -c.in});
  EXPECT_EQ(p.X, c.out);
  EXPECT_EQ(p.Y, -c.out);  // a negative value goes up, not down
}

INSTANTIATE_TEST_SUITE_P(BothSigns, VectorExTruncation,
                         ::testing::Values(TruncationCase{"SixDecimals", 1.234567f, 123456},
                                           TruncationCase{"UnderOneUnit", 0.000009f, 0},
                                           TruncationCase{"UnderTwoUnits", 0.000019f, 1},
                                           TruncationCase{"WholeAndHalf", 2.5f, 250000},
                                           TruncationCase{"Quarter", 0.25f, 25000},
                                           TruncationCase{"Zero", 0.0f, 0}),
                         test_names::ByName());

// The integer -123456 reads back as -1.23456 and 2500000 as 25. The 3D forms put the point in the
// plane z = 0.
TEST_F(ScrapingTest, IntegerPointConvertsBackInSinglePrecision) {
  const ClipperLib::IntPoint p{-123456, 2500000};
  EXPECT_FLOAT_EQ(VectorEx::ToVector2f(p).x, -1.23456f);
  EXPECT_FLOAT_EQ(VectorEx::ToVector2f(p).y, 25.0f);
  const glm::vec3 v = VectorEx::ToVector3f(p);
  EXPECT_FLOAT_EQ(v.x, -1.23456f);
  EXPECT_FLOAT_EQ(v.y, 25.0f);
  EXPECT_EQ(v.z, 0.0f);
  EXPECT_EQ(VectorEx::ToVector3f(glm::vec2(3.5f, -2.0f)), glm::vec3(3.5f, -2.0f, 0.0f));
}

// In C++ a plain cast of NaN, or of a value outside the integer's range, is undefined behaviour.
// The conversion therefore has to settle these inputs first: NaN becomes 0, and 1e20, which scales
// to 1e25, stops at the limit of its sign.
TEST_F(ScrapingTest, NonFiniteAndHugeCoordinatesSaturateInsteadOfOverflowing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(VectorEx::ToVector2i({nan, 0.0f}).X, 0);
  EXPECT_EQ(VectorEx::ToVector2i({1e20f, -1e20f}).X, std::numeric_limits<ClipperLib::cInt>::max());
  EXPECT_EQ(VectorEx::ToVector2i({1e20f, -1e20f}).Y, std::numeric_limits<ClipperLib::cInt>::min());
}

}  // namespace
}  // namespace tulvane::brindle::testing
