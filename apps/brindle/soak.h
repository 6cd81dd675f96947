#pragma once
// The soak: every level played many times headless by the autopilot, each
// run in a fresh world with its own seed, an in-memory preference store and
// a throw-away analytics folder. It prints per level the wins, losses,
// falls, runs stuck until the time limit, the shortest, mean and longest time from
// the start tap to the user's racer finishing or falling, and the callback
// errors, as a table and as one JSON line.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace brindle_app {

struct SoakOptions {
  int runs = 1;                 // per level
  int firstLevel = 0;           // level numbers (LevelN in the build list)
  int lastLevel = -1;           // -1: the last shipped level
  std::uint64_t seed = 1;       // run r plays with seed + r
  double limitSeconds = 150.0;  // a run still racing then is stuck
  int fps = 60;
};

// "A-B" or "A" into the first and last level; false when it is neither.
bool ParseLevelRange(const std::string& text, int& first, int& last);

// Plays the soak; 0 when every run ended without a crash or a callback error
// and every level had a run that finished, else 1 (2: bad options).
int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace brindle_app
