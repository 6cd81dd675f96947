#pragma once
// One-shot timers on the engine clock of the current world:
//
//   disposables.Add(plat::Timer::Once(1.0f, [this] { Pause(); }));
//
// Game-time timers follow the time scale (they never fire while it is 0);
// real-time timers do not. A timer fires at the start of the first frame
// whose clock has reached its due time, before the frame updates; disposing
// it first cancels it. Timers end with their world.

#include <functional>

#include "platform/bus/disposable.h"

namespace plat {

enum class TimeBase { kGame, kReal };

class Timer {
 public:
  static Disposable Once(float seconds, std::function<void()> action,
                         TimeBase base = TimeBase::kGame);
};

}  // namespace plat
