/*
 * Keeps one LevelLog per world and registers a "levels" field that writes its entries, in the
 * order they were added, to the run summary as a JSON array.
 */
#include <nlohmann/json.hpp>

#include "game/outcome/level_log.h"

#include "platform/app/summary.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

LevelLog& LevelLog::Of(plat::World& world) {
  return world.Local<LevelLog>();
}

namespace {

plat::Json LevelsSummary() {
  plat::World* w = plat::World::Current();
  // A world without a log gives null, whereas a log without entries gives an empty array.
  const LevelLog* log = w ? w->FindLocal<LevelLog>() : nullptr;
  if (!log) return nullptr;
  plat::Json out = plat::Json::array();
  for (const PlayedLevel& l : log->Levels()) {
    plat::Json j = plat::Json::object();
    j["scene"] = l.scene;
    j["result"] = l.won ? "win" : "fail";
    j["state"] = GameStateName(l.state);
    if (l.won) j["multiplier"] = l.multiplier;
    j["seconds"] = l.seconds;
    out.push_back(std::move(j));
  }
  return out;
}

// Initialised for its side effect, which registers the field.
const bool kRegistered = [] {
  plat::Summary::RegisterField("levels", LevelsSummary, 120);
  return true;
}();

}  // namespace
}  // namespace tulvane::brindle
