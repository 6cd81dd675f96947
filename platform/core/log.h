#pragma once
// The engine log. Quiet in normal play: warnings and errors only, unless
// a developer asks for more with --verbose.

#include <spdlog/fmt/fmt.h>

#include <string>
#include <string_view>

namespace plat {

class Log {
 public:
  // verbose: show information and debug messages too.
  static void Init(bool verbose);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Debug(std::string_view message);

  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

  // Counts of messages written while the current world was current (0 with
  // no world), for tests that check a run stayed quiet.
  static int ErrorCount();
  static int WarningCount();
};

}  // namespace plat
