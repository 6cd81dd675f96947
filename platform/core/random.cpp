/*
 * Draws integers and floats from four words of state filled from one seed; Random shares the
 * generator stored in the current world.
 */
#include "platform/core/random.h"

#include "platform/core/world.h"

namespace plat {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Rng::SetSeed(std::uint64_t seed) {
  // SplitMix advances seed by reference, so the four words differ and even seed 0 avoids the
  // all-zero state, which xoshiro can't leave.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t Rng::NextU64() {
  std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Rng::Range(int a, int b) {
  if (b <= a) return a;
  // Widened before subtracting, because b - a can exceed the int range.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(NextU64() % span));
}

// The shift leaves 24 bits, at most 16777215, so 1 itself can be returned.
float Rng::Value() { return static_cast<float>((NextU64() >> 40) * (1.0 / 16777215.0)); }

float Rng::Range(float a, float b) { return a + (b - a) * Value(); }

Rng& Random::Global() {
  return World::Get().Local<Rng>();
}

}  // namespace plat
