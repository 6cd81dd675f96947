/*
 * Holds undelivered events in order, oldest first, and mirrors them in a file so that they outlast
 * the run. Adding an event normally appends one line, while dropping or removing events rewrites
 * the file from memory. Open loads what the last run left, and with an empty path the queue lives
 * in memory alone.
 */
#include "foundation/analytics/event_queue.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/log.h"

namespace tulvane::analytics {

void KelEventQueue::Open(const std::string& path, std::size_t capacity) {
  path_ = path;
  capacity_ = std::max<std::size_t>(capacity, 1);
  events_.clear();
  if (path_.empty()) return;
  std::vector<std::string> lines;
  bool endsWithBreak = true;
  std::string error;
  if (!ReadLines(path_, lines, endsWithBreak, error)) {
    plat::Log::Errorf("analytics: queue: {}", error);
  }
  std::size_t bad = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    KelAnalyticsEvent e;
    // A last line without its break counts as bad even if it parses, since its write was cut
    // short.
    bool torn = i + 1 == lines.size() && !endsWithBreak;
    if (!torn && ParseEventLine(lines[i], &e.id)) {
      e.line = std::move(lines[i]);
      events_.push_back(std::move(e));
    } else {
      ++bad;
    }
  }
  if (bad) {
    // This moves the good lines away as well; the Rewrite below puts the kept events back under
    // the original name.
    setAside_ = SetAside(path_, error);
    if (setAside_.empty())
      plat::Log::Errorf("analytics: queue '{}' holds {} bad lines and {}", path_, bad, error);
    else
      plat::Log::Errorf("analytics: queue '{}' holds {} bad lines; set aside as '{}', {} events kept",
                        path_, bad, setAside_, events_.size());
  }
  // Needed when the capacity was lowered between runs: 1000 stored events with a capacity of 200
  // lose the 800 oldest.
  while (events_.size() > capacity_) {
    events_.pop_front();
    ++dropped_;
  }
  if (bad || dropped_) Rewrite();
  // Rewrite has normally opened the file already; this covers the untouched one.
  if (!file_.IsOpen() && !file_.Open(path_, error)) plat::Log::Errorf("analytics: queue: {}", error);
}

void KelEventQueue::Push(KelAnalyticsEvent event) {
  events_.push_back(std::move(event));
  if (events_.size() > capacity_) {
    std::size_t over = events_.size() - capacity_;
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(over));
    dropped_ += over;
    plat::Log::Warningf("analytics: queue full ({} events); dropped the oldest ({} so far)",
                        capacity_, dropped_);
    // Writes the new event along with the rest, so no append follows.
    Rewrite();
    return;
  }
  std::string error;
  // Synced, so a successful append is on the disk before Push returns.
  if (file_.IsOpen() && !file_.Append(events_.back().line, true, error) && !writeFailed_) {
    writeFailed_ = true;
    plat::Log::Errorf("analytics: queue '{}': {}", path_, error);
  }
}

std::vector<KelAnalyticsEvent> KelEventQueue::Front(std::size_t count) const {
  count = std::min(count, events_.size());
  // Copies are handed out and the events stay queued until Remove, so a failed send loses nothing.
  return {events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(count)};
}

void KelEventQueue::Remove(const std::vector<std::string>& ids) {
  // Matched by id and not by position, because Push may have dropped events from the front since
  // the batch was copied. If a, b and c were taken and a has been dropped, only b and c are
  // removed.
  std::unordered_set<std::string> gone(ids.begin(), ids.end());
  auto before = events_.size();
  std::erase_if(events_, [&](const KelAnalyticsEvent& e) { return gone.count(e.id) > 0; });
  if (events_.size() != before) Rewrite();
}

void KelEventQueue::Rewrite() {
  if (path_.empty()) return;
  std::vector<std::string> lines;
  lines.reserve(events_.size());
  for (const KelAnalyticsEvent& e : events_) lines.push_back(e.line);
  std::string error;
  file_.Close();  // the rename replaces the file under it
  if (!RewriteLines(path_, lines, error)) plat::Log::Errorf("analytics: queue: {}", error);
  // Reopened even when the rewrite failed, so later events can still be appended.
  if (!file_.Open(path_, error)) plat::Log::Errorf("analytics: queue: {}", error);
}

}  // namespace tulvane::analytics
