#pragma once
// The engine's seedable random generator. The same seed gives the same
// sequence on every machine: the distributions are our own, not the
// standard library's implementation-defined ones.

#include <cstdint>

namespace plat {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 1) { SetSeed(seed); }
  void SetSeed(std::uint64_t seed);
  std::uint64_t NextU64();
  // Integer in [a, b); a when b <= a.
  int Range(int a, int b);
  // Float in [a, b].
  float Range(float a, float b);
  // Float in [0, 1].
  float Value();

 private:
  std::uint64_t s_[4];
};

// The generator every game component draws from: one per world (the
// current one; an error with no world), seeded 1 until InitState.
class Random {
 public:
  static void InitState(std::uint64_t seed) { Global().SetSeed(seed); }
  static int Range(int a, int b) { return Global().Range(a, b); }
  static float Range(float a, float b) { return Global().Range(a, b); }
  static float Value() { return Global().Value(); }
  static Rng& Global();
};

}  // namespace plat
