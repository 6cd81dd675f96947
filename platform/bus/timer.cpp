/*
 * Keeps one-shot timers in a list that PreUpdate scans for due entries; Timer::Once adds an entry
 * and returns a disposable that cancels it.
 */
#include "platform/bus/timer.h"

#include <algorithm>
#include <cmath>

#include "platform/bus/timer_system.h"
#include "platform/core/world.h"

namespace plat {

std::shared_ptr<TimerSystem::Entry> TimerSystem::Add(double due, TimeBase base,
                                                     std::function<void()> action) {
  auto e = std::make_shared<Entry>();
  e->due = due;
  e->base = base;
  e->action = std::move(action);
  entries_.push_back(e);
  return e;
}

void TimerSystem::PreUpdate() {
  World& w = World::Get();
  const Clock& c = w.GetClock();
  // Timers added by an action wait for their own due time; they are not
  // visited in this pass.
  auto snapshot = entries_;
  for (auto& e : snapshot) {
    // An earlier action in this same pass may have cancelled the entry.
    if (e->done) continue;
    double now = e->base == TimeBase::kGame ? c.time : c.unscaledTime;
    // The tolerance lets a clock summed to just under the due time fire now, not a frame later.
    // Entries reached together run in the order added, not by due time.
    if (now + 1e-9 < e->due) continue;
    e->done = true;
    auto action = std::move(e->action);
    e->action = nullptr;
    if (action) w.SafeCall(nullptr, "timer", action);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->done; }),
                 entries_.end());
}

Disposable Timer::Once(float seconds, std::function<void()> action, TimeBase base) {
  World& w = World::Get();
  const Clock& c = w.GetClock();
  // An infinite delay never fires; a NaN one fires at once.
  double s = std::isnan(seconds) ? 0.0 : std::max(0.0, static_cast<double>(seconds));
  double now = base == TimeBase::kGame ? c.time : c.unscaledTime;
  std::weak_ptr<TimerSystem::Entry> entry =
      w.RequireSystem<TimerSystem>().Add(now + s, base, std::move(action));
  return ActionDisposable::Create([entry] {
    if (auto e = entry.lock()) {
      // Only marked here: the next PreUpdate drops the entry from the list, while the action's
      // captures are freed at once.
      e->done = true;
      e->action = nullptr;
    }
  });
}

}  // namespace plat
