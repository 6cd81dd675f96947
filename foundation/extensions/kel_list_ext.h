#pragma once
// Shuffling a list in place (Fisher-Yates, from the back).

#include <utility>
#include <vector>

#include "platform/core/random.h"

namespace tulvane {

class KelIListExt {
 public:
  // A generator of its own for each shuffle, seeded from the game's random
  // generator, so a run with the same seed shuffles the same way.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    plat::Rng rng(plat::Random::Global().NextU64());
    std::size_t n = list.size();
    while (n > 1) {
      std::size_t k = static_cast<std::size_t>(rng.Range(0, static_cast<int>(n)));
      --n;
      std::swap(list[k], list[n]);
    }
  }
};

}  // namespace tulvane
