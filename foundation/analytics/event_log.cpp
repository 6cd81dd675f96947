/*
 * Keeps the events file as a pure list of event lines. Open checks each existing line and, if one
 * is bad, moves the whole file aside before opening the path for appending, so new events never
 * follow damaged text. Append then adds lines without waiting for the disk.
 */
#include "foundation/analytics/event_log.h"

#include <vector>

#include "foundation/analytics/analytics_event.h"
#include "platform/core/log.h"

namespace tulvane::analytics {

bool KelEventLog::Open(const std::string& path) {
  path_ = path;
  std::vector<std::string> lines;
  bool endsWithBreak = true;
  std::string error;
  if (!ReadLines(path, lines, endsWithBreak, error)) {
    plat::Log::Errorf("analytics: events file: {}; events are not recorded in it", error);
    return false;
  }
  std::size_t bad = 0;
  // bad is the line number counted from 1, with 0 for none; a bad third line stops the loop with
  // 3.
  for (std::size_t i = 0; i < lines.size() && !bad; ++i)
    if (!ParseEventLine(lines[i])) bad = i + 1;
  if (!bad && !endsWithBreak) bad = lines.size();  // a torn last line
  if (bad) {
    setAside_ = SetAside(path, error);
    if (setAside_.empty()) {
      plat::Log::Errorf("analytics: events file '{}' is corrupt (line {}) and {}", path, bad, error);
      return false;
    }
    plat::Log::Errorf("analytics: events file '{}' is corrupt (line {}); set aside as '{}'", path,
                      bad, setAside_);
  }
  if (!file_.Open(path, error)) {
    plat::Log::Errorf("analytics: events file: {}; events are not recorded in it", error);
    return false;
  }
  return true;
}

void KelEventLog::Append(const std::string& line) {
  std::string error;
  // A failed write loses that line only; later lines are still tried, without another message.
  if (file_.IsOpen() && !file_.Append(line, false, error) && !writeFailed_) {
    writeFailed_ = true;  // once, not every event
    plat::Log::Errorf("analytics: events file '{}': {}", path_, error);
  }
}

}  // namespace tulvane::analytics
