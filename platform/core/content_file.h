#pragma once
// Reading the files content comes from (scenes, templates, settings, input
// scripts) without trusting them: only regular files within a size budget
// are read, and JSON nesting is bounded before the parser sees it, so no
// file can hang the reader, exhaust memory or overflow the stack.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/fields.h"

namespace plat {

// The largest content file read. Authored files are under 100 KB; the
// largest the game writes itself, a state dump of the longest course after
// 90 s, is 48 MB, and a dump loads again as a scene. 64 MiB parse in about
// a second and a third of a GB; a file beyond it is no level.
inline constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{64} << 20;
// The deepest JSON nesting read. Content needs a few dozen levels (two per
// level of objects); the recursive walks over JSON values (copy, dump,
// comparison, the loader's) stay far from the stack's end at this depth.
inline constexpr int kMaxJsonDepth = 512;

// "NAME: not a regular file (a FIFO)" when `path` is a folder, a FIFO, a
// device or a socket, else empty (a missing file too); asks the file system
// only, opening nothing. For files read by loaders of their own (sounds).
std::string NotRegularFileProblem(const std::string& path, const std::string& name);

// The whole text of a content file, or nullopt when it does not exist or
// cannot be opened. Throws Error, before reading, for a file that is not a
// regular file or is beyond kMaxContentFileBytes. `name` names the file in
// messages.
std::optional<std::string> ReadContentFile(const std::string& path, const std::string& name);

// Parses content JSON. Throws Error naming `name` and the line: nesting
// beyond kMaxJsonDepth, a number beyond the range of a double, malformed
// text (with the column).
Json ParseContentJson(const std::string& text, const std::string& name);

}  // namespace plat
