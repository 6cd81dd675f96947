/*
 * Turns a position in seconds into a loop number and a time within that play, and leaves the value
 * itself to the virtual Begin and Render. Each frame PostUpdate calls Advance on the tweens that
 * are due, Advance calls Goto, and Goto calls Begin once, after the delay, before it renders
 * through RenderPlay. When Goto returns false, Advance and CompleteNow kill the tween without
 * calling onComplete. A killed tween stays in the system's list until the sweep at the end of
 * PostUpdate.
 */
#include "platform/tween/tween_core.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace plat::tween_detail {

// Zero loops count as one. With delay 1, three loops and plays of 2 seconds the total is 1 + 3 * 2
// = 7.
double Core::TotalDuration() const { return delay + std::max(loops, 1) * LoopDuration(); }

bool Core::TargetAlive() const {
  if (target.IsNull()) return true;
  // The stored world pointer is compared with the current world before it is dereferenced, so a
  // tween of another world counts as having no live target.
  return world && World::Current() == world && world->Handles().Alive(target);
}

void Core::RenderPlay(int loop, double t) {
  bool backwards = loopType == LoopType::kYoyo && loop % 2 == 1;
  Render(backwards ? LoopDuration() - t : t);
}

bool Core::Goto(double p) {
  if (!TargetAlive()) return false;
  position = p;
  if (p < delay) {
    // Before Begin there are no start values to show, so during its first delay the tween leaves
    // its target alone.
    if (begun) RenderPlay(0, 0);
    return true;
  }
  if (!begun) {
    Begin();
    begun = true;
  }
  double d = LoopDuration();
  double t = p - delay;
  int lastLoop = loops < 0 ? INT_MAX : std::max(loops, 1) - 1;
  int loop = 0;
  double within = d;
  if (d > kEpsilon) {
    // With delay 1, plays of 2 seconds and three loops, p = 6 gives t = 5, n = 2 and within = 1.
    // At p = 7, n is 3, past the last loop, so the result is loop 2 at its full 2 seconds. The
    // epsilon lets a time a rounding error short of a boundary count as the next play.
    double n = std::floor(t / d + kEpsilon);
    loop = n > lastLoop ? lastLoop : static_cast<int>(n);
    within = std::clamp(t - loop * d, 0.0, d);
    if (n > lastLoop) within = d;
  } else {
    loop = loops < 0 ? 0 : lastLoop;
  }
  if (loopRendered >= 0 && loop > loopRendered) {
    // Finish each play passed over (callbacks of sequences run in order),
    // then start the next; a huge step only replays the last few.
    int from = std::max(loopRendered, loop - 2);
    for (int l = from; l < loop && !lost; ++l) {
      RenderPlay(l, d);
      if (loopType == LoopType::kRestart) RewindPlay();
    }
  }
  RenderPlay(loop, within);
  loopRendered = loop;
  return !lost;
}

void Core::Advance(double dt) {
  if (killed || complete || !playing || nested) return;
  bool endless = loops < 0;
  double total = TotalDuration();
  double p = position + dt;
  bool finishing = !endless && p >= total - kEpsilon;
  // Landing exactly on the total makes the last render show the end state, however far the frame
  // overshot.
  if (finishing) p = total;
  if (!Goto(p)) {
    killed = true;  // the target is gone: stop quietly
    return;
  }
  if (finishing) {
    // Set before the callback, so that a Kill(true) made inside it does not complete the tween a
    // second time.
    complete = true;
    FireComplete();
    if (autoKill) killed = true;
  }
}

void Core::CompleteNow() {
  if (killed || complete) return;
  double end = TotalDuration();
  if (loops < 0) {
    // An endless tween completes at the end of the play it is in.
    double d = LoopDuration();
    double t = std::max(0.0, position - delay);
    end = delay + (d > kEpsilon ? (std::floor(t / d) + 1) * d : 0);
  }
  if (!Goto(end)) {
    killed = true;
    return;
  }
  complete = true;
  FireComplete();
  if (autoKill) killed = true;
}

void Core::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete) CompleteNow();
  killed = true;
}

void Core::Restart() {
  if (killed) return;
  if (begun && TargetAlive()) {
    RewindPlay();
    RenderPlay(0, 0);
  }
  position = 0;
  // Forgets the plays already rendered, so the next Goto does not treat them as plays passed over.
  // The begun flag stays set, which keeps the original start values.
  loopRendered = -1;
  complete = false;
  playing = true;
}

void Core::FireComplete() {
  if (!onComplete) return;
  auto fn = onComplete;  // the callback may replace or kill this tween
  if (World* w = World::Current()) {
    w->SafeCall(nullptr, "tween completion", fn);
  } else {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Errorf("tween completion: {}", e.what());
    }
  }
}

void Register(const std::shared_ptr<Core>& core) {
  World& w = World::Get();
  core->world = &w;
  core->createdFrame = w.GetClock().frameCount;
  w.RequireSystem<plat::TweenSystem>().Add(core);
}

}  // namespace plat::tween_detail

namespace plat {

void TweenSystem::PostUpdate() {
  const Clock& c = World::Get().GetClock();
  auto snapshot = tweens_;  // callbacks may make new tweens
  for (auto& t : snapshot) {
    if (t->killed || t->nested) continue;
    if (t->createdFrame == c.frameCount) continue;  // its clock starts next frame
    t->Advance(t->unscaled ? c.unscaledDeltaTime : c.deltaTime);
  }
  // Tweens taken over by a sequence leave the list too, since the sequence now drives them.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](auto& t) { return t->killed || t->nested; }),
                tweens_.end());
}

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed && !t->nested; }));
}

}  // namespace plat
