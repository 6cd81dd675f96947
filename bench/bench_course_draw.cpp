// The test course drawn over a whole race of the autopilot, every frame, as
// the application draws it (scene, UI, statistics overlay): draw calls per
// frame (median and worst; goal: at most 30 in every frame) and frame time
// (median, p99, worst; goal for the window on the software renderer at
// 540 x 960: p99 at most 8 ms, the opening seconds included).
//   Headless: EGL surfaceless. Window: SDL, e.g. under `Xvfb :99 &` with
//   DISPLAY=:99; skipped when no display opens.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "apps/brindle/autopilot.h"
#include "platform/screen/screen.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx.h"
#include "platform/input/input.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"

namespace {
using namespace plat;

constexpr int kW = 540, kH = 960;
constexpr int kRaceFrames = 32 * 60;  // the autopilot finishes near 29 s

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

// CPU time of the whole process (llvmpipe's threads too): the work of a
// frame, less sensitive than wall time to a machine shared with others.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Race {
  std::vector<double> draws, triangles, frameMs, cpuMs;
  void Report(benchmark::State& state) const {
    state.counters["draws_median"] = Percentile(draws, 0.5);
    state.counters["draws_worst"] = Percentile(draws, 1);
    state.counters["tris_median"] = Percentile(triangles, 0.5);
    state.counters["frame_ms_median"] = Percentile(frameMs, 0.5);
    state.counters["frame_ms_p99"] = Percentile(frameMs, 0.99);
    state.counters["frame_ms_worst"] = Percentile(frameMs, 1);
    state.counters["cpu_ms_median"] = Percentile(cpuMs, 0.5);
    state.counters["cpu_ms_p99"] = Percentile(cpuMs, 0.99);
    // The opening seconds, where the blocks are placed.
    std::vector<double> opening(frameMs.begin(),
                                frameMs.begin() + std::min<std::size_t>(180, frameMs.size()));
    state.counters["opening_ms_p99"] = Percentile(opening, 0.99);
  }
};

// One race: `present` shows the frame (and polls a window); frame time
// counts the tick, the drawing and the presenting, as the application's does.
template <class Present>
Race RunRace(Renderer& renderer, int width, int height, Present present) {
  Log::Init(false);
  World world;  // the random generator and the asset database are the world's
  Random::InitState(7);
  RegisterBuiltinMeshes();
  SceneManager::LoadSceneFile("scenes/test_course.json");
  Ui().SetDrawing(true);
  UiOverlay ui(renderer, *Ui().Drawer());
  double lastMs = 0;
  StatsOverlay statsOverlay(AssetDatabase::Root() + "/shaders");
  int stats = renderer.AddOverlay([&](int w, int h) { statsOverlay.Draw(renderer, lastMs, w, h); });
  Screen::SetSize(width, height);
  brindle_app::Autopilot autopilot;
  Race race;
  for (int f = 0; f < kRaceFrames; ++f) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuMs();
    autopilot.Feed(world, Input::Raw());
    Input::BeginFrame(1.0f / 60);
    world.Tick(1.0 / 60);
    renderer.Render(world, width, height);
    present();
    lastMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    race.frameMs.push_back(lastMs);
    race.cpuMs.push_back(ProcessCpuMs() - cpuStart);
    race.draws.push_back(renderer.Stats().drawCalls);
    race.triangles.push_back(renderer.Stats().triangles);
  }
  renderer.RemoveOverlay(stats);
  return race;
}

void BM_CourseDrawHeadless(benchmark::State& state) {
  std::string error;
  auto gl = EglHeadless::Create(kW, kH, &error);
  if (!gl) {
    state.SkipWithError(("no EGL context: " + error).c_str());
    return;
  }
  Race race;
  for (auto _ : state) {
    auto renderer = CreateGlRenderer(AssetDatabase::Root() + "/shaders");
    race = RunRace(*renderer, kW, kH, [] { glFinish(); });
  }
  race.Report(state);
  state.SetLabel(gl->RendererName());
}
BENCHMARK(BM_CourseDrawHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CourseDrawWindow(benchmark::State& state) {
  std::string error;
  WindowSettings settings;
  settings.vsync = false;  // the work of a frame, not the display's rate
  auto window = SdlWindow::Open(settings, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  Race race;
  for (auto _ : state) {
    auto renderer = CreateGlRenderer(AssetDatabase::Root() + "/shaders");
    window->Bind();
    race = RunRace(*renderer, window->DrawableWidth(), window->DrawableHeight(), [&] {
      window->Present();
      window->PollEvents(*World::Current(), Input::Raw());
    });
  }
  race.Report(state);
  state.counters["width"] = window->DrawableWidth();
  state.counters["height"] = window->DrawableHeight();
}
BENCHMARK(BM_CourseDrawWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
