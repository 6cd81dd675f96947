/*
 * Each world keeps a list of its live captures, and a message logged while that world is current
 * is copied into all of them. A capture and its list may be destroyed in either order, as each
 * detaches from the other.
 */
#include "platform/core/log_capture.h"

#include <algorithm>

#include "platform/core/world.h"

namespace plat {

// The live captures of one world.
struct LogCaptures {
  std::vector<LogCapture*> list;
  void Deliver(LogLevel level, std::string_view message) {
    for (LogCapture* c : list) c->entries_.push_back({level, std::string(message)});
  }
  // Without this, a capture outliving its world would use a dangling pointer in its destructor.
  ~LogCaptures() {
    for (LogCapture* c : list) c->world_ = nullptr;
  }
};

LogCapture::LogCapture() : world_(&World::Get()) {
  world_->Local<LogCaptures>().list.push_back(this);
}

LogCapture::~LogCapture() {
  if (!world_) return;
  if (auto* l = world_->FindLocal<LogCaptures>()) std::erase(l->list, this);
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

namespace detail {
void DeliverToCaptures(LogLevel level, std::string_view message) {
  World* w = World::Current();
  if (!w) return;
  if (auto* l = w->FindLocal<LogCaptures>()) l->Deliver(level, message);
}
}  // namespace detail

}  // namespace plat
