// Frame cost against scene size and against racers: the test course, the
// same course laid three times end to end (three times the objects, the same
// racing), and the test course with seventeen racers. Each runs its racers
// onto the first surface and times every frame of its scraping seconds
// (0.9 s to 3.9 s); median and worst frame are reported beside the mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_counting.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"

namespace {
using namespace plat;

constexpr double kDt = 1.0 / 60;

void Begin(World& w, const char* scene) {
  SceneManager::LoadSceneFile(scene);
  // The throw lesson would stop the clock; this measures racing.
  if (Object* g = w.Find("Guidance Area")) w.Destroy(g);
  Input::Raw().PointerDown({270, 300});
  for (int i = 0; i < 54; ++i) {
    Input::BeginFrame(static_cast<float>(kDt));
    w.Tick(kDt);
  }
}

void BM_ScrapingFrame(benchmark::State& state, const char* scene) {
  Log::Init(false);
  World w;
  RegisterBuiltinMeshes();
  Screen::SetSize(540, 960);
  Begin(w, scene);
  std::vector<double> frames;
  int n = 0;
  for (auto _ : state) {
    Input::BeginFrame(static_cast<float>(kDt));
    auto start = std::chrono::steady_clock::now();
    {
      bench::CountedStretch counted;
      w.Tick(kDt);
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    frames.push_back(us);
    state.SetIterationTime(us * 1e-6);
    if (++n == 180) {
      w.Tick(0);
      Begin(w, scene);
      n = 0;
    }
  }
  bench::ReportFrames(state, std::move(frames));
  state.counters["objects"] = static_cast<double>(w.ObjectCount());
  if (w.ErrorCount() != 0) state.SkipWithError("a callback failed");
}
BENCHMARK_CAPTURE(BM_ScrapingFrame, TestCourse, "scenes/test_course.json")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::MinTimeOrFixed(b, 2.0); });
BENCHMARK_CAPTURE(BM_ScrapingFrame, LongCourse3x, "scenes/bench_long_course.json")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::MinTimeOrFixed(b, 2.0); });
BENCHMARK_CAPTURE(BM_ScrapingFrame, Racers17, "scenes/bench_crowded_course.json")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::MinTimeOrFixed(b, 2.0); });

}  // namespace

BENCHMARK_MAIN();
