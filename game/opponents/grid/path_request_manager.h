#pragma once
// Runs path searches for requesters and hands the results back in the next
// frame, in request order. One per world: RequestPath finds it through the
// world, not through a process-wide instance.

#include <deque>
#include <mutex>

#include "game/opponents/grid/pathfinding.h"

namespace tulvane::brindle {

class PathRequestManager : public plat::Component {
  PLAT_COMPONENT(PathRequestManager, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<PathRequestManager> auto&) {}

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Searches at once, on the caller's thread; the callback runs in a later frame.
  static void RequestPath(plat::World& world, PathRequest request);
  virtual void FinishedProcessingPath(PathResult result);

 private:
  std::mutex mutex_;
  std::deque<PathResult> results_;
  plat::Ref<Pathfinding> pathfinding_;
};

}  // namespace tulvane::brindle
