// brindle: the game. Runs in a window where one can be opened, otherwise
// (or with --headless) on a simulated clock as fast as the machine allows.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <nlohmann/json.hpp>

#include "autopilot.h"
#include "game/sound/game_sounds.h"
#include "foundation/analytics/analytics_settings.h"
#include "foundation/logviewer/kel_log_viewer.h"
#include "framework/level/pav_boot.h"
#include "option_checks.h"
#include "options.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "start_scene.h"
#include "platform/app/summary.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gizmo_overlay.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/prefs/prefs.h"
#include "platform/render/gizmos.h"
#include "platform/render/primitives.h"
#include "platform/scene/dump.h"
#include "platform/scene/loader.h"
#include "platform/scene/state_hash.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"
#include "platform/ui/ui.h"
#include "soak.h"

namespace {
constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr double kFallbackSeconds = 60.0;  // long enough for the autopilot to finish the course
constexpr int kHeadlessWidth = 540, kHeadlessHeight = 960;  // the window's default, portrait

int RunCheck(const std::vector<std::string>& files) {
  plat::World world;  // holds the assets the files name
  plat::RegisterBuiltinMeshes();
  int bad = 0;
  for (const std::string& f : files) {
    auto errors = plat::CheckFile(f);
    for (auto& e : errors) std::cout << e << "\n";
    if (errors.empty()) std::cout << f << ": ok\n";
    bad += errors.empty() ? 0 : 1;
  }
  return bad ? 2 : 0;
}

// One line of --dump-every: {"frame": n, "stateHash": "...", "state": dump}.
void WriteDumpLine(std::ofstream& out, const plat::World& world, long frame, bool hashOnly) {
  out << "{\"frame\":" << frame << ",\"stateHash\":\"" << plat::HashHex(plat::StateHash(world)) << "\"";
  if (!hashOnly) {
    std::string state = plat::DumpState(world, -1);
    state.pop_back();  // the newline
    out << ",\"state\":" << state;
  }
  out << "}\n";
}

// One entry per voice the mixer started, in start order.
bool WriteVoiceLog(const plat::Mixer& mixer, const std::string& path) {
  plat::Json voices = plat::Json::array();
  for (const plat::VoiceLogEntry& v : mixer.VoiceLog())
    voices.push_back({{"time", v.time}, {"clip", v.clip}, {"pitch", v.pitch}, {"volume", v.volume}, {"voice", v.voice},
                      {"end", v.end}});
  plat::Json out = {{"voices", voices},
                    {"stolen", mixer.StolenCount()},
                    {"dropped", mixer.DroppedCount()},
                    {"peakVoices", mixer.PeakVoices()}};
  std::ofstream f(path);
  f << out.dump(1) << "\n";
  f.flush();  // a full disk shows only when the buffer goes out
  return static_cast<bool>(f);
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Brindle: push a plow, wind the curl, bridge the gaps, win the race."};
  brindle_app::Options opt;
  brindle_app::AddOptions(app, opt);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help prints and succeeds; a bad command line is a usage error like the others.
    int rc = app.exit(e);
    return rc == 0 ? 0 : 2;
  }

  plat::Log::Init(opt.verbose);
  if (!opt.check.empty()) return RunCheck(opt.check);
  if (opt.soak > 0) {
    brindle_app::SoakOptions soak;
    soak.runs = opt.soak;
    soak.seed = opt.seed;
    soak.fps = opt.fps;
    if (opt.seconds > 0) soak.limitSeconds = opt.seconds;
    if (!opt.soakLevels.empty() &&
        !brindle_app::ParseLevelRange(opt.soakLevels, soak.firstLevel, soak.lastLevel)) {
      std::fprintf(stderr, "brindle: --levels: expected A-B or A, got %s\n", opt.soakLevels.c_str());
      return 2;
    }
    return brindle_app::RunSoak(soak, std::cout, std::cerr);
  }
  if (std::string why = brindle_app::CheckOutputPaths(opt); !why.empty()) {
    std::fprintf(stderr, "brindle: %s\n", why.c_str());
    return 2;
  }
  // A replay is read before the run's length is settled: it runs to its end.
  std::optional<plat::InputScript> script;
  if (!opt.inputFile.empty()) {
    try {
      script = plat::InputScript::Load(opt.inputFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brindle: %s\n", e.what());
      return 2;
    }
    if (script->LastFrame() > static_cast<std::uint64_t>(brindle_app::kMaxRunFrames)) {
      std::fprintf(stderr, "brindle: --input: %s: its last frame is beyond a year of frames\n",
                   opt.inputFile.c_str());
      return 2;
    }
    if (opt.frames < 0 && opt.seconds < 0) opt.frames = static_cast<long>(script->LastFrame());
  }
  if (!opt.analyticsEndpoint.empty()) {
    if (std::string why = tulvane::analytics::CheckAnalyticsEndpoint(opt.analyticsEndpoint);
        !why.empty()) {
      std::fprintf(stderr, "brindle: --analytics-endpoint: %s\n", why.c_str());
      return 2;
    }
  }

  bool headless = opt.headless;
  std::unique_ptr<plat::SdlWindow> window;
  if (!headless) {
    std::string why;
    window = plat::SdlWindow::Open({}, &why);
    if (!window) {
      // Nobody can play here: let the autopilot race and report how it went.
      bool hands = !opt.inputFile.empty();
      std::fprintf(stderr, "brindle: no display could be opened (%s); running headless%s\n", why.c_str(),
                   hands ? "" : " with the autopilot");
      headless = true;
      opt.summary = true;
      if (!hands) opt.autopilot = true;
      if (opt.frames < 0 && opt.seconds < 0) opt.seconds = kFallbackSeconds;
    }
  }
  if (headless && !opt.screenshot.empty() && opt.frames < 0 && opt.seconds < 0)
    opt.frames = opt.screenshotFrame;
  if (headless && opt.frames < 0 && opt.seconds < 0) opt.seconds = kDefaultHeadlessSeconds;

  // Headless runs draw only when something is to be seen: a screenshot or the figures.
  std::unique_ptr<plat::EglHeadless> offscreen;
  if (headless && (!opt.screenshot.empty() || opt.stats)) {
    std::string why;
    offscreen = plat::EglHeadless::Create(kHeadlessWidth, kHeadlessHeight, &why);
    if (!offscreen) {
      std::fprintf(stderr, "brindle: no headless OpenGL context: %s\n", why.c_str());
      return 2;
    }
  }
  std::unique_ptr<plat::Renderer> renderer;
  try {
    if (window || offscreen)
      renderer = plat::CreateGlRenderer(plat::AssetDatabase::Resolve("shaders"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brindle: %s\n", e.what());
    return 2;
  }
  if (window) window->SetStatsVisible(opt.stats);

  if ((opt.dumpEvery > 0 || opt.dumpHashOnly) && opt.dumpState.empty()) {
    std::fprintf(stderr, "brindle: --dump-every and --dump-hash-only need --dump-state FILE\n");
    return 2;
  }
  std::ofstream dumpLines;
  if (opt.dumpEvery > 0) {
    dumpLines.open(opt.dumpState, std::ios::binary);
    if (!dumpLines) {
      std::fprintf(stderr, "brindle: cannot write %s\n", opt.dumpState.c_str());
      return 2;
    }
  }

  // The one world of the run: it holds the assets, the input and the rest
  // of the run-time state.
  plat::World world;
  plat::Random::InitState(opt.seed);
  plat::Prefs::Open(opt.prefsPath.empty() ? plat::Prefs::DefaultPath() : opt.prefsPath);
  plat::RegisterBuiltinMeshes();
  if (opt.shuffleComponents) world.SetPhaseShuffle(*opt.shuffleComponents);
  // Sound before the first scene, so the recording starts with the run.
  plat::AudioSystem& audio = plat::Audio::Of(world);
  plat::AudioRecorder* recording = nullptr;
  if (!opt.audioOut.empty()) {
    auto r = std::make_unique<plat::AudioRecorder>(audio.GetMixer().SampleRate());
    recording = r.get();
    audio.AddSink(std::move(r));
  }
  if (window) audio.AddSink(plat::AudioDevice::Open(audio.GetMixer().SampleRate()));
  tulvane::brindle::InstallGameSounds(world);
  if (opt.mute) tulvane::brindle::ForceMute(world);
  auto& analytics = world.Local<tulvane::analytics::KelAnalyticsOptions>();
  analytics.folder = opt.analyticsFolder;
  analytics.endpoint = opt.analyticsEndpoint;
  try {
    brindle_app::LoadStartScene(opt.scene);
  } catch (const plat::ContentError& e) {
    for (auto& m : e.Errors()) std::cerr << m << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "brindle: " << e.what() << "\n";
    return 2;
  }

  // The UI is drawn only where there is a renderer to show it.
  std::unique_ptr<plat::UiOverlay> uiOverlay;
  if (renderer) {
    plat::Ui().SetDrawing(true);
    try {
      uiOverlay = std::make_unique<plat::UiOverlay>(*renderer, *plat::Ui().Drawer());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brindle: %s\n", e.what());
      return 2;
    }
  }
  if (offscreen) plat::Screen::SetSize(kHeadlessWidth, kHeadlessHeight);
  plat::InputSession input;
  if (script) input.Play(std::move(*script));
  if (!opt.recordFile.empty()) input.Record(opt.recordFile);

  brindle_app::Autopilot autopilot(opt.seed);
  const double dt = 1.0 / opt.fps;
  long frames = 0;
  // The unscaled time ticked so far. While every frame is the fixed step the
  // run's length is counted in frames, so a float sum never adds or drops a
  // last frame; a window's wall clock or a replay's frame times count as time.
  double elapsed = 0;
  bool fixedStep = true;
  bool shotWritten = false;
  double frameMs = 0;
  auto statsShown = [&] { return window ? window->StatsVisible() : opt.stats; };
  std::unique_ptr<plat::StatsOverlay> statsOverlay;
  if (renderer) {
    try {
      statsOverlay = std::make_unique<plat::StatsOverlay>(plat::AssetDatabase::Resolve("shaders"));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brindle: %s\n", e.what());
      return 2;
    }
    renderer->AddOverlay([&](int w, int h) {
      if (statsShown()) statsOverlay->Draw(*renderer, frameMs, w, h);
    });
  }
  // Gizmos cost nothing unless asked for: no overlay, nobody asked to draw.
  std::unique_ptr<plat::GizmoOverlay> gizmoOverlay;
  if (renderer && opt.gizmos) {
    plat::Gizmos::SetEnabled(true);
    try {
      gizmoOverlay = std::make_unique<plat::GizmoOverlay>(*renderer, plat::AssetDatabase::Resolve("shaders"));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brindle: %s\n", e.what());
      return 2;
    }
  }
  auto wallStart = std::chrono::steady_clock::now();
  auto last = wallStart;
  while (!world.QuitRequested()) {
    if (opt.frames >= 0 && frames >= opt.frames) break;
    if (opt.seconds >= 0 && (fixedStep ? frames >= static_cast<long>(opt.seconds * opt.fps + 0.5)
                                       : elapsed >= opt.seconds * (1 - 1e-9)))
      break;
    auto frameStart = std::chrono::steady_clock::now();
    double frameTime = dt;
    if (window) {
      window->PollEvents(world, plat::Input::Raw());
      for (int key : window->TakeFunctionKeys())
        if (key == 2) tulvane::KelLogViewer::ToggleIn(world);
      if (world.QuitRequested()) break;
      // Out of focus the game stops: no frames, the mixer and the device hold.
      if (!window->Focused()) {
        audio.SetPaused(true);
        window->WaitForEvent(100);
        last = std::chrono::steady_clock::now();
        continue;
      }
      audio.SetPaused(false);
      // A window runs on the wall clock; a long stall counts as a short frame.
      auto now = std::chrono::steady_clock::now();
      frameTime = frames ? std::min(0.25, std::chrono::duration<double>(now - last).count()) : dt;
      last = now;
    }
    if (opt.autopilot) autopilot.Feed(world, plat::Input::Raw());
    double ticked = input.BeginFrame(frameTime);
    world.Tick(ticked);
    ++frames;
    elapsed += ticked;
    fixedStep = fixedStep && ticked == dt;
    if (opt.dumpEvery > 0 && frames % opt.dumpEvery == 0) WriteDumpLine(dumpLines, world, frames, opt.dumpHashOnly);
    if (!renderer) continue;

    int w, h;
    if (window) {
      window->Bind();
      w = window->DrawableWidth();
      h = window->DrawableHeight();
    } else {
      w = plat::Screen::Width();
      h = plat::Screen::Height();
      offscreen->Resize(w, h);
    }
    renderer->Render(world, w, h);
    if (!opt.screenshot.empty() && !shotWritten && frames == opt.screenshotFrame) {
      if (!renderer->ReadPixels().WritePng(opt.screenshot)) {
        std::fprintf(stderr, "brindle: --screenshot: cannot write '%s'\n", opt.screenshot.c_str());
        return 2;
      }
      shotWritten = true;
    }
    if (window) {
      window->Present();
      if (statsShown() && frames % 30 == 0)
        window->SetTitle("Brindle - " + plat::FormatStats(renderer->Stats(), frameMs));
    }
    frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
            .count();
  }
  if (renderer && opt.stats)
    std::fprintf(stderr, "brindle: %s\n", plat::FormatStats(renderer->Stats(), frameMs).c_str());
  double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  world.Quit();
  // Every output is attempted, so one that fails does not cost the others.
  int failed = 0;
  try {
    input.Finish();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brindle: --record: %s\n", e.what());
    failed = 2;
  }
  plat::Prefs::Close();

  // The state at exit, after the quit callbacks.
  if (!opt.dumpState.empty() && opt.dumpEvery <= 0) {
    std::ofstream out(opt.dumpState, std::ios::binary);
    out << plat::DumpState(world);
    if (!out.flush()) {
      std::fprintf(stderr, "brindle: --dump-state: cannot write '%s'\n", opt.dumpState.c_str());
      failed = 2;
    }
  }
  if (dumpLines.is_open() && !dumpLines.flush()) {
    std::fprintf(stderr, "brindle: --dump-state: cannot write '%s'\n", opt.dumpState.c_str());
    failed = 2;
  }
  if (recording && !recording->WriteWav(opt.audioOut)) {
    std::fprintf(stderr, "brindle: --audio-out: cannot write '%s'\n", opt.audioOut.c_str());
    failed = 2;
  }
  if (!opt.voiceLog.empty() && !WriteVoiceLog(audio.GetMixer(), opt.voiceLog)) {
    std::fprintf(stderr, "brindle: --voice-log: cannot write '%s'\n", opt.voiceLog.c_str());
    failed = 2;
  }
  if (failed) return failed;
  if (!opt.screenshot.empty() && !shotWritten) {
    std::fprintf(stderr, "brindle: the run ended before frame %ld; no screenshot written\n",
                 opt.screenshotFrame);
    return 2;
  }
  if (opt.summary) {
    const plat::Clock& c = world.GetClock();
    plat::Scene* active = world.ActiveScene();
    std::string sceneName = active ? active->Name() : "";
    plat::Summary::AddField("scene", [&] { return plat::Json(sceneName); }, 0);
    plat::Summary::AddField("frames", [&] { return plat::Json(frames); }, 0);
    plat::Summary::AddField("gameSeconds", [&] { return plat::Json(c.time); }, 0);
    plat::Summary::AddField("unscaledSeconds", [&] { return plat::Json(c.unscaledTime); }, 0);
    plat::Summary::AddField("wallMs", [&] { return plat::Json(wallMs); }, 0);
    plat::Summary::AddField("msPerFrame", [&] { return plat::Json(frames ? wallMs / frames : 0.0); }, 0);
    plat::Summary::AddField("callbackErrors", [&] { return plat::Json(world.ErrorCount()); }, 0);
    plat::Summary::AddField("stateHash", [&] { return plat::Json(plat::HashHex(plat::StateHash(world))); }, 0);
    std::cout << plat::Summary::Line() << std::endl;
  }
  return 0;
}
