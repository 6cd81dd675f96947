// The user's racer in the run summary (--summary): its final state, how far
// it walked, the most rings its curl held and the boxes it laid.

#include <nlohmann/json.hpp>

#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "game/trail/box_collider_path.h"
#include "platform/app/summary.h"

namespace tulvane::brindle {
namespace {

plat::Json RacerSummary() {
  plat::World* w = plat::World::Current();
  plat::Object* racer = w ? w->FindWithTag("Player") : nullptr;
  if (!racer) return nullptr;
  plat::Json j = plat::Json::object();
  if (auto* sf = racer->GetComponent<SuccessFail>()) {
    j["state"] = GameStateName(sf->State());
    j["jumps"] = sf->JumpCount();
  }
  if (auto* m = racer->GetComponent<PlayerMovementController>()) j["distance"] = m->DistanceWalked();
  if (auto* pc = racer->GetComponent<PlayerController>()) {
    j["mostCurlRings"] = pc->MostCurlRings();
    j["throws"] = pc->Throws();
    j["hits"] = pc->HitsLanded();
    j["timesHit"] = pc->TimesHit();
  }
  if (auto* boxes = racer->GetComponentInChildren<BoxColliderPath>(true))
    j["boxesLaid"] = static_cast<int>(boxes->boxColliderObjects.size());
  return j;
}

const bool kRegistered = [] {
  plat::Summary::RegisterField("racer", RacerSummary);
  return true;
}();

}  // namespace
}  // namespace tulvane::brindle
