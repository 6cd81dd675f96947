// Restarting a level: the wall time from the retry tap on the end-of-level
// panel to the end of the first frame of the reloaded level. The game runs
// from the boot scene as it does when played: Level0 (the test course's
// layout) is started with a tap, raced for two seconds, lost, and retried.
// The time covers the frame whose input lifts the finger off the retry
// button (the click asks for the load, which runs at the end of that frame:
// the old level is unloaded, the new one parsed, built and set up) and the
// reloaded level's first frame. Goal: under 0.5 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "foundation/analytics/analytics_settings.h"
#include "framework/level/pav_level_manager.h"
#include "game/outcome/ui_management.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace {
using namespace plat;
using tulvane::brindle::UIManagement;
using tulvane::hypercasual::PavLevelManager;

constexpr double kDt = 1.0 / 60;

void Frame(World& w) {
  Input::BeginFrame(static_cast<float>(kDt));
  w.Tick(kDt);
}

Vec2 CenterOf(Component* c) {
  return c->GetComponent<RectTransform>()->GetScreenRect().Center();
}

void BM_RetryToFirstFrame(benchmark::State& state) {
  Log::Init(false);
  World w;  // the asset database and the preferences are the world's
  RegisterBuiltinMeshes();
  Prefs::UseMemory();
  // Analytics events go nowhere: the benchmark is about the reload.
  auto folder = std::filesystem::temp_directory_path() / "brindle-bench-restart";
  w.Local<tulvane::analytics::KelAnalyticsOptions>().folder = folder.string();
  Screen::SetSize(540, 960);
  SceneManager::LoadScene("Boot");
  Frame(w);  // the level manager starts; Level0 loads at the end of the frame
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    auto* ui = w.FindObjectOfType<UIManagement>();
    Vec2 start = CenterOf(ui->startUI.Get()->GetComponent<Button>());
    Input::Raw().PointerDown(start);
    Frame(w);
    Input::Raw().PointerUp(start);
    Frame(w);
    for (int i = 0; i < 120; ++i) Frame(w);
    PavLevelManager* levels = PavLevelManager::Instance();
    levels->Fail();
    // The panel fades in before its buttons take taps, as a player sees it.
    for (int i = 0; i < 90; ++i) Frame(w);
    Vec2 retry = CenterOf(levels->restartButton.Get());
    Input::Raw().PointerDown(retry);
    Frame(w);
    Input::Raw().PointerUp(retry);
    Scene* before = w.ActiveScene();
    state.ResumeTiming();

    auto t0 = std::chrono::steady_clock::now();
    Frame(w);  // the click; the reload at the end of this frame
    Frame(w);  // the reloaded level's first frame
    auto t1 = std::chrono::steady_clock::now();

    state.PauseTiming();
    if (w.ActiveScene() == before || w.ActiveScene()->Name() != "Level0") {
      std::fprintf(stderr, "active scene %s, retry at %.0f %.0f\n",
                   w.ActiveScene() ? w.ActiveScene()->Name().c_str() : "none", retry.x, retry.y);
      state.ResumeTiming();
      state.SkipWithError("no reload");
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["medianMs"] = ms[ms.size() / 2];
    state.counters["worstMs"] = ms.back();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RetryToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
