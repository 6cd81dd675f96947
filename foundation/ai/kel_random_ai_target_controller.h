#pragma once
// Sends the owner to a random target point of the loaded scenes, drawn from
// the world's random generator. A point may come again at once.
// KelSequentialRandomAITargetController visits every point once per pass, in
// random order, before it looks for the points again.

#include <vector>

#include "foundation/ai/kel_ai_target_controller_base.h"
#include "foundation/ai/kel_ai_target_point.h"

namespace tulvane::ai {

class KelRandomAITargetController : public KelAITargetControllerBase {
  PLAT_COMPONENT(KelRandomAITargetController, KelAITargetControllerBase)
 public:
  // Sets the owner and takes every target point of the loaded scenes.
  void Initialize(plat::Transform* owner) override;
  // The new target, or none (and nothing changed) when there is no point.
  plat::Transform* GoToNext() override;
  // Heads for the current target's position again (it may have moved).
  plat::Transform* GoToLast() override;

  const std::vector<plat::Ref<KelAITargetPoint>>& RandomTargets() const { return randomTargets_; }

 protected:
  void SetRandomTargets(std::vector<plat::Ref<KelAITargetPoint>> targets) {
    randomTargets_ = std::move(targets);
  }
  std::vector<plat::Ref<KelAITargetPoint>>& MutableRandomTargets() { return randomTargets_; }
  // Every target point of the loaded scenes, in the scene query's order.
  static std::vector<plat::Ref<KelAITargetPoint>> FindTargetPoints();
  // Drops points destroyed since they were taken.
  void DropDestroyedTargets();
  virtual plat::Transform* WhenSetNewRandomTarget();

 private:
  std::vector<plat::Ref<KelAITargetPoint>> randomTargets_;
};

class KelSequentialRandomAITargetController : public KelRandomAITargetController {
  PLAT_COMPONENT(KelSequentialRandomAITargetController, KelRandomAITargetController)
 protected:
  plat::Transform* WhenSetNewRandomTarget() override;
};

}  // namespace tulvane::ai
