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

// The largest content file read. The longest level is under 100 KB; a
// 4 MiB JSON document parses in well under a second and its tree stays in
// the tens of MB, while a file beyond it is a mistake, not a level.
inline constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{4} << 20;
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
