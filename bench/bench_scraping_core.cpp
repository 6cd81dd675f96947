// One 0.25 block cut by the scraper's 1.2-diameter ten-point circle: the bare
// polygon difference against the whole per-block clip (difference,
// simplification, triangulation, geometry), on a fresh block and on one that
// 100 earlier cuts have left ragged.

#include <benchmark/benchmark.h>

#include <cmath>

#include "game/scraping/block_clip.h"
#include "game/scraping/vector_ex.h"
#include "platform/core/world.h"

namespace {

using namespace tulvane::brindle;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr float kBlockSize = 0.25f;
constexpr float kEpsilonPercent = 2.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kX = 4, kY = 4;  // an interior block of a 6 × 60 road

const BlockGrid kGrid{24, 240, 25000, 6.0f, 60.0f, 1.0f};
const glm::vec2 kBlockCentre((kX + 0.5f) * kBlockSize, (kY + 0.5f) * kBlockSize);

// The scraper's clip polygon around `centre`.
Path Circle(glm::vec2 centre) {
  Path path;
  for (int i = 0; i < 10; ++i) {
    const float angle = (-90.0f + (-360.0f / 10) * i) * kDegToRad;
    path.push_back(VectorEx::ToVector2i(
        {centre.x + 0.6f * std::cos(angle), centre.y + 0.6f * std::sin(angle)}));
  }
  return path;
}

// A circle whose centre lies `distance` from the block centre: its rim
// reaches distance − 0.6 from the centre, so it bites off part of the block.
Path BitingCircle(float distance, float degrees) {
  return Circle(kBlockCentre +
                distance * glm::vec2(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)));
}

double Area(const Paths& paths) {
  double sum = 0.0;
  for (const Path& p : paths) sum += ClipperLib::Area(p);
  return sum;
}

struct Case {
  Paths polygons;  // the block's material before the measured cut
  Path clip;
};

Case Fresh() {
  return {{InitialBlockSquare(kX, kY, kGrid.blockSizeScaled)}, BitingCircle(0.65f, 30)};
}

// 100 cuts from all round, each a little deeper than the ones before, so each
// removes material; the measured cut goes deeper again.
Case AfterCuts() {
  plat::World world;  // holds the simplification state
  BlockSimplification::Current().epsilon = SimplifyEpsilon(kEpsilonPercent, kBlockSize);
  BlockGeometry g;
  UpdateBlockBounds(kX, kY, kGrid);
  UpdateGeometryWithMoreVertices({InitialBlockSquare(kX, kY, kGrid.blockSizeScaled)}, kGrid.width,
                                 kGrid.height, kGrid.depth, g);
  for (int k = 0; k < 100; ++k) {
    ClipBlock(g.polygons, BitingCircle(0.72f - 0.0009f * k, 137.5f * k), kX, kY, kGrid, g);
  }
  return {g.polygons, BitingCircle(0.62f, 137.5f * 100)};
}

size_t PointCount(const Paths& paths) {
  size_t n = 0;
  for (const Path& p : paths) n += p.size();
  return n;
}

bool Cuts(const Case& c) {
  Paths solution;
  return DifferenceOfBlock(c.polygons, c.clip, solution) && Area(solution) < Area(c.polygons) - 1.0;
}

void BareDifference(benchmark::State& state, const Case& c) {
  if (!Cuts(c)) state.SkipWithError("the circle does not cut the block");
  Paths solution;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DifferenceOfBlock(c.polygons, c.clip, solution));
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["points_in"] = static_cast<double>(PointCount(c.polygons));
  state.counters["points_out"] = static_cast<double>(PointCount(solution));
}

void WholeBlockClip(benchmark::State& state, const Case& c) {
  if (!Cuts(c)) state.SkipWithError("the circle does not cut the block");
  plat::World world;  // holds the simplification state
  BlockSimplification::Current().epsilon = SimplifyEpsilon(kEpsilonPercent, kBlockSize);
  BlockGeometry g;  // kept between rebuilds, as a block keeps its buffers
  for (auto _ : state) {
    ClipBlock(c.polygons, c.clip, kX, kY, kGrid, g);
    benchmark::DoNotOptimize(g.vertices.data());
  }
  state.counters["points_in"] = static_cast<double>(PointCount(c.polygons));
  state.counters["points_kept"] = static_cast<double>(PointCount(g.polygons));
  state.counters["vertices"] = static_cast<double>(g.vertices.size());
  state.counters["triangles"] = static_cast<double>(g.triangles.size() / 3);
}

void BM_BareDifference_Fresh(benchmark::State& state) {
  BareDifference(state, Fresh());
}
void BM_BareDifference_After100Cuts(benchmark::State& state) {
  BareDifference(state, AfterCuts());
}
void BM_ClipBlock_Fresh(benchmark::State& state) {
  WholeBlockClip(state, Fresh());
}
void BM_ClipBlock_After100Cuts(benchmark::State& state) {
  WholeBlockClip(state, AfterCuts());
}

BENCHMARK(BM_BareDifference_Fresh);
BENCHMARK(BM_BareDifference_After100Cuts);
BENCHMARK(BM_ClipBlock_Fresh);
BENCHMARK(BM_ClipBlock_After100Cuts);

}  // namespace

BENCHMARK_MAIN();
