#pragma once
// What every fuzz target shares: a quiet, deterministic process set-up and
// the way a broken invariant is reported (an abort, so that libFuzzer keeps
// the input as a crash).

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace brindle_fuzz {

// Local time is UTC and anything the game would save goes to a scratch
// folder, so that a run neither depends on nor touches the machine's state.
inline void InitProcess() {
  setenv("TZ", "UTC", 1);
  tzset();
  std::filesystem::path scratch = std::filesystem::temp_directory_path() / "brindle-fuzz";
  std::filesystem::create_directories(scratch);
  setenv("XDG_DATA_HOME", scratch.c_str(), 1);
}

// Also through the sanitizers' report, which still reaches the log when
// libFuzzer has closed the target's stderr (-close_fd_mask=2).
[[noreturn]] inline void Broken(std::string_view what) {
  const std::string message = "invariant broken: " + std::string(what);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  __sanitizer_report_error_summary(message.c_str());
  std::abort();
}

inline void Check(bool ok, std::string_view what) {
  if (!ok) Broken(what);
}

inline std::string_view Text(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace brindle_fuzz
