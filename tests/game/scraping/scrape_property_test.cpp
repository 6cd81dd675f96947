// Random walking scrapes over a terrain: the remaining material against an
// independent all-at-once difference, the geometry's sanity under a positive
// tolerance, and the block-skipping path against the plain one.

#include <gtest/gtest.h>

#include <random>

#include "game/scraping/circle_scrappers.h"
#include "terrain_fixture.h"

namespace tulvane::brindle::testing {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

// At 100000 integer units to the world unit, a side is 25000 units, which gives the area below.
constexpr float kBlock = 0.25f;
constexpr double kBlockArea = 25000.0 * 25000.0;

class ScrapePropertyTest : public TerrainTest {
 protected:
  // A centre at half the size puts the grid's lower corner on the object's own origin, so the
  // field runs from 0 to 3 on both axes, in 12 × 12 blocks.
  DestructibleTerrain* Field(float pct, bool literal, const char* name) {
    TerrainSetup setup;
    setup.boxSize = {3.0f, 3.0f, 0.5f};
    setup.boxCenter = {1.5f, 1.5f, 0.25f};
    setup.blockSize = kBlock;
    setup.simplifyEpsilonPercent = pct;
    setup.literal = literal;
    return MakeTerrain(setup, name);
  }
  ContinuousCircleScrapper* Circle() {
    plat::Object* o = world.CreateObject("Circle");
    auto* s = o->AddComponent<ContinuousCircleScrapper>();
    // The tests move the clip themselves through clipPosition and hand it to ExecuteClip, so the
    // component stays disabled.
    s->SetEnabled(false);
    return s;
  }
};

// Centres of a walk: paths entering from anywhere round the terrain, 7 units
// per second at 60 frames per second, turning a little each step.
std::vector<glm::vec2> RandomWalk(unsigned seed, int paths, int steps) {
  // A fixed seed makes a failing walk repeatable within one build; the standard leaves the
  // distributions' exact values to the library.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> start(-0.5f, 3.5f);
  std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> turn(-0.3f, 0.3f);
  std::vector<glm::vec2> out;
  for (int p = 0; p < paths; ++p) {
    glm::vec2 c(start(rng), start(rng));
    float h = heading(rng);
    for (int i = 0; i < steps; ++i) {
      // Stored before the move, so the starting point is part of the walk. Forty steps of 7/60
      // cover at most about 4.7 units, enough to cross the field.
      out.push_back(c);
      h += turn(rng);
      c += (7.0f / 60.0f) * glm::vec2(std::cos(h), std::sin(h));
    }
  }
  return out;
}

TEST_F(ScrapePropertyTest, ExactRemainderIsTheRectangleMinusTheUnionOfAllClips) {
  for (unsigned seed : {1u, 2u, 3u}) {
    DestructibleTerrain* t = Field(0.0f, false, "Exact");
    ContinuousCircleScrapper* s = Circle();
    Paths clips;
    int blockCuts = 0;
    for (glm::vec2 c : RandomWalk(seed, 3, 40)) {
      s->clipPosition = c;
      // Taken after clipPosition is set, so the reference gets the same polygon as the terrain.
      clips.push_back(s->GetVertices());
      t->ExecuteClip(*s);
      blockCuts += t->LastClipRebuiltBlocks();
    }
    ClipperLib::Clipper all;
    all.AddPath(Rect(0, 0, 3, 3), ClipperLib::ptSubject, true);
    all.AddPaths(clips, ClipperLib::ptClip, true);
    Paths expected;
    // Non-zero filling makes overlapping circles count as one union; even-odd would give back the
    // material that two of them cover.
    all.Execute(ClipperLib::ctDifference, expected, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const double want = SignedArea(expected);
    ASSERT_GT(blockCuts, 100) << seed;
    // The full field is 300000 × 300000 = 9e10 square units, so at least a tenth must be gone.
    ASSERT_LT(want, 0.9 * 9e10) << seed << ": the walk should take a good share";
    // Cut points are rounded to integers, so the error grows with the number of rebuilds. Each is
    // allowed 62500 square units, a strip 2.5 units wide along one block side.
    EXPECT_NEAR(TerrainArea(*t), want, 1e-4 * kBlockArea * blockCuts) << "seed " << seed;
    world.Destroy(&t->Obj());
  }
}

TEST_F(ScrapePropertyTest, PositiveToleranceKeepsVerticesFiniteAndGrowthWithinTolerance) {
  for (float pct : {2.0f, 10.0f}) {
    DestructibleTerrain* t = Field(pct, false, "Coarse");
    ContinuousCircleScrapper* s = Circle();
    const double eps = static_cast<double>(SimplifyEpsilon(pct, kBlock));
    for (glm::vec2 c : RandomWalk(7, 3, 40)) {
      // Measured afresh before each clip, so growth is judged per clip and cannot hide behind
      // material removed earlier.
      std::vector<double> before;
      for (const auto& b : t->Blocks()) before.push_back(SignedArea(b->Polygons()));
      s->clipPosition = c;
      t->ExecuteClip(*s);
      for (size_t i = 0; i < before.size(); ++i) {
        const DestructibleBlock& b = *t->Blocks()[i];
        for (const glm::vec3& v : b.GetMesh()->Vertices()) {
          ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
        const double growth = SignedArea(b.Polygons()) - before[i];
        // Simplifying can push an outline outwards. The bound is a strip as wide as the tolerance
        // along the whole remaining contour, plus one square unit for an emptied block or
        // rounding.
        EXPECT_LE(growth, eps * ContourLength(b.Polygons()) + 1.0)
            << "pct " << pct << " block " << i;
      }
    }
    world.Destroy(&t->Obj());
  }
}

// Two equal fields take the same clips in step, one skipping blocks and one literal, and are
// compared after every clip, so a failure names the first clip where they part.
TEST_F(ScrapePropertyTest, SkippingUnreachedBlocksGivesThePlainResults) {
  for (float pct : {0.0f, 1.0f}) {
    for (unsigned seed : {11u, 12u}) {
      DestructibleTerrain* fast = Field(pct, false, "Fast");
      DestructibleTerrain* plain = Field(pct, true, "Plain");
      ContinuousCircleScrapper* s = Circle();
      const double eps = static_cast<double>(SimplifyEpsilon(pct, kBlock));
      // Mesh sizes are in world units, so the integer tolerance is converted back: 250 units, for
      // instance, become 0.0025.
      const float epsWorld = static_cast<float>(eps) / 100000.0f;
      int fastBlocks = 0, plainBlocks = 0, removals = 0;
      int clip = 0;
      for (glm::vec2 c : RandomWalk(seed, 3, 40)) {
        s->clipPosition = c;
        const bool a = fast->ExecuteClip(*s);
        const bool b = plain->ExecuteClip(*s);
        ASSERT_EQ(a, b) << "pct " << pct << " seed " << seed << " clip " << clip;
        removals += a;
        fastBlocks += fast->LastClipRebuiltBlocks();
        plainBlocks += plain->LastClipRebuiltBlocks();
        for (size_t i = 0; i < fast->Blocks().size(); ++i) {
          const DestructibleBlock& f = *fast->Blocks()[i];
          const DestructibleBlock& p = *plain->Blocks()[i];
          const glm::vec3 fs = f.MeshSize(), ps = p.MeshSize();
          for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(fs[k], ps[k], epsWorld + 1e-6f) << "block " << i << " clip " << clip;
          }
          // With a tolerance of 0 this leaves just one square unit of difference.
          ASSERT_NEAR(SignedArea(f.Polygons()), SignedArea(p.Polygons()),
                      eps * ContourLength(p.Polygons()) + 1.0)
              << "block " << i << " clip " << clip;
        }
        ++clip;
      }
      // Guards against a walk that hardly touches the field, where both would agree without
      // proving much.
      EXPECT_GT(removals, 20);
      EXPECT_LT(fastBlocks * 2, plainBlocks) << "the shortcut should skip most blocks";
      world.Destroy(&fast->Obj());
      world.Destroy(&plain->Obj());
    }
  }
}

}  // namespace
}  // namespace tulvane::brindle::testing
