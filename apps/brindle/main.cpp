// brindle: the game. Runs in a window where one can be opened, otherwise
// (or with --headless) on a simulated clock as fast as the machine allows.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "demo.h"
#include "options.h"
#include "platform/app/summary.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"

namespace {
constexpr double kDefaultHeadlessSeconds = 10.0;
}

int main(int argc, char** argv) {
  CLI::App app{"Brindle: push a plow, wind the curl, bridge the gaps, win the race."};
  brindle_app::Options opt;
  brindle_app::AddOptions(app, opt);
  CLI11_PARSE(app, argc, argv);

  plat::Log::Init(opt.verbose);
  plat::Random::InitState(opt.seed);
  plat::Prefs::Open(opt.prefsPath.empty() ? plat::Prefs::DefaultPath() : opt.prefsPath);

  bool headless = opt.headless;
  if (!headless) {
    std::fprintf(stderr, "brindle: no window backend in this build; running headless\n");
    headless = true;
  }
  if (headless && opt.frames < 0 && opt.seconds < 0) opt.seconds = kDefaultHeadlessSeconds;

  plat::World world;
  brindle_app::BuildDemo(world);
  std::string sceneName = "Demo";

  const double dt = 1.0 / opt.fps;
  long frames = 0;
  auto wallStart = std::chrono::steady_clock::now();
  while (!world.QuitRequested()) {
    if (opt.frames >= 0 && frames >= opt.frames) break;
    // Compare in frames so a float clock never adds or drops a last frame.
    if (opt.seconds >= 0 && frames >= static_cast<long>(opt.seconds * opt.fps + 0.5)) break;
    world.Tick(dt);
    ++frames;
  }
  double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  world.Quit();
  plat::Prefs::Close();

  if (opt.summary) {
    const plat::Clock& c = world.GetClock();
    plat::Summary::AddField("scene", [&] { return plat::Json(sceneName); });
    plat::Summary::AddField("frames", [&] { return plat::Json(frames); });
    plat::Summary::AddField("gameSeconds", [&] { return plat::Json(c.time); });
    plat::Summary::AddField("unscaledSeconds", [&] { return plat::Json(c.unscaledTime); });
    plat::Summary::AddField("wallMs", [&] { return plat::Json(wallMs); });
    plat::Summary::AddField("msPerFrame", [&] { return plat::Json(frames ? wallMs / frames : 0.0); });
    std::cout << plat::Summary::Line() << std::endl;
  }
  return 0;
}
