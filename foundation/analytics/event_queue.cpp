#include "foundation/analytics/event_queue.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/log.h"

namespace tulvane::analytics {
namespace {

// {"remove":["id",...]}: ids that left the queue.
bool ParseRemoveLine(const std::string& line, std::unordered_set<std::string>& ids) {
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.size() != 1) return false;
  auto it = j.find("remove");
  if (it == j.end() || !it->is_array()) return false;
  for (const auto& id : *it) {
    if (!id.is_string()) return false;
  }
  for (const auto& id : *it) ids.insert(id.get<std::string>());
  return true;
}

std::string RemoveLine(const std::vector<std::string>& ids) {
  return nlohmann::json{{"remove", ids}}.dump(-1, ' ', false,
                                              nlohmann::json::error_handler_t::replace);
}

}  // namespace

void KelEventQueue::Open(const std::string& path, std::size_t capacity) {
  path_ = path;
  capacity_ = std::max<std::size_t>(capacity, 1);
  events_.clear();
  fileLines_ = 0;
  if (path_.empty()) return;
  std::vector<std::string> lines;
  bool endsWithBreak = true;
  std::string error;
  if (!ReadLines(path_, lines, endsWithBreak, error)) {
    plat::Log::Errorf("analytics: queue: {}", error);
  }
  std::size_t bad = 0;
  std::unordered_set<std::string> removed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    KelAnalyticsEvent e;
    bool torn = i + 1 == lines.size() && !endsWithBreak;
    if (!torn && ParseEventLine(lines[i], &e.id)) {
      e.line = std::move(lines[i]);
      events_.push_back(std::move(e));
    } else if (torn || !ParseRemoveLine(lines[i], removed)) {
      ++bad;
    }
  }
  std::erase_if(events_, [&](const KelAnalyticsEvent& e) { return removed.count(e.id) > 0; });
  if (bad) {
    setAside_ = SetAside(path_, error);
    if (setAside_.empty())
      plat::Log::Errorf("analytics: queue '{}' holds {} bad lines and {}", path_, bad, error);
    else
      plat::Log::Errorf(
          "analytics: queue '{}' holds {} bad lines; set aside as '{}', {} events kept", path_, bad,
          setAside_, events_.size());
  }
  while (events_.size() > capacity_) {
    events_.pop_front();
    ++dropped_;
  }
  // Starting with a file of exactly what is queued; later removals append.
  if (bad || dropped_ || !removed.empty()) {
    Rewrite();
  } else {
    fileLines_ = lines.size();
    if (!file_.Open(path_, error)) plat::Log::Errorf("analytics: queue: {}", error);
  }
}

void KelEventQueue::Push(KelAnalyticsEvent event) {
  events_.push_back(std::move(event));
  AppendLine(events_.back().line);
  if (events_.size() > capacity_) {
    std::size_t over = events_.size() - capacity_;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < over; ++i) ids.push_back(events_[i].id);
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(over));
    dropped_ += over;
    plat::Log::Warningf("analytics: queue full ({} events); dropped the oldest ({} so far)",
                        capacity_, dropped_);
    AppendLine(RemoveLine(ids));
  }
  Compact();
}

std::vector<KelAnalyticsEvent> KelEventQueue::Front(std::size_t count) const {
  count = std::min(count, events_.size());
  return {events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(count)};
}

void KelEventQueue::Remove(const std::vector<std::string>& ids) {
  std::unordered_set<std::string> gone(ids.begin(), ids.end());
  std::vector<std::string> present;
  for (const KelAnalyticsEvent& e : events_)
    if (gone.count(e.id)) present.push_back(e.id);
  if (present.empty()) return;
  std::erase_if(events_, [&](const KelAnalyticsEvent& e) { return gone.count(e.id) > 0; });
  AppendLine(RemoveLine(present));
  Compact();
}

void KelEventQueue::AppendLine(const std::string& line) {
  if (!file_.IsOpen()) return;
  std::string error;
  if (file_.Append(line, false, error)) {
    ++fileLines_;
    sync_.Request(file_.Descriptor());
  } else if (!writeFailed_) {
    writeFailed_ = true;
    plat::Log::Errorf("analytics: queue '{}': {}", path_, error);
  }
}

void KelEventQueue::Compact() {
  // Rare: a whole rewrite waits for the disk, so it is not done per removal.
  if (fileLines_ > 4 * capacity_ + 64) Rewrite();
}

void KelEventQueue::Rewrite() {
  if (path_.empty()) return;
  std::vector<std::string> lines;
  lines.reserve(events_.size());
  for (const KelAnalyticsEvent& e : events_) lines.push_back(e.line);
  std::string error;
  file_.Close();  // the rename replaces the file under it
  if (!RewriteLines(path_, lines, error)) plat::Log::Errorf("analytics: queue: {}", error);
  fileLines_ = lines.size();
  if (!file_.Open(path_, error)) plat::Log::Errorf("analytics: queue: {}", error);
}

}  // namespace tulvane::analytics
