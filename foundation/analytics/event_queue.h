#pragma once
// Events not yet delivered, kept in order in memory and in a queue file
// that survives a kill. The file is a log of lines appended: each event as
// it is pushed, and {"remove":[ids]} when events are delivered or dropped.
// Every line is written before the call returns and synced to the disk just
// after, off the calling thread. Opening reads the log back and rewrites it
// to exactly what is queued, as does a log grown long. At most `capacity` events
// are kept; past it the oldest are dropped and counted. Without a path the queue lives in memory
// only.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "foundation/analytics/analytics_event.h"
#include "foundation/analytics/data_file.h"

namespace tulvane::analytics {

class KelEventQueue {
 public:
  // Loads what an earlier run left. A file with lines that are not events
  // is set aside (reported); its good lines are kept.
  void Open(const std::string& path, std::size_t capacity);
  void Push(KelAnalyticsEvent event);
  // The oldest `count` events.
  std::vector<KelAnalyticsEvent> Front(std::size_t count) const;
  // Removes the events with these ids (those still queued).
  void Remove(const std::vector<std::string>& ids);

  std::size_t Size() const { return events_.size(); }
  bool Empty() const { return events_.empty(); }
  // Events dropped because the queue was full, in this run.
  std::size_t DroppedCount() const { return dropped_; }
  const std::string& SetAsidePath() const { return setAside_; }
  // Returns once what was pushed is on the disk.
  void WaitForDisk() { sync_.Wait(); }

 private:
  void AppendLine(const std::string& line);
  void Compact();
  void Rewrite();

  std::string path_;
  std::size_t capacity_ = 1000;
  std::deque<KelAnalyticsEvent> events_;
  AppendFile file_;
  std::size_t fileLines_ = 0;
  std::size_t dropped_ = 0;
  std::string setAside_;
  bool writeFailed_ = false;
  BackgroundSync sync_;  // last: joined before the file closes
};

}  // namespace tulvane::analytics
