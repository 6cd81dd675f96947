#pragma once
// Under BRINDLE_TEST_SHUFFLE=SEED (set by the shuffled runs of the game
// tests) the fixtures' worlds run the components of each update phase in an
// order shuffled from SEED: no game component may rely on that order.

#include <cstdlib>

#include "platform/core/world.h"

namespace game_test {

inline plat::World& ShuffleFromEnvironment(plat::World& w) {
  if (const char* s = std::getenv("BRINDLE_TEST_SHUFFLE"); s && *s)
    w.SetPhaseShuffle(std::strtoull(s, nullptr, 10));
  return w;
}

}  // namespace game_test
