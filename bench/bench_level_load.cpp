// Level load to the end of the first frame: the scene file read and parsed,
// its objects built and set up (every terrain builds its block grid, the
// waypoint regions, the signs), then one frame, in a new world as at start.
// The course three times as long and the longest level of the build list
// (by the finish line's distance), with the test course for scale. Goal:
// 20 ms.
// The world is made and freed outside the measured stretch.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_counting.h"
#include "bench_levels.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"

namespace {
using namespace plat;

constexpr double kDt = 1.0 / 60;

// `scene` is a build-list name, or a scene file when it ends in ".json".
void BM_LoadToFirstFrame(benchmark::State& state, const std::string& name) {
  Log::Init(false);
  const bool file = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
  std::vector<double> us;
  double objects = 0;
  int errors = 0;
  for (auto _ : state) {
    World w;
    RegisterBuiltinMeshes();
    Screen::SetSize(540, 960);
    const auto start = std::chrono::steady_clock::now();
    {
      bench::CountedStretch counted;
      if (file) {
        SceneManager::LoadSceneFile(name);
      } else {
        SceneManager::LoadScene(name);
      }
      Input::BeginFrame(static_cast<float>(kDt));
      w.Tick(kDt);
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
    objects = static_cast<double>(w.ObjectCount());
    errors += w.ErrorCount();
    if (w.ActiveScene() == nullptr) {
      state.SkipWithError("no scene loaded");
      break;
    }
  }
  bench::ReportFrames(state, us);
  state.counters["objects"] = objects;
  if (errors != 0) state.SkipWithError("a callback failed");
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // (benchmark name, build-list name or scene file)
  std::vector<std::pair<std::string, std::string>> scenes = {
      {"TestCourse", "scenes/test_course.json"}, {"LongCourse3x", "scenes/bench_long_course.json"}};
  if (const std::string longest = bench::LongestLevel(); !longest.empty())
    scenes.emplace_back(longest, longest);
  for (const auto& [name, scene] : scenes) {
    benchmark::RegisterBenchmark(("BM_LoadToFirstFrame/" + name).c_str(), BM_LoadToFirstFrame,
                                 scene)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Apply(bench::FixedIterations);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
