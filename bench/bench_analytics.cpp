// The main thread's share of an analytics event: one event made and the
// frame that hands it over, on an empty world. Arg 0: events file only;
// arg 1: with an endpoint nobody answers (the durable queue's synced append
// and the retries on the worker thread). The worst frame is a counter.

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
    int level = 0;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      s->LevelFail(level++);
      w.Tick(1.0 / 60);
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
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
BENCHMARK(BM_AnalyticsEventFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
