#pragma once
// The inside of a tween: timing, loops and completion shared by every kind,
// with the value each kind moves left to Begin and Render.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace plat {
class World;
}

namespace plat::tween_detail {

inline constexpr double kEpsilon = 1e-6;

class Core : public std::enable_shared_from_this<Core> {
 public:
  virtual ~Core() = default;

  // Settings.
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::kRestart;
  bool unscaled = false;
  bool autoKill = true;
  double delay = 0;
  std::function<void()> onComplete;

  // State.
  bool playing = true;
  bool killed = false;
  bool complete = false;
  bool begun = false;
  bool nested = false;  // driven by a sequence
  double position = 0;  // since the start, delay included
  int loopRendered = -1;
  std::uint64_t createdFrame = 0;
  World* world = nullptr;
  Handle target{};  // the object moved, if any
  bool lost = false;  // a part's target is gone (sequences)

  // One play.
  virtual double LoopDuration() const = 0;
  // Delay and every loop; an endless tween counts one loop here.
  double TotalDuration() const;
  virtual bool TargetAlive() const;
  // Takes the start values.
  virtual void Begin() {}
  // The state at `t` seconds into a play, playing forwards.
  virtual void Render(double t) = 0;
  // Back to the start values of a play (sequences).
  virtual void RewindPlay() {}

  // Puts the tween at `p` seconds from its start; false when its target is
  // gone.
  bool Goto(double p);
  // One frame of a top-level tween.
  void Advance(double dt);
  void CompleteNow();
  void Kill(bool complete);
  void Restart();
  void FireComplete();

 protected:
  // The state `t` seconds into play number `loop`, yoyo plays backwards.
  void RenderPlay(int loop, double t);
};

// Registers a new top-level tween with the current world.
void Register(const std::shared_ptr<Core>& core);

}  // namespace plat::tween_detail
