// The opponents in the run summary (--summary): for each, in scene order,
// its final state, how far it walked, the most rings its curl held, the
// boxes it laid and its jumps, so a race can be judged from outside. An
// opponent that fell into the water is gone and missing from the list.

#include <nlohmann/json.hpp>

#include "game/opponents/player_movement_artificial_input.h"
#include "game/racer/layers.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "game/trail/box_collider_path.h"
#include "platform/app/summary.h"

namespace tulvane::brindle {
namespace {

plat::Json OpponentsSummary() {
  plat::World* w = plat::World::Current();
  if (!w) return nullptr;
  std::vector<plat::Object*> opponents = w->FindObjectsWithTag(Tags::Opponent);
  if (opponents.empty()) return nullptr;
  plat::Json list = plat::Json::array();
  for (plat::Object* o : opponents) {
    plat::Json j = plat::Json::object();
    j["name"] = o->Name();
    if (auto* sf = o->GetComponent<SuccessFail>()) {
      j["state"] = GameStateName(sf->State());
      j["jumps"] = sf->JumpCount();
    }
    if (auto* m = o->GetComponent<PlayerMovementController>()) j["distance"] = m->DistanceWalked();
    if (auto* pc = o->GetComponent<PlayerController>()) j["mostCurlRings"] = pc->MostCurlRings();
    if (auto* boxes = o->GetComponentInChildren<BoxColliderPath>(true))
      j["boxesLaid"] = static_cast<int>(boxes->boxColliderObjects.size());
    if (auto* d = o->GetComponent<PlayerMovementArtificialInput>())
      j["region"] = d->currentRegionIndex;
    list.push_back(std::move(j));
  }
  return list;
}

const bool kRegistered = [] {
  plat::Summary::RegisterField("opponents", OpponentsSummary, 105);  // after the racer, before the score
  return true;
}();

}  // namespace
}  // namespace tulvane::brindle
