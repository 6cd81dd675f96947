/*
 * Keeps timer entries, each a due time on a chosen time base plus an action, under shared
 * ownership, so a caller of Add can hold the entry it got back.
 */
#pragma once
// Drives the one-shot timers of a world.

#include <functional>
#include <memory>
#include <vector>

#include "platform/bus/timer.h"
#include "platform/core/system.h"

namespace plat {

class TimerSystem : public System {
 public:
  struct Entry {
    double due = 0;
    TimeBase base = TimeBase::kGame;
    std::function<void()> action;
    bool done = false;
  };

  std::shared_ptr<Entry> Add(double due, TimeBase base, std::function<void()> action);
  void PreUpdate() override;
  std::size_t Pending() const { return entries_.size(); }

 private:
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace plat
