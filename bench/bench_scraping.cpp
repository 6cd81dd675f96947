// The terrain's clip path. On a block of the test course's first surface,
// under the user's racer's lane: the bare polygon difference of the block and
// the racer's scraper circle, against ExecuteClip of the same block and
// circle (difference, simplification, triangulation, mesh, bounds and
// colliders), on a fresh block and on one that 100 earlier cuts have left
// ragged. And a scraper crossing a 6 × 60 road at 7 units per second, 60
// frames per second, for 10 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench_counting.h"
#include "game/racer/environment.h"
#include "game/scraping/circle_scrappers.h"
#include "game/scraping/destructible_terrain.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace tulvane::brindle;
using ClipperLib::Path;
using ClipperLib::Paths;

// The test course with its first surface, the user's racer's scraper and the
// block under the racer's lane, 10 units past the surface's start.
struct CourseBlock {
  plat::World world;
  DestructibleTerrain* terrain = nullptr;
  ContinuousCircleScrapper* scrapper = nullptr;
  int x = 0;
  int y = 0;
  glm::vec2 centre{0.0f};
  bool ok = false;

  CourseBlock() {
    plat::Log::Init(false);
    plat::RegisterBuiltinMeshes();
    plat::SceneManager::LoadSceneFile("scenes/test_course.json");
    plat::Object* surface = world.Find("Surface 1");
    plat::Object* racer = world.FindWithTag("Player");
    if (!surface || !racer) return;
    terrain = surface->GetComponent<DestructibleTerrain>();
    scrapper = racer->GetComponentInChildren<ContinuousCircleScrapper>(true);
    if (!terrain || !scrapper) return;
    scrapper->SetEnabled(false);  // cut only where the benchmark says
    scrapper->radius = scrapper->diameter * 0.5f;
    const float size = terrain->blockSize;
    const glm::vec2 lane = glm::vec2(racer->Tf().Position().x, 0.0f) - terrain->GetPositionOffset();
    x = std::clamp(static_cast<int>(lane.x / size), 0, terrain->ResolutionX() - 1);
    y = std::clamp(static_cast<int>(10.0f / size), 0, terrain->ResolutionY() - 1);
    centre = {(x + 0.5f) * size, (y + 0.5f) * size};
    ok = terrain->Block(x, y) != nullptr;
  }

  BlockGrid Grid() const {
    return {terrain->ResolutionX(), terrain->ResolutionY(), terrain->BlockSizeScaled(),
            terrain->Width(),       terrain->Height(),      terrain->depth};
  }

  // A circle whose centre lies `distance` from the block's centre.
  void Aim(float distance, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    scrapper->clipPosition = centre + distance * glm::vec2(std::cos(a), std::sin(a));
  }

  // `cuts` bites from all round, each a little deeper, then aims the measured
  // cut, which goes deeper again. The neighbours the circle reaches are
  // emptied, so that the clip rebuilds this block only; the block is rebuilt
  // once from its own material, the form every measured cut starts from.
  void Prepare(int cuts) {
    for (int k = 0; k < cuts; ++k) {
      Aim(0.72f - 0.0009f * k, 137.5f * k);
      terrain->ExecuteClip(*scrapper);
    }
    Aim(cuts ? 0.62f : 0.65f, 137.5f * cuts + (cuts ? 0 : 30));
    const int reach = static_cast<int>(std::ceil(scrapper->diameter / terrain->blockSize)) + 1;
    const BlockGrid grid = Grid();
    for (int i = x - reach; i <= x + reach; ++i) {
      for (int j = y - reach; j <= y + reach; ++j) {
        DestructibleBlock* b = terrain->Block(i, j);
        if (!b || (i == x && j == y)) continue;
        UpdateBlockBounds(i, j, grid);
        b->UpdateGeometryWithMoreVertices({}, grid.width, grid.height, grid.depth);
      }
    }
    Restore(Paths(terrain->Block(x, y)->Polygons()));
    material = terrain->Block(x, y)->Polygons();
  }

  void Restore(const Paths& polygons) {
    UpdateBlockBounds(x, y, Grid());
    terrain->Block(x, y)->UpdateGeometryWithMoreVertices(polygons, terrain->Width(),
                                                         terrain->Height(), terrain->depth);
  }

  Paths material;  // what each measured cut starts from
};

double Area(const Paths& paths) {
  double sum = 0.0;
  for (const Path& p : paths) sum += ClipperLib::Area(p);
  return sum;
}

size_t PointCount(const Paths& paths) {
  size_t n = 0;
  for (const Path& p : paths) n += p.size();
  return n;
}

// The measured block cut the benchmark's number of times; false, with the
// benchmark skipped, when the course lacks its surface, racer or scraper.
bool Ready(benchmark::State& state, CourseBlock& s) {
  if (!s.ok) {
    state.SkipWithError("no test course surface, racer or scraper");
    return false;
  }
  s.Prepare(static_cast<int>(state.range(0)));
  return true;
}

// Times each run by hand as one measured stretch (pausing the benchmark's
// own clock costs about as much as a clip); `before` and `after` run
// outside the stretch. Reports median and worst.
template <class Before, class Run, class After>
void TimeStretches(benchmark::State& state, Before before, Run run, After after) {
  std::vector<double> us;
  for (auto _ : state) {
    before();
    auto start = std::chrono::steady_clock::now();
    {
      bench::CountedStretch counted;
      run();
    }
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(t);
    us.push_back(t * 1e6);
    after();
  }
  bench::ReportFrames(state, us);
}

void Nothing() {}

// The bare difference of the measured block's material and the circle.
void BM_BareDifference(benchmark::State& state) {
  CourseBlock s;
  if (!Ready(state, s)) return;
  const Path circle = s.scrapper->GetVertices();
  Paths solution;
  TimeStretches(
      state, Nothing,
      [&] {
        benchmark::DoNotOptimize(DifferenceOfBlock(s.material, circle, solution));
        benchmark::DoNotOptimize(solution.data());
      },
      Nothing);
  state.counters["points_in"] = static_cast<double>(PointCount(s.material));
  state.counters["points_out"] = static_cast<double>(PointCount(solution));
}

// The bare difference with one clipper kept from run to run, as the
// terrain keeps one: the share of the clipper's own construction and
// clean-up in the bare difference above.
void BM_BareDifferenceKeptClipper(benchmark::State& state) {
  CourseBlock s;
  if (!Ready(state, s)) return;
  const Path circle = s.scrapper->GetVertices();
  ClipperLib::Clipper clipper;
  Paths solution;
  TimeStretches(
      state, Nothing,
      [&] {
        benchmark::DoNotOptimize(DifferenceOfBlock(clipper, s.material, circle, solution));
        benchmark::DoNotOptimize(solution.data());
      },
      Nothing);
}

// The same block and circle through ExecuteClip; the block is restored
// outside the timing so every run makes the same cut.
void BM_ExecuteClipOneBlock(benchmark::State& state) {
  CourseBlock s;
  if (!Ready(state, s)) return;
  bool removed = false;
  int rebuilt = 0;
  TimeStretches(
      state, [&] { s.Restore(s.material); },
      [&] {
        removed = s.terrain->ExecuteClip(*s.scrapper);
        benchmark::DoNotOptimize(removed);
      },
      [&] {
        rebuilt = s.terrain->LastClipRebuiltBlocks();
        // Colliders the rebuilds dropped are freed as a frame would free them.
        s.world.Tick(0);
      });
  if (rebuilt != 1) state.SkipWithError("not exactly one block clipped");
  if (!(Area(s.terrain->Block(s.x, s.y)->Polygons()) < Area(s.material)))
    state.SkipWithError("the cut removed nothing");
  state.counters["points_in"] = static_cast<double>(PointCount(s.material));
  // Whether the rendered size shrank, as the terrain reports removal.
  state.counters["removed"] = removed;
}

struct Road {
  plat::World world;
  DestructibleTerrain* terrain = nullptr;
  ContinuousCircleScrapper* scrapper = nullptr;

  Road(glm::vec2 size, float blockSize, bool literal) {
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

// 10 s of frames of a scraper crossing a 6 × 60 road along its length,
// weaving across it; the per-frame time is the benchmark's time divided by
// 600 (reported as a counter).
void BM_ScraperCrossingRoad(benchmark::State& state) {
  const float blockSize = state.range(0) / 100.0f;
  const bool literal = state.range(1) != 0;
  int rebuilt = 0, running = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Road s({6, 60}, blockSize, literal);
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

BENCHMARK(BM_BareDifference)->Arg(0)->Arg(100)->UseManualTime()->Apply(bench::FixedIterations);
BENCHMARK(BM_BareDifferenceKeptClipper)
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Apply(bench::FixedIterations);
BENCHMARK(BM_ExecuteClipOneBlock)->Arg(0)->Arg(100)->UseManualTime()->Apply(bench::FixedIterations);
BENCHMARK(BM_ScraperCrossingRoad)
    ->Args({25, 0})
    ->Args({50, 0})
    ->Args({25, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
