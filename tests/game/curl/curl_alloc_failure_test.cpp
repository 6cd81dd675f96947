// A curl whose growth runs out of memory stays whole: the vertex, UV and
// triangle arrays keep matching lengths (one ring's worth each), and the
// curl grows again once memory is back. Each allocation of the step fails in
// turn, for the first ring (with the cap) and for a ring joined to others.

#include <gtest/gtest.h>

#include <new>

#include "alloc_fault.h"
#include "curl_test_support.h"
#include "param_names.h"

namespace curl_test {
namespace {

// The arrays describe `rings` whole rings.
::testing::AssertionResult Whole(const CurlGeometry& g) {
  const auto v = g.Vertices().size(), uv = g.Uv().size(), tri = g.Triangles().size();
  const std::size_t rings = v / kVerticesPerRing;
  if (v % kVerticesPerRing != 0 || uv != v ||
      (rings > 0 && tri != IndexCountFor(static_cast<std::uint32_t>(rings))) ||
      (rings == 0 && tri != 0))
    return ::testing::AssertionFailure()
           << v << " vertices, " << uv << " UVs, " << tri << " indices";
  return ::testing::AssertionSuccess();
}

struct GrowCase {
  const char* name;
  int ringsBefore;  // rings laid before the step that fails
  long nth;         // which allocation of the step fails
};
void PrintTo(const GrowCase& c, std::ostream* os) {
  *os << c.name;
}

class CurlAllocFailure : public ::testing::TestWithParam<GrowCase> {};

TEST_P(CurlAllocFailure, LeavesMatchingArraysAndGrowsAfter) {
  const GrowCase& c = GetParam();
  CurlGeometry g(std::make_shared<BandSettings>());
  for (int i = 0; i < c.ringsBefore; ++i) g.IncreaseSpiral();
  ASSERT_EQ(g.RingCount(), c.ringsBefore);
  bool threw = false;
  {
    alloc_fault::Scope fail(c.nth);
    try {
      g.IncreaseSpiral();
    } catch (const std::bad_alloc&) {
      threw = true;
    }
  }
  EXPECT_TRUE(Whole(g));
  // A failed step adds nothing; one that needed fewer allocations adds its ring.
  EXPECT_EQ(g.RingCount(), threw ? c.ringsBefore : c.ringsBefore + 1);
  g.IncreaseSpiral();
  g.IncreaseSpiral();
  EXPECT_TRUE(Whole(g));
  EXPECT_EQ(g.RingCount(), (threw ? c.ringsBefore : c.ringsBefore + 1) + 2);
}

// One ring then two: each array of the second ring must grow (from exactly
// one ring's room), so each of its allocations is a failure point.
INSTANTIATE_TEST_SUITE_P(Cases, CurlAllocFailure,
                         ::testing::Values(GrowCase{"FirstRingFirstAllocation", 0, 1},
                                           GrowCase{"FirstRingSecondAllocation", 0, 2},
                                           GrowCase{"FirstRingThirdAllocation", 0, 3},
                                           GrowCase{"SecondRingVertices", 1, 1},
                                           GrowCase{"SecondRingUvs", 1, 2},
                                           GrowCase{"SecondRingTriangles", 1, 3},
                                           GrowCase{"SecondRingAfterAll", 1, 4}),
                         test_names::ByName{});

TEST(CurlAllocFailureSweep, EveryFailurePointOfAGrowingCurlLeavesItWhole) {
  // Ring counts where the arrays are full, and so must reallocate.
  for (int rings : {1, 2, 3, 5, 9, 17}) {
    for (long nth = 1; nth <= 4; ++nth) {
      CurlGeometry g(std::make_shared<BandSettings>());
      for (int i = 0; i < rings; ++i) g.IncreaseSpiral();
      {
        alloc_fault::Scope fail(nth);
        try {
          g.IncreaseSpiral();
        } catch (const std::bad_alloc&) {
        }
      }
      EXPECT_TRUE(Whole(g)) << rings << " rings, allocation " << nth;
    }
  }
}

}  // namespace
}  // namespace curl_test
