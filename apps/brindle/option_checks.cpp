/*
 * Judges option values and output paths before a run starts, answering with an empty string for
 * good and a message for bad. The three text checks are hooked to their options in AddOptions and
 * run while the command line is parsed. CheckOutputPaths is called by main after parsing and after
 * the --check and --soak modes have branched off. It only asks the file system, so a later write
 * can still fail, and main tests each write again.
 */
#include "option_checks.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace brindle_app {
namespace fs = std::filesystem;

std::string CheckSeconds(const std::string& v) {
  char* end = nullptr;
  double s = std::strtod(v.c_str(), &end);
  // Empty text needs its own test because strtod then stops on the terminator, just as it does
  // after a good number. A leftover character, as in "1.5x", makes *end non-zero. isfinite catches
  // "nan", which would pass both range comparisons.
  if (v.empty() || *end || !std::isfinite(s) || s < 0 || s > kMaxRunSeconds)
    return "'" + v + "' is not a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxRunSeconds)) +
           " (a year)";
  return {};
}

std::string CheckFrames(const std::string& v) {
  long long n = -1;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text must be consumed: "12a" stops at the a, and a leading space or plus sign is
  // refused by from_chars. The upper limit works out at 31,536,000,000 frames.
  if (ec != std::errc() || end != v.data() + v.size() || n < 0 || n > kMaxRunFrames)
    return "'" + v + "' is not a frame count from 0 to " + std::to_string(kMaxRunFrames);
  return {};
}

std::string CheckSeed(const std::string& v) {
  // Being unsigned makes from_chars refuse "-1" instead of wrapping it; a number above 64 bits
  // sets ec.
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size())
    return "'" + v + "' is not a seed from 0 to " + std::to_string(UINT64_MAX);
  return {};
}

std::string CheckOutputPath(const std::string& option, const std::string& path) {
  auto fault = [&](const std::string& why) { return option + ": cannot write '" + path + "': " + why; };
  if (path.empty()) return fault("no file named");
  std::error_code ec;
  // The error_code overload does not throw; a missing file simply falls through to the folder
  // tests.
  fs::file_status st = fs::status(path, ec);
  if (fs::is_directory(st)) return fault("it is a folder");
  if (fs::exists(st)) return access(path.c_str(), W_OK) == 0 ? "" : fault("not writable");
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "out.png" has no parent part, so the current folder is tested.
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return fault("no folder '" + folder.string() + "'");
  // Creating a file in a folder takes both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return fault("the folder is not writable");
  return {};
}

std::string CheckOutputPaths(const Options& o) {
  const std::pair<const char*, const std::string*> outputs[] = {{"--dump-state", &o.dumpState},
                                                                {"--record", &o.recordFile},
                                                                {"--screenshot", &o.screenshot},
                                                                {"--audio-out", &o.audioOut},
                                                                {"--voice-log", &o.voiceLog}};
  // Empty means the option was not given. The table's order decides which fault is reported when
  // several paths are bad.
  for (auto& [option, path] : outputs)
    if (!path->empty())
      if (std::string why = CheckOutputPath(option, *path); !why.empty()) return why;
  return {};
}

}  // namespace brindle_app
