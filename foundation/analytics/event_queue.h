#pragma once
// Events not yet delivered, kept in order in memory and in a queue file
// that survives a kill: each new event is appended and synced before Push
// returns; delivered and dropped events are removed by rewriting the file
// whole. At most `capacity` events are kept; past it the oldest are
// dropped and counted. Without a path the queue lives in memory only.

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

 private:
  void Rewrite();

  std::string path_;
  std::size_t capacity_ = 1000;
  std::deque<KelAnalyticsEvent> events_;
  AppendFile file_;
  std::size_t dropped_ = 0;
  std::string setAside_;
  bool writeFailed_ = false;
};

}  // namespace tulvane::analytics
