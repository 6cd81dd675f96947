// Navigation on the test course: building its mesh when the level loads,
// and the crowd's frame step per agent while the four opponents race after
// their agents and steer round the user's racer. Median, 99th percentile and
// worst come as counters beside the mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"

namespace {
using namespace plat;
using Clock = std::chrono::steady_clock;

void Figures(benchmark::State& state, std::vector<double> us, const char* unit) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters[std::string("median_") + unit] = us[us.size() / 2];
  state.counters[std::string("p99_") + unit] = us[us.size() * 99 / 100];
  state.counters[std::string("worst_") + unit] = us.back();
}

void LoadCourse(World& w) {
  SceneManager::LoadSceneFile("scenes/test_course.json");
  // The throw lesson would stop the clock; this measures racing.
  if (Object* g = w.Find("Guidance Area")) w.Destroy(g);
  Screen::SetSize(540, 960);
  Input::Raw().PointerDown({270, 300});
}

void BM_TestCourseNavMeshBuild(benchmark::State& state) {
  Log::Init(false);
  World w;  // the asset database is the world's
  RegisterBuiltinMeshes();
  LoadCourse(w);
  NavMeshSurface* surface = w.FindObjectOfType<NavMeshSurface>();
  if (!surface) {
    state.SkipWithError("the test course has no NavMeshSurface");
    return;
  }
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = Clock::now();
    surface->Build();  // geometry from the scene, Recast, Detour, a new crowd, agents placed
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  state.counters["polygons"] = NavigationWorld::Of(w).Mesh()->PolygonCount();
  Figures(state, std::move(us), "us");
}
BENCHMARK(BM_TestCourseNavMeshBuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Marks the start and end of the navigation's frame hook from either side.
struct Probe : System {
  int order;
  Clock::time_point* mark;
  Probe(int o, Clock::time_point* m) : order(o), mark(m) {}
  int Order() const override { return order; }
  void PreUpdate() override { *mark = Clock::now(); }
};

void BM_TestCourseCrowdStepPerAgent(benchmark::State& state) {
  Log::Init(false);
  World w;  // the asset database is the world's
  RegisterBuiltinMeshes();
  NavigationWorld& nav = NavigationWorld::Of(w);
  Clock::time_point before, after;
  w.AddSystem(std::make_unique<Probe>(nav.Order() - 1, &before));
  w.AddSystem(std::make_unique<Probe>(nav.Order() + 1, &after));
  const double dt = 1.0 / 60;
  auto frame = [&] {
    Input::BeginFrame(static_cast<float>(dt));
    w.Tick(dt);
  };
  LoadCourse(w);
  for (int i = 0; i < 30; ++i) frame();  // the drivers start and the agents take the lead
  std::vector<double> us;
  int frames = 0;
  for (auto _ : state) {
    frame();
    int agents = std::max(1, nav.CrowdAgentCount());
    double perAgent = std::chrono::duration<double>(after - before).count() / agents;
    state.SetIterationTime(perAgent);
    us.push_back(perAgent * 1e6);
    // The race to the finish, then again from the start.
    if (++frames == 20 * 60) {
      state.PauseTiming();
      LoadCourse(w);
      for (int i = 0; i < 30; ++i) frame();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = nav.CrowdAgentCount();
  Figures(state, std::move(us), "us");
}
// A fixed number of frames: the per-agent share of a frame is tiny, so a
// time target would run the race for minutes.
BENCHMARK(BM_TestCourseCrowdStepPerAgent)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3 * 20 * 60);

}  // namespace

BENCHMARK_MAIN();
