// Peak memory of a headless race: the game binary beside this one plays a
// level with the autopilot for 90 s of game time, with no window, sound
// device, stored preferences or analytics upload; the figure is the child's
// peak resident set (ru_maxrss from wait4, the kernel's VmHWM of the
// process: heap, code and the libraries' touched pages). The test course,
// the course three times as long and the longest level. Goal: 50 MB.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_levels.h"

extern char** environ;

namespace {

std::filesystem::path GameBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "brindle";
}

// Peak resident set of one race in MB, or a negative value when the race
// could not run or failed.
double RacePeakMb(const std::string& scene, const std::filesystem::path& folder) {
  const std::string game = GameBinary().string();
  const std::string prefs = (folder / "prefs.db").string();
  const std::string analytics = (folder / "analytics").string();
  std::vector<std::string> args = {game, "--headless", "--scene", scene, "--autopilot", "--seconds",
                                   "90", "--mute",     "--prefs", prefs, "--analytics", analytics};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

void BM_RacePeakMemory(benchmark::State& state, const std::string& scene) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brindle-bench-memory-" + std::to_string(getpid()));
  std::vector<double> mb;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto start = std::chrono::steady_clock::now();
    const double peak = RacePeakMb(scene, folder);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (peak < 0) {
      state.SkipWithError(("the race on " + scene + " did not run to its end").c_str());
      break;
    }
    mb.push_back(peak);
  }
  std::filesystem::remove_all(folder);
  std::sort(mb.begin(), mb.end());
  if (!mb.empty()) {
    state.counters["median_mb"] = mb[mb.size() / 2];
    state.counters["worst_mb"] = mb.back();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // (benchmark name, --scene value)
  std::vector<std::pair<std::string, std::string>> races = {
      {"TestCourse", "TestCourse"}, {"LongCourse3x", "scenes/bench_long_course.json"}};
  if (const std::string longest = bench::LongestLevel(); !longest.empty())
    races.emplace_back(longest, longest);
  for (const auto& [name, scene] : races) {
    benchmark::RegisterBenchmark(("BM_RacePeakMemory/" + name).c_str(), BM_RacePeakMemory, scene)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
