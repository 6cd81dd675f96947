/*
 * Steers an owner in cycles run by two named routines: one waits for the subclass to name a
 * target, then starts the other, which alternates pursuit with random detours. They share the
 * arrival flag, which the reach test writes and the weaving reads as each cycle starts. Steering
 * uses a position copied when the target is adopted, whereas the reach test measures to its live
 * position.
 */
#include "foundation/ai/kel_move_target_without_notice_ai_target_controller_base.h"

#include "platform/core/random.h"
#include "platform/core/type_builder.h"

namespace tulvane::ai {

PLAT_REGISTER(KelMoveTargetWithoutNoticeAITargetControllerBase);
namespace {
constexpr const char* kWeaving = "MoveTargetWithoutNoticeRoutine";
constexpr const char* kGoingNext = "GoToNextRoutine";

float RandomOffset() {
  const auto& list = KelMoveTargetWithoutNoticeAITargetControllerBase::randomMinMaxList;
  return list[static_cast<std::size_t>(plat::Random::Range(0, static_cast<int>(list.size())))];
}
}  // namespace

plat::Transform* KelMoveTargetWithoutNoticeAITargetControllerBase::GoToNext() {
  // Either routine may be active, one awaiting a target or the other weaving; left running, it
  // would keep overwriting the new target position.
  StopRoutine(kGoingNext);
  StopRoutine(kWeaving);
  StartRoutine(kGoingNext, GoToNextRoutine());
  return nullptr;
}

plat::Transform* KelMoveTargetWithoutNoticeAITargetControllerBase::GoToLast() {
  plat::Transform* t = Target();
  if (t) SetTargetPosition(t->Position());
  return t;
}

bool KelMoveTargetWithoutNoticeAITargetControllerBase::IsReachedToTargetPosition(
    float stoppingDistance) {
  plat::Transform* t = Target();
  if (!t) return false;
  isReachedToTargetPosition =
      HorizontalDistance(RequireOwner().Position(), t->Position()) < stoppingDistance;
  return isReachedToTargetPosition;
}

plat::Routine KelMoveTargetWithoutNoticeAITargetControllerBase::AwaitCurrentTarget() {
  if (!GetCurrentTarget())
    co_await plat::WaitUntil{[this] { return GetCurrentTarget() != nullptr; }};
  plat::Transform* t = GetCurrentTarget();
  SetTarget(t);
  SetTargetPosition(t->Position());
}

plat::Routine KelMoveTargetWithoutNoticeAITargetControllerBase::GoToNextRoutine() {
  isReachedToTargetPosition = true;
  isDeflecting_ = false;
  co_await AwaitCurrentTarget();
  StartRoutine(kWeaving, MoveTargetWithoutNoticeRoutine());
}

plat::Routine KelMoveTargetWithoutNoticeAITargetControllerBase::MoveTargetWithoutNoticeRoutine() {
  isReachedToTargetPosition = false;
  for (;;) {
    // Tested once per cycle: an arrival reported just after this check still goes through both 2 s
    // waits.
    if (isReachedToTargetPosition) co_return;
    co_await plat::WaitForSeconds{goingCollectableItemDuration};
    // Deflect: two independent picks.
    plat::Vec3 p = RequireOwner().Position();
    // From x 2, z 3, picks of -7 and 5 give x -5, z 8.
    float dx = RandomOffset();
    float dz = RandomOffset();
    isDeflecting_ = true;
    GoToPosition(p + plat::Vec3(dx, 0, dz));
    co_await plat::WaitForSeconds{deflectionDuration};
    isDeflecting_ = false;
    // Back to the target, once there is one again.
    if (!GetCurrentTarget()) SetTarget(nullptr);
    co_await AwaitCurrentTarget();
    GoToPosition(TargetPosition());
  }
}

}  // namespace tulvane::ai
