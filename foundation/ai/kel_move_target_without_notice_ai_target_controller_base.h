#pragma once
// Approaches the object the subclass names (GetCurrentTarget) while weaving:
// 2 s towards the target, then 2 s towards a random spot 5 to 10 units off
// the owner's own position on each horizontal axis, and again, until the
// game's reach test reports arrival; the weaving then ends at its next check.
//
// When the subclass names no object at the return to the target (a target
// that was taken meanwhile), the controller has no target and waits, checking
// once a frame, until it names one again, then goes on weaving towards it.
// A new GoToNext replaces the weaving of the previous one.

#include <array>

#include "foundation/ai/kel_ai_target_controller_base.h"
#include "platform/core/routine.h"

namespace tulvane::ai {

class KelMoveTargetWithoutNoticeAITargetControllerBase : public KelAITargetControllerBase {
  PLAT_COMPONENT(KelMoveTargetWithoutNoticeAITargetControllerBase, KelAITargetControllerBase)
 public:
  static constexpr std::array<float, 12> randomMinMaxList = {-10, -9, -8, -7, -6, -5,
                                                             5,   6,  7,  8,  9,  10};
  static constexpr float deflectionDuration = 2.0f;
  static constexpr float goingCollectableItemDuration = 2.0f;

  // Starts the weaving and returns none at once; the routine sets the target.
  plat::Transform* GoToNext() override;
  plat::Transform* GoToLast() override;
  // False without a target; otherwise compares the horizontal distance to
  // the target's current position (not TargetPosition).
  bool IsReachedToTargetPosition(float stoppingDistance) override;

  bool IsReached() const { return isReachedToTargetPosition; }
  // Whether the owner is heading for a deflection spot rather than the target.
  bool IsDeflecting() const { return isDeflecting_; }

 protected:
  virtual plat::Transform* GetCurrentTarget() = 0;
  bool isReachedToTargetPosition = false;

 private:
  plat::Routine GoToNextRoutine();
  plat::Routine MoveTargetWithoutNoticeRoutine();
  plat::Routine AwaitCurrentTarget();
  bool isDeflecting_ = false;
};

}  // namespace tulvane::ai
