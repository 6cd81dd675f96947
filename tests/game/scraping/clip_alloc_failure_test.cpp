// A cut that runs out of memory takes from each block what the cut takes, or
// nothing: a block is never emptied, or left half rebuilt, by a failure.
// The polygon library catches its own failures and answers with an empty
// result, which must not be taken for "nothing left". Each allocation of
// the cut fails in turn.

#include <gtest/gtest.h>

#include <vector>

#include "alloc_fault.h"
#include "terrain_fixture.h"

namespace tulvane::brindle::testing {
namespace {

class ClipAllocFailure : public TerrainTest {
 protected:
  // Every failed cut reports its failure once; no other error may arise.
  void TearDown() override {
    EXPECT_EQ(world.ErrorCount(), failedCuts) << "errors beyond the failed cuts";
  }
  int failedCuts = 0;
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

  long nth = 1;
  for (; nth < 20000; ++nth) {
    DestructibleTerrain* terrain = MakeTerrain(setup);
    const int errorsBefore = world.ErrorCount();
    long failed = 0;
    {
      alloc_fault::Scope fail(nth);
      world.SafeCall(terrain, "Update", [terrain] {
        terrain->ExecuteClip(PolygonClip(Rect(kNotch[0], kNotch[1], kNotch[2], kNotch[3])));
      });
      failed = alloc_fault::Failed();
    }
    const std::vector<double> now = BlockAreas(*terrain);
    ASSERT_EQ(now.size(), 2u) << "allocation " << nth;
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_TRUE(now[i] == whole[i] || now[i] == cut[i])
          << "allocation " << nth << ": block " << i << " holds " << now[i] << " (whole "
          << whole[i] << ", cut " << cut[i] << ")";
    if (failed) {
      ++failedCuts;
      EXPECT_EQ(world.ErrorCount(), errorsBefore + 1)
          << "allocation " << nth << ": the failure is reported";
    }
    // The terrain still cuts after the failure, as a fresh one does.
    terrain->ExecuteClip(PolygonClip(Rect(kNotch[0], kNotch[1], kNotch[2], kNotch[3])));
    EXPECT_EQ(BlockAreas(*terrain), cut) << "allocation " << nth;
    world.Destroy(&terrain->Obj());
    Frames(1);
    if (!failed) break;
  }
  EXPECT_GT(failedCuts, 20) << "the sweep reached into the cut";
  EXPECT_LT(nth, 20000) << "the cut ended";
}

}  // namespace
}  // namespace tulvane::brindle::testing
