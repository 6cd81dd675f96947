// The unroll score of the user's racer in the run summary (--summary): the
// multiplier of the last sign it entered.

#include <nlohmann/json.hpp>

#include "game/outcome/multiplier_sign.h"
#include "platform/app/summary.h"

namespace tulvane::brindle {
namespace {

plat::Json UnrollScoreSummary() {
  plat::World* w = plat::World::Current();
  plat::Object* racer = w ? w->FindWithTag("Player") : nullptr;
  auto* score = racer ? racer->GetComponent<UnrollScoreController>() : nullptr;
  if (!score) return nullptr;
  return score->Score();
}

const bool kRegistered = [] {
  plat::Summary::RegisterField("unrollScore", UnrollScoreSummary, 110);  // after the racer
  return true;
}();

}  // namespace
}  // namespace tulvane::brindle
