/*
 * Plays a range of levels repeatedly without a display and turns the results into a report and an
 * exit code. RunSoak finds the levels and calls PlayOnce for each level and run; PlayOnce builds a
 * world, lets the autopilot drive it frame by frame and returns one result. Add folds that result
 * into the level's totals, which PrintTable and ToJson write out once all levels are done. Runs
 * share no world, so a result depends on the build index, the seed and the options handed in.
 */
#include "soak.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "autopilot.h"
#include "foundation/analytics/analytics_settings.h"
#include "framework/level/pav_boot.h"
#include "game/outcome/ui_management.h"
#include "game/racer/layers.h"
#include "game/racer/success_fail.h"
#include "game/sound/game_sounds.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/prefs/prefs.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"

namespace brindle_app {
namespace {
namespace fs = std::filesystem;
using tulvane::brindle::GameState;

enum class Outcome { Win, Loss, Fall, Stuck, Crash };

struct RunResult {
  // Stuck is the starting value because nothing sets it later: it remains when the frame limit
  // passes or the world asks to quit before the race has a result.
  Outcome outcome = Outcome::Stuck;
  double seconds = 0;  // start tap to the end of the race
  int errors = 0;
  std::string crash;
};

struct LevelStats {
  std::string name;
  int runs = 0, wins = 0, losses = 0, falls = 0, stuck = 0, crashes = 0, errors = 0;
  double totalSeconds = 0, longestSeconds = 0, shortestSeconds = 0;
  // Stuck and crashed runs have no race time, so they are left out here and do not dilute the
  // mean.
  int Finished() const { return wins + losses + falls; }
  double MeanSeconds() const { return Finished() ? totalSeconds / Finished() : 0; }
};

// A folder of its own for one run's analytics files, removed with it.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the X characters in place, so it needs a writable string. On failure
    // path_ stays empty, which PlayOnce checks for.
    std::string pattern = (fs::temp_directory_path() / "brindle-soak-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

RunResult PlayOnce(int buildIndex, std::uint64_t seed, const SoakOptions& o) {
  RunResult r;
  // Declared before the world so that it is destroyed after it: the folder is still there while
  // the world shuts down.
  TempFolder analyticsFolder;
  if (analyticsFolder.Path().empty()) {
    r.outcome = Outcome::Crash;
    r.crash = "no temporary folder for the analytics files";
    return r;
  }
  plat::World world;
  try {
    // The world's own random state and preference store (in memory).
    plat::Random::InitState(seed);
    plat::Prefs::UseMemory();
    plat::RegisterBuiltinMeshes();
    tulvane::brindle::InstallGameSounds(world);
    tulvane::brindle::ForceMute(world);
    // The folder has to be set before the start scene is loaded below, so that nothing in the
    // scene can see the option without it.
    world.Local<tulvane::analytics::KelAnalyticsOptions>().folder = analyticsFolder.Path();
    tulvane::hypercasual::PavLoadStartScene(buildIndex);
    plat::InputSession input;
    Autopilot autopilot(seed);
    const double dt = 1.0 / o.fps;
    // Time is counted in simulated frames, not on the wall clock; the 0.5 rounds to the nearest
    // frame. 150 s at 60 fps gives 9000 frames.
    const long limit = static_cast<long>(o.limitSeconds * o.fps + 0.5);
    plat::Ref<tulvane::brindle::UIManagement> ui;
    plat::Ref<tulvane::brindle::SuccessFail> racer;
    long startFrame = -1;
    for (long frame = 1; frame <= limit && !world.QuitRequested(); ++frame) {
      // The autopilot writes to the raw input first, so that its touches are there when BeginFrame
      // and the tick follow.
      autopilot.Feed(world, plat::Input::Raw());
      world.Tick(input.BeginFrame(static_cast<float>(dt)));
      // Until the race starts, only the UI is watched. Frames spent waiting still use up the limit
      // but are not part of the run's seconds.
      if (startFrame < 0) {
        if (!ui) ui = world.FindObjectOfType<tulvane::brindle::UIManagement>();
        if (ui && ui->IsStarted()) startFrame = frame;
        continue;
      }
      if (!racer)
        if (plat::Object* p = world.FindWithTag(tulvane::brindle::Tags::Player))
          racer = p->GetComponent<tulvane::brindle::SuccessFail>();
      if (!racer) continue;
      GameState s = racer->State();
      if (s != GameState::Success && s != GameState::Lost && s != GameState::Fail) continue;
      r.outcome = s == GameState::Success ? Outcome::Win
                  : s == GameState::Lost  ? Outcome::Loss
                                          : Outcome::Fall;
      // A start at frame 120 and an end at frame 1920 give 1800 frames, or 30 s at 60 fps.
      r.seconds = (frame - startFrame) * dt;
      break;
    }
    // Quitting inside the try means that an exception during shutdown turns even a won run into a
    // crash.
    world.Quit();
  } catch (const std::exception& e) {
    r.outcome = Outcome::Crash;
    r.crash = e.what();
  }
  // Read after Quit, so errors counted during shutdown are included, and after a caught exception
  // too.
  r.errors = world.ErrorCount();
  return r;
}

void Add(LevelStats& l, const RunResult& r) {
  ++l.runs;
  l.errors += r.errors;
  switch (r.outcome) {
    case Outcome::Win:
      ++l.wins;
      break;
    case Outcome::Loss:
      ++l.losses;
      break;
    case Outcome::Fall:
      ++l.falls;
      break;
    case Outcome::Stuck:
      ++l.stuck;
      // Returns early, as the crash case does, to keep a run without a finish out of the times
      // below.
      return;
    case Outcome::Crash:
      ++l.crashes;
      return;
  }
  // The count was raised above, so 1 means this is the first finished run. It must be assigned,
  // since the minimum with the initial 0 would stay 0.
  l.shortestSeconds = l.Finished() == 1 ? r.seconds : std::min(l.shortestSeconds, r.seconds);
  l.totalSeconds += r.seconds;
  l.longestSeconds = std::max(l.longestSeconds, r.seconds);
}

void PrintTable(const std::vector<LevelStats>& levels, std::ostream& out) {
  char line[160];
  std::snprintf(line, sizeof line, "%-8s %5s %5s %6s %5s %5s %7s %7s %9s %6s\n", "level", "runs",
                "wins", "losses", "falls", "stuck", "crashes", "mean_s", "longest_s", "errors");
  out << line;
  for (const LevelStats& l : levels) {
    std::snprintf(line, sizeof line, "%-8s %5d %5d %6d %5d %5d %7d %7.2f %9.2f %6d\n",
                  l.name.c_str(), l.runs, l.wins, l.losses, l.falls, l.stuck, l.crashes,
                  l.MeanSeconds(), l.longestSeconds, l.errors);
    out << line;
  }
}

plat::Json ToJson(const std::vector<LevelStats>& levels, const SoakOptions& o) {
  plat::Json rows = plat::Json::array();
  for (const LevelStats& l : levels)
    rows.push_back({{"level", l.name},
                    {"runs", l.runs},
                    {"wins", l.wins},
                    {"losses", l.losses},
                    {"falls", l.falls},
                    {"stuck", l.stuck},
                    {"crashes", l.crashes},
                    {"meanSeconds", l.MeanSeconds()},
                    {"shortestSeconds", l.shortestSeconds},
                    {"longestSeconds", l.longestSeconds},
                    {"errors", l.errors}});
  return {{"soak", {{"runsPerLevel", o.runs}, {"seed", o.seed}, {"levels", rows}}}};
}
}  // namespace

bool ParseLevelRange(const std::string& text, int& first, int& last) {
  auto number = [](const std::string& s, int& v) {
    // Six digits at most keep std::stoi from overflowing, and the digit check rules out signs and
    // spaces.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
      return false;
    v = std::stoi(s);
    return true;
  };
  std::size_t dash = text.find('-');
  if (dash == std::string::npos) return number(text, first) && number(text, last);
  // "2-5" gives 2 and 5; "-3" fails on its empty first part and "1-2-3" on the second dash. "5-2"
  // is refused too, but by then both outputs have been written, so callers must not use them after
  // false.
  return number(text.substr(0, dash), first) && number(text.substr(dash + 1), last) &&
         first <= last;
}

int RunSoak(const SoakOptions& o, std::ostream& out, std::ostream& err) {
  // The shipped levels: Level0, Level1, ... as long as the build list has them.
  std::vector<int> indices;
  {
    // The scope ends this world before PlayOnce creates its own.
    plat::World lookup;  // the build list is read through a world
    for (int n = 0;; ++n) {
      int index = plat::SceneManager::BuildIndexByName("Level" + std::to_string(n));
      // The first missing number ends the list, so levels after a gap are not found, and position
      // n in indices is always level n.
      if (index < 0) break;
      indices.push_back(index);
    }
  }
  int last = o.lastLevel < 0 ? static_cast<int>(indices.size()) - 1 : o.lastLevel;
  if (indices.empty() || o.firstLevel < 0 || last >= static_cast<int>(indices.size()) ||
      o.firstLevel > last) {
    err << "brindle: --levels: the build list has levels 0 to "
        << static_cast<int>(indices.size()) - 1 << "\n";
    return 2;
  }
  std::vector<LevelStats> levels;
  bool bad = false;
  for (int n = o.firstLevel; n <= last; ++n) {
    // The reference holds for the whole pass, because the vector grows again only at the next
    // level.
    LevelStats& l = levels.emplace_back();
    l.name = "Level" + std::to_string(n);
    for (int run = 0; run < o.runs; ++run) {
      // Each level gets the same series of seeds: with seed 1 and three runs, 1, 2 and 3. A run
      // named in an error line can be repeated by passing its seed.
      std::uint64_t seed = o.seed + static_cast<std::uint64_t>(run);
      RunResult r = PlayOnce(indices[n], seed, o);
      Add(l, r);
      if (r.outcome == Outcome::Crash)
        err << "brindle: soak " << l.name << " seed " << seed << ": " << r.crash << "\n";
      if (r.errors)
        err << "brindle: soak " << l.name << " seed " << seed << ": " << r.errors
            << " callback errors\n";
      if (r.outcome == Outcome::Stuck)
        err << "brindle: soak " << l.name << " seed " << seed << ": still racing after "
            << o.limitSeconds << " s\n";
    }
    if (l.Finished() == 0) err << "brindle: soak " << l.name << ": no run finished\n";
    // A stuck run alone does not fail the soak as long as another run of the level finished.
    bad = bad || l.crashes || l.errors || l.Finished() == 0;
  }
  PrintTable(levels, out);
  out << ToJson(levels, o).dump() << std::endl;
  return bad ? 1 : 0;
}

}  // namespace brindle_app
