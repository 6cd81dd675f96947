#pragma once
// Ends a scenario: once a result has come, the game stands still a short
// delay later (time scale 0) so that the end-of-level view shows over a
// still scene. Bound to its scene; the time scale is 1 again when it starts
// and when it is destroyed, so leaving the scene always unfreezes the game.

#include <cstdint>

#include "foundation/singletons/kel_singleton_component_base.h"
#include "platform/bus/disposable.h"
#include "platform/bus/timer.h"
#include "platform/core/time.h"

namespace tulvane::hypercasual {

template <class T>
class PavScenarioControllerBase : public KelSingletonComponentBase<T> {
  PLAT_COMPONENT(PavScenarioControllerBase, KelSingletonComponentBase<T>)
 public:
  bool IsCompleted() const { return isCompleted_; }

  void Start() override { plat::Time::SetTimeScale(1); }
  void OnDestroy() override {
    // Disposing the subscriptions also cancels a pause still pending.
    UnRegisterEventHandlers();
    plat::Time::SetTimeScale(1);
  }

 protected:
  void SetIsCompleted(bool value) { isCompleted_ = value; }
  plat::CompositeDisposable& Disposables() { return disposables_; }

  virtual void UnRegisterEventHandlers() { disposables_.Clear(); }
  virtual void CompleteWithTimeScale(std::int32_t pauseDelaySeconds) {
    isCompleted_ = true;
    disposables_.Add(plat::Timer::Once(static_cast<float>(pauseDelaySeconds),
                                       [] { plat::Time::SetTimeScale(0); }));
  }

 private:
  bool isCompleted_ = false;
  plat::CompositeDisposable disposables_;
};

}  // namespace tulvane::hypercasual
