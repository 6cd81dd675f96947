// A cut that runs out of memory takes from each block what the cut takes, or
// nothing: a block is never emptied, or left half rebuilt, by a failure.
// The polygon library catches its own failures and answers with an empty
// result, which must not be taken for "nothing left". Each allocation of
// the cut fails in turn.

#include <gtest/gtest.h>

#include <vector>

#include "alloc_fault.h"
#include "platform/core/log.h"
#include "terrain_fixture.h"

namespace tulvane::brindle::testing {
namespace {

class ClipAllocFailure : public TerrainTest {
 protected:
  // The cuts whose failure came out as an error of the callback; no other
  // error may arise.
  void TearDown() override {
    EXPECT_EQ(world.ErrorCount(), erroredCuts) << "errors beyond the failed cuts";
  }
  int erroredCuts = 0;
};

// A 2 x 1 terrain and a notch across the boundary of its two blocks: each
// loses a corner, neither is emptied.
constexpr float kNotch[] = {0.6f, 0.2f, 1.4f, 0.8f};

std::vector<double> BlockAreas(const DestructibleTerrain& t) {
  std::vector<double> a;
  for (const auto& b : t.Blocks()) a.push_back(SignedArea(b->Polygons()));
  return a;
}

TEST_F(ClipAllocFailure, EachFailurePointLeavesABlockWholeOrCutNeverEmptied) {
  TerrainSetup setup;
  setup.boxSize = {2, 1, 0.5f};
  setup.boxCenter = {1, 0.5f, 0};
  DestructibleTerrain* reference = MakeTerrain(setup, "Reference");
  const std::vector<double> whole = BlockAreas(*reference);
  ASSERT_EQ(whole.size(), 2u) << reference->ResolutionX() << " x " << reference->ResolutionY();
  // A notch inside the blocks' outline: it leaves their rendered size alone.
  reference->ExecuteClip(PolygonClip(Rect(kNotch[0], kNotch[1], kNotch[2], kNotch[3])));
  const std::vector<double> cut = BlockAreas(*reference);
  for (size_t i = 0; i < cut.size(); ++i) ASSERT_LT(cut[i], whole[i]);

  int failedCuts = 0, loggedCuts = 0;
  long nth = 1;
  for (; nth < 20000; ++nth) {
    DestructibleTerrain* terrain = MakeTerrain(setup);
    const int errorsBefore = world.ErrorCount();
    const int warningsBefore = plat::Log::WarningCount();
    long failed = 0;
    {
      alloc_fault::Scope fail(nth);
      world.SafeCall(terrain, "Update", [terrain] {
        terrain->ExecuteClip(PolygonClip(Rect(kNotch[0], kNotch[1], kNotch[2], kNotch[3])));
      });
      failed = alloc_fault::Failed();
    }
    const int errors = world.ErrorCount() - errorsBefore;
    const int warnings = plat::Log::WarningCount() - warningsBefore;
    erroredCuts += errors;
    const std::vector<double> now = BlockAreas(*terrain);
    ASSERT_EQ(now.size(), 2u) << "allocation " << nth;
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_TRUE(now[i] == whole[i] || now[i] == cut[i])
          << "allocation " << nth << ": block " << i << " holds " << now[i] << " (whole "
          << whole[i] << ", cut " << cut[i] << ")";
    if (failed) {
      ++failedCuts;
      loggedCuts += warnings;
      // Thrown out of the cut (an error of the callback), or caught inside
      // the polygon library and logged by the terrain: never silent.
      EXPECT_EQ(errors + warnings, 1) << "allocation " << nth << ": the failure is reported once";
    } else {
      EXPECT_EQ(errors + warnings, 0) << "allocation " << nth;
    }
    // The terrain still cuts after the failure, as a fresh one does.
    terrain->ExecuteClip(PolygonClip(Rect(kNotch[0], kNotch[1], kNotch[2], kNotch[3])));
    EXPECT_EQ(BlockAreas(*terrain), cut) << "allocation " << nth;
    world.Destroy(&terrain->Obj());
    Frames(1);
    if (!failed) break;
  }
  EXPECT_GT(failedCuts, 20) << "the sweep reached into the cut";
  EXPECT_GT(loggedCuts, 0) << "the sweep reached into the polygon library's own failures";
  EXPECT_GT(erroredCuts, 0) << "the sweep reached past the polygon library";
  EXPECT_LT(nth, 20000) << "the cut ended";
}

}  // namespace
}  // namespace tulvane::brindle::testing
