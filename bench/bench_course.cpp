// One frame of the test course, headless: all game logic and physics, no
// drawing, with the user's racer held straight and the four opponents
// walking and scraping the first surface (block size 0.25, speed 7).

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"

namespace {
using namespace plat;

void BM_TestCourseFrame(benchmark::State& state) {
  Log::Init(false);
  World w;
  RegisterBuiltinMeshes();
  SceneManager::LoadSceneFile("scenes/test_course.json");
  // The throw lesson would stop the clock; this measures racing.
  if (Object* g = w.Find("Guidance Area")) w.Destroy(g);
  Screen::SetSize(540, 960);
  Input::Raw().PointerDown({270, 300});
  const double dt = 1.0 / 60;
  // Walk onto the surface first: from 0.9 s on every racer scrapes.
  for (int i = 0; i < 54; ++i) {
    Input::BeginFrame(static_cast<float>(dt));
    w.Tick(dt);
  }
  int frames = 0;
  for (auto _ : state) {
    Input::BeginFrame(static_cast<float>(dt));
    w.Tick(dt);
    // Stay on the first surface (z 6 to 34 at 7 a second: 3.5 s of frames).
    if (++frames == 180) {
      state.PauseTiming();
      w.Tick(0);  // nothing: keeps the clock honest between reloads
      SceneManager::LoadSceneFile("scenes/test_course.json");
      if (Object* g = w.Find("Guidance Area")) w.Destroy(g);
      Input::Raw().PointerDown({270, 300});
      for (int i = 0; i < 54; ++i) {
        Input::BeginFrame(static_cast<float>(dt));
        w.Tick(dt);
      }
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = static_cast<double>(w.ObjectCount());
}
BENCHMARK(BM_TestCourseFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
