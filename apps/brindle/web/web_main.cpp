// brindle in the browser: the game on a page's canvas (WebGL2), played by
// touch. The page passes the query of its address as the command line
// (?scene=CurlDemo&stats becomes --scene CurlDemo --stats); the options
// that only make sense on a desktop (headless runs, screenshots, state
// dumps) are refused.
//
// The frame loop runs from the browser's animation frames through
// emscripten_set_main_loop: main sets the game up and returns, and the
// browser calls one frame at a time (docs/architecture.md says why not
// asyncify).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "web_status.h"
#include "../autopilot.h"
#include "../options.h"
#include "../start_scene.h"
#include "foundation/analytics/analytics_settings.h"
#include "game/sound/game_sounds.h"
#include "platform/app/summary.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/stats_overlay.h"
#include "platform/gfx/ui_overlay.h"
#include "platform/gfx/web_canvas.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/input/web_input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/primitives.h"
#include "platform/scene/loader.h"
#include "platform/screen/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;

// Everything a running page owns, made in main and kept by the main loop.
struct WebGame {
  brindle_app::Options opt;
  std::unique_ptr<plat::WebCanvas> canvas;
  std::unique_ptr<plat::Renderer> renderer;
  plat::World world;
  std::unique_ptr<plat::WebInput> pointer;
  std::unique_ptr<plat::UiOverlay> uiOverlay;
  std::unique_ptr<plat::StatsOverlay> statsOverlay;
  plat::InputSession input;
  brindle_app::Autopilot autopilot;
  long frames = 0;
  double frameMs = 0;  // the last frame's update and drawing, on the CPU
  std::string status;  // the last answer of brindle_status
  Clock::time_point last;
};

// The answer of window.brindleStatus() (web_status.h), computed when asked
// rather than every frame.
const char* StatusOf(WebGame& g) {
  brindle_app::WebFrameFacts f{g.frames,
                               g.frameMs,
                               g.renderer->Stats().cpuMs,
                               static_cast<int>(g.renderer->Stats().drawCalls),
                               g.canvas->DrawableWidth(),
                               g.canvas->DrawableHeight(),
                               g.pointer->TouchEvents(),
                               g.pointer->MouseEvents()};
  g.status = brindle_app::WebStatusJson(g.world, f, g.autopilot.WaitingButton(g.world));
  return g.status.c_str();
}

void Frame(void* arg) {
  WebGame& g = *static_cast<WebGame*>(arg);
  auto start = Clock::now();
  // A long stall (a hidden tab) counts as a short frame, as in a window.
  double frameTime =
      g.frames ? std::min(0.25, std::chrono::duration<double>(start - g.last).count()) : 1.0 / 60;
  g.last = start;
  g.canvas->UpdateSize();
  int w = g.canvas->DrawableWidth(), h = g.canvas->DrawableHeight();
  g.pointer->Drain(plat::Input::Raw(), w, h);
  if (g.opt.autopilot) g.autopilot.Feed(g.world, plat::Input::Raw());
  g.world.Tick(g.input.BeginFrame(frameTime));
  ++g.frames;
  g.canvas->Bind();
  g.renderer->Render(g.world, w, h);
  g.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  EM_ASM(
      {
        if (Module.frameCpuMs) Module.frameCpuMs.push($0);
      },
      g.frameMs);
}

void Fail(const std::string& why) {
  std::fprintf(stderr, "brindle: %s\n", why.c_str());
  EM_ASM(
      {
        if (Module.onGameError) Module.onGameError(UTF8ToString($0));
      },
      why.c_str());
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* brindle_status(void* game) {
  return StatusOf(*static_cast<WebGame*>(game));
}

int main(int argc, char** argv) {
  auto game = std::make_unique<WebGame>();
  brindle_app::Options& opt = game->opt;
  CLI::App app{"Brindle in the browser."};
  brindle_app::AddOptions(app, opt);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    Fail(e.what());
    return 2;
  }
  if (opt.headless || !opt.screenshot.empty() || !opt.dumpState.empty() || !opt.check.empty()) {
    Fail("headless runs, screenshots, state dumps and checks are desktop options");
    return 2;
  }

  plat::Log::Init(opt.verbose);
  plat::Random::InitState(opt.seed);
  plat::RegisterBuiltinMeshes();
  plat::Prefs::Open(opt.prefsPath.empty() ? plat::Prefs::DefaultPath() : opt.prefsPath);

  std::string why;
  game->canvas = plat::WebCanvas::Open({}, &why);
  if (!game->canvas) {
    Fail(why);
    return 2;
  }
  // Sound before the first scene, as on the desktop: Web Audio, started by the first touch.
  plat::AudioSystem& audio = plat::Audio::Of(game->world);
  audio.AddSink(plat::AudioDevice::Open(audio.GetMixer().SampleRate()));
  tulvane::brindle::InstallGameSounds(game->world);
  if (opt.mute) tulvane::brindle::ForceMute(game->world);
  // Analytics posts through the browser's fetch when given an endpoint.
  auto& analytics = game->world.Local<tulvane::analytics::KelAnalyticsOptions>();
  analytics.folder = opt.analyticsFolder;
  analytics.endpoint = opt.analyticsEndpoint;
  try {
    game->renderer = plat::CreateGlRenderer(plat::AssetDatabase::Resolve("shaders"), /*gles=*/true);
    brindle_app::LoadStartScene(opt.scene);
    plat::Ui().SetDrawing(true);
    game->uiOverlay =
        std::make_unique<plat::UiOverlay>(*game->renderer, *plat::Ui().Drawer(), /*gles=*/true);
    game->statsOverlay = std::make_unique<plat::StatsOverlay>(
        plat::AssetDatabase::Resolve("shaders"), /*gles=*/true);
    if (!opt.inputFile.empty()) game->input.Play(opt.inputFile);
    game->autopilot = brindle_app::Autopilot(opt.seed);
  } catch (const plat::ContentError& e) {
    for (auto& m : e.Errors()) Fail(m);
    return 2;
  } catch (const std::exception& e) {
    Fail(e.what());
    return 2;
  }
  game->pointer = std::make_unique<plat::WebInput>();
  game->pointer->Listen(game->canvas->Selector());
  WebGame* g = game.get();
  game->renderer->AddOverlay([g](int w, int h) {
    if (g->opt.stats) g->statsOverlay->Draw(*g->renderer, g->frameMs, w, h);
  });
  game->last = Clock::now();
  EM_ASM(
      {
        window.brindleStatus = function() {
          return UTF8ToString(Module._brindle_status($0));
        };
      },
      g);
  // The page lives as long as the game: the loop keeps it, main returns
  // and the browser calls Frame once per animation frame.
  emscripten_set_main_loop_arg(Frame, game.release(), 0, EM_FALSE);
  return 0;
}
