#pragma once
// Checks of the command line made before the game runs: values the loop
// cannot honour and output files that could not be written at exit.

#include <string>

#include "options.h"

namespace brindle_app {

// The longest run accepted: a year of game time, so that a frame count
// at the highest rate still fits in 64 bits (a long long: long has 32 in the browser).
inline constexpr double kMaxRunSeconds = 365.0 * 24 * 3600;
inline constexpr long long kMaxRunFrames = static_cast<long long>(kMaxRunSeconds) * 1000;  // at the top rate

// Checks of one option's text, for the command line: empty when it is
// fine, else why not. Values beyond a year would overflow the frame count.
std::string CheckSeconds(const std::string& value);
std::string CheckFrames(const std::string& value);
std::string CheckSeed(const std::string& value);

// Why `path` cannot be written by --`option`, as "--option: why"; empty
// when it can. Nothing is created: a refused run leaves no file behind.
std::string CheckOutputPath(const std::string& option, const std::string& path);

// Every output path of the options, the first fault or empty.
std::string CheckOutputPaths(const Options& options);

}  // namespace brindle_app
