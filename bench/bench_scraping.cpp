// The terrain's clip path: one 0.25 block through ExecuteClip (difference,
// simplification, triangulation, mesh, bounds and colliders) against the bare
// polygon difference of the same block and circle; and a scraper crossing a
// 6 × 60 road at 7 units per second, 60 frames per second, for 10 s.

#include <benchmark/benchmark.h>

#include <chrono>

#include <cmath>

#include "game/racer/environment.h"
#include "game/scraping/circle_scrappers.h"
#include "game/scraping/destructible_terrain.h"
#include "platform/physics/collider.h"

namespace {

using namespace tulvane::brindle;
using ClipperLib::Path;
using ClipperLib::Paths;

struct Scene {
  plat::World world;
  DestructibleTerrain* terrain = nullptr;
  ContinuousCircleScrapper* scrapper = nullptr;

  Scene(glm::vec2 size, float blockSize, bool literal = false) {
    world.CreateObject("Env")->AddComponent<Environment>()->destructibleTerrainMaterial =
        std::make_shared<plat::Material>();
    world.BeginBatch();
    plat::Object* o = world.CreateObject("Terrain");
    o->Tf().SetLocalEulerAngles({90, 0, 0});
    auto* box = o->AddComponent<plat::BoxCollider>();
    box->SetSize({size.x, size.y, 0.5f});
    box->SetCenter({size.x / 2, size.y / 2, 0.25f});
    terrain = o->AddComponent<DestructibleTerrain>();
    terrain->blockSize = blockSize;
    terrain->simplifyEpsilonPercent = 2;
    terrain->clipEveryOverlappedBlock = literal;
    world.EndBatch();
    plat::Object* s = world.CreateObject("Scraper");
    scrapper = s->AddComponent<ContinuousCircleScrapper>();
    scrapper->SetEnabled(false);
  }
};

// A circle biting part of block (4, 4) of a 0.25 grid: after `cuts` earlier
// bites from all round, each a little deeper.
glm::vec2 Bite(float distance, float degrees) {
  const glm::vec2 centre(4.5f * 0.25f, 4.5f * 0.25f);
  const float a = degrees * 3.14159265f / 180.0f;
  return centre + distance * glm::vec2(std::cos(a), std::sin(a));
}

void Prepare(Scene& s, int cuts) {
  for (int k = 0; k < cuts; ++k) {
    s.scrapper->clipPosition = Bite(0.72f - 0.0009f * k, 137.5f * k);
    s.terrain->ExecuteClip(*s.scrapper);
  }
  s.scrapper->clipPosition = Bite(cuts ? 0.62f : 0.65f, 137.5f * cuts + (cuts ? 0 : 30));
}

// The bare difference of the measured block's material and the circle.
void BM_BareDifference(benchmark::State& state) {
  Scene s({6, 6}, 0.25f);
  Prepare(s, static_cast<int>(state.range(0)));
  const Paths polygons = s.terrain->Block(4, 4)->Polygons();
  const Path circle = s.scrapper->GetVertices();
  Paths solution;
  for (auto _ : state) {
    DifferenceOfBlock(polygons, circle, solution);
    benchmark::DoNotOptimize(solution.data());
  }
}

// The same block and circle through ExecuteClip; the block is restored
// outside the timing so every run makes the same cut. The circle also
// reaches neighbouring blocks, so only (4, 4) is left with material.
void BM_ExecuteClipOneBlock(benchmark::State& state) {
  Scene s({6, 6}, 0.25f);
  Prepare(s, static_cast<int>(state.range(0)));
  DestructibleBlock* block = s.terrain->Block(4, 4);
  const Paths polygons = block->Polygons();
  // Empty every other block, so the clip processes just this one.
  for (const auto& b : s.terrain->Blocks()) {
    if (b.Get() == block) continue;
    BlockSimplification::Current().currentLowerPoint = {0, 0};
    BlockSimplification::Current().currentUpperPoint = {0, 0};
    b->UpdateGeometryWithMoreVertices({}, 6, 6, 1);
  }
  BlockGrid grid{24, 24, 25000, 6.0f, 6.0f, 1.0f};
  bool removed = false;
  for (auto _ : state) {
    UpdateBlockBounds(4, 4, grid);
    block->UpdateGeometryWithMoreVertices(polygons, 6, 6, 1);
    // Timed by hand: pausing the benchmark's own clock costs about as much
    // as the clip itself.
    auto start = std::chrono::steady_clock::now();
    removed = s.terrain->ExecuteClip(*s.scrapper);
    benchmark::DoNotOptimize(removed);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (s.terrain->LastClipRebuiltBlocks() != 1) state.SkipWithError("more than one block clipped");
  state.counters["removed"] = removed;
}

// 10 s of frames of a scraper crossing a 6 × 60 road along its length,
// weaving across it; the per-frame time is the benchmark's time divided by
// 600 (reported as a counter).
void BM_ScraperCrossingRoad(benchmark::State& state) {
  const float blockSize = state.range(0) / 100.0f;
  const bool literal = state.range(1) != 0;
  int rebuilt = 0, running = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene s({6, 60}, blockSize, literal);
    state.ResumeTiming();
    rebuilt = running = 0;
    for (int f = 0; f < 600; ++f) {
      const float t = f / 60.0f;
      s.scrapper->clipPosition = {3.0f + 2.0f * std::sin(t * 3.14159265f), 0.5f + 7.0f * t};
      running += s.terrain->ExecuteClip(*s.scrapper);
      rebuilt += s.terrain->LastClipRebuiltBlocks();
    }
  }
  state.counters["us_per_frame"] = benchmark::Counter(
      600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["blocks_per_frame"] = rebuilt / 600.0;
  state.counters["removed_frames"] = running;
}

BENCHMARK(BM_BareDifference)->Arg(0)->Arg(100);
BENCHMARK(BM_ExecuteClipOneBlock)->Arg(0)->Arg(100)->UseManualTime();
BENCHMARK(BM_ScraperCrossingRoad)
    ->Args({25, 0})
    ->Args({50, 0})
    ->Args({25, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
