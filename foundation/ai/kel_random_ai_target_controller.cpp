/*
 * Picks random destinations from target points found in the world. Initialize collects the points,
 * and each GoToNext asks the overridable WhenSetNewRandomTarget for one, then records it as target
 * and copies its position. The plain controller may repeat a point at once, while the sequential
 * one uses up its list before searching again.
 */
#include "foundation/ai/kel_random_ai_target_controller.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/core/type_builder.h"

namespace tulvane::ai {

PLAT_REGISTER(KelAITargetPoint);
PLAT_REGISTER(KelRandomAITargetController);
PLAT_REGISTER(KelSequentialRandomAITargetController);

std::vector<plat::Ref<KelAITargetPoint>> KelRandomAITargetController::FindTargetPoints() {
  std::vector<plat::Ref<KelAITargetPoint>> out;
  for (KelAITargetPoint* p : plat::World::Get().FindObjectsOfType<KelAITargetPoint>())
    out.emplace_back(p);
  return out;
}

void KelRandomAITargetController::DropDestroyedTargets() {
  std::erase_if(randomTargets_, [](const plat::Ref<KelAITargetPoint>& p) { return !p; });
}

void KelRandomAITargetController::Initialize(plat::Transform* owner) {
  SetOwner(owner);
  randomTargets_ = FindTargetPoints();
}

plat::Transform* KelRandomAITargetController::GoToNext() {
  plat::Transform* t = WhenSetNewRandomTarget();
  // With no point left, the previous target and position stay in force.
  if (!t) return nullptr;
  SetTarget(t);
  SetTargetPosition(t->Position());
  return t;
}

plat::Transform* KelRandomAITargetController::GoToLast() {
  plat::Transform* t = Target();
  if (t) SetTargetPosition(t->Position());
  return t;
}

plat::Transform* KelRandomAITargetController::WhenSetNewRandomTarget() {
  // Must precede the pick, which dereferences the chosen reference without a check.
  DropDestroyedTargets();
  if (randomTargets_.empty()) return nullptr;
  int i = plat::Random::Range(0, static_cast<int>(randomTargets_.size()));
  return &randomTargets_[static_cast<std::size_t>(i)]->Tf();
}

plat::Transform* KelSequentialRandomAITargetController::WhenSetNewRandomTarget() {
  auto& targets = MutableRandomTargets();
  DropDestroyedTargets();
  // With three points, the fourth call searches again, so points created meanwhile join and the
  // last one used may come straight back.
  if (targets.empty()) targets = FindTargetPoints();
  if (targets.empty()) return nullptr;
  auto i = static_cast<std::size_t>(plat::Random::Range(0, static_cast<int>(targets.size())));
  plat::Transform* t = &targets[i]->Tf();
  targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
  return t;
}

}  // namespace tulvane::ai
