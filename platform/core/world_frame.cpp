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

void World::RunPhase(std::uint32_t phase, void (Component::*fn)(), const char* moment) {
  auto& list = phaseLists_[phase].items;
  std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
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
