#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world_internal.h"

// The frame and the clock: one Tick runs the fixed steps, the per-frame
// moments in their order and the systems, and the clock it advances is read
// through Time.

namespace plat {

using namespace world_detail;

float Time::DeltaTime() {
  const Clock& c = World::Get().GetClock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return World::Get().GetClock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return World::Get().GetClock().fixedDeltaTime; }
double Time::Now() { return World::Get().GetClock().time; }
double Time::UnscaledNow() { return World::Get().GetClock().unscaledTime; }
double Time::TimeSinceLevelLoad() {
  const Clock& c = World::Get().GetClock();
  return c.time - c.levelLoadTime;
}
float Time::TimeScale() { return World::Get().GetClock().timeScale; }
void Time::SetTimeScale(float s) {
  if (!std::isfinite(s) || s < 0) {
    Log::Warningf("time scale {} refused", s);
    return;
  }
  World::Get().GetClock().timeScale = s;
}
std::uint64_t Time::FrameCount() { return World::Get().GetClock().frameCount; }

namespace {
// splitmix64's finaliser: the same order for the same seed on every
// platform, unlike the standard library's shuffle.
std::uint64_t Mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void World::SetPhaseShuffle(std::uint64_t seed) {
  shuffle_ = true;
  shuffleSeed_ = seed;
}

// An order of its own for each seed, yet the same from frame to frame, as an
// engine that does not order components still runs them in some steady order:
// each component's place comes from the seed and its handle. Components added
// during the pass run from the next pass on, as without shuffling.
void World::ShuffledOrder(const std::vector<Component*>& list, std::size_t n) {
  shuffleKeys_.resize(n);
  shuffleOrder_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A hole left by a removed component sorts last and is skipped.
    if (!list[i]) {
      shuffleKeys_[i] = ~std::uint64_t{0};
    } else {
      Handle h = list[i]->handle_;
      shuffleKeys_[i] = Mix(shuffleSeed_ ^ ((static_cast<std::uint64_t>(h.index) << 32) | h.generation));
    }
    shuffleOrder_[i] = static_cast<std::uint32_t>(i);
  }
  std::sort(shuffleOrder_.begin(), shuffleOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return shuffleKeys_[a] != shuffleKeys_[b] ? shuffleKeys_[a] < shuffleKeys_[b] : a < b;
  });
}

void World::RunPhase(std::uint32_t phase, void (Component::*fn)(), const char* moment) {
  auto& list = phaseLists_[phase].items;
  std::size_t n = list.size();
  if (shuffle_) ShuffledOrder(list, n);
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[shuffle_ ? shuffleOrder_[i] : i];
    if (!c || c->destroyed_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
    SafeCall(c, moment, [&] { (c->*fn)(); });
  }
}

void World::AddSystem(std::unique_ptr<System> s) {
  systems_.push_back(std::move(s));
  std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void World::Tick(double unscaled) {
  Scope scope(*this);  // systems and callbacks read this world
  if (!std::isfinite(unscaled) || unscaled < 0) unscaled = 0;
  Clock& c = clock_;
  c.frameCount++;
  double u = std::min(unscaled, static_cast<double>(c.maximumDeltaTime));
  double scaled = u * c.timeScale;
  c.unscaledDeltaTime = static_cast<float>(u);
  c.deltaTime = static_cast<float>(scaled);
  c.time += scaled;
  c.unscaledTime += u;
  c.fixedAccumulator += scaled;

  RunPendingStarts();

  c.stepsThisFrame = 0;
  while (c.timeScale > 0 && c.fixedAccumulator + 1e-9 >= c.fixedDeltaTime) {
    if (c.stepsThisFrame == c.maxStepsPerFrame) {
      c.fixedAccumulator = 0;  // too far behind: drop the rest
      break;
    }
    c.fixedAccumulator -= c.fixedDeltaTime;
    ++c.stepsThisFrame;
    c.inFixedStep = true;
    RunPhase(kPhaseIndexFixed, &Component::FixedUpdate, "FixedUpdate");
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(c.fixedDeltaTime);
    c.inFixedStep = false;
    RunPendingStarts();
  }

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreUpdate();
  RunInvokes();
  RunPendingStarts();
  RunPhase(kPhaseIndexUpdate, &Component::Update, "Update");
  RunRoutines();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostUpdate();
  RunPhase(kPhaseIndexLate, &Component::LateUpdate, "LateUpdate");
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();

  RunDelayedDestroys();
  Flush();
  std::vector<Scene*> unloads;
  unloads.swap(pendingUnloads_);
  for (Scene* s : unloads) UnloadScene(s);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

}  // namespace plat
