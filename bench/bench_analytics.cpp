// The main thread's share of analytics: frames of an otherwise empty world
// with an event made every N frames (second argument; a level result is one
// per level, far rarer). First argument 0: the events file only; 1: with an
// endpoint nobody answers, so every event also goes to the durable queue and
// the worker keeps retrying. Median and worst frame are counters.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "foundation/analytics/kel_analytics_service.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace {
using namespace tulvane::analytics;

void BM_AnalyticsEventFrame(benchmark::State& state) {
  plat::Log::Init(false);
  char tmpl[] = "/tmp/brindle-bench-analytics-XXXXXX";
  std::filesystem::path folder = ::mkdtemp(tmpl);
  std::vector<double> us;
  {
    plat::World w;
    auto settings = std::make_shared<KelAnalyticsSettings>();
    settings->retryMinSeconds = 0.01;
    settings->retryMaxSeconds = 0.01;
    settings->queueCapacity = 100000;
    settings->quitWaitSeconds = 0;
    auto& o = w.Local<KelAnalyticsOptions>();
    o.folder = folder.string();
    o.settings = settings;
    if (state.range(0)) o.endpoint = "http://127.0.0.1:9/collect";  // nothing listens
    auto* s = w.CreateObject("Analytics")->AddComponent<KelAnalyticsService>();
    w.Tick(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      if (frame++ % state.range(1) == 0) s->LevelFail(frame);
      w.Tick(1.0 / 60);
      auto t1 = std::chrono::steady_clock::now();
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    w.Quit();
  }
  std::filesystem::remove_all(folder);
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["worst_us"] = us.back();
  }
}
BENCHMARK(BM_AnalyticsEventFrame)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 30})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
