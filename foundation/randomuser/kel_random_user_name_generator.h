#pragma once
// Names such as "User" or "Player" followed by a random number. The number
// comes from the engine's seeded generator (or one given), so the same seed
// names the same racers.

#include <string>

#include "platform/core/random.h"

namespace tulvane::randomuserapi {

class KelRandomUserNameGenerator {
 public:
  KelRandomUserNameGenerator() : KelRandomUserNameGenerator("User") {}
  explicit KelRandomUserNameGenerator(std::string prefix, plat::Rng* rng = nullptr)
      : NamePrefix(std::move(prefix)), rng_(rng) {}
  virtual ~KelRandomUserNameGenerator() = default;

  std::string NamePrefix;

  // NamePrefix followed by n, minValue <= n < maxValue, in decimal. Throws
  // std::invalid_argument when minValue > maxValue.
  virtual std::string Execute(int minValue, int maxValue);
  virtual std::string Execute(int maxValue) { return Execute(0, maxValue); }
  virtual std::string Execute() { return Execute(0, 1000); }

 private:
  plat::Rng* rng_;
};

class KelRandomPlayerNameGenerator : public KelRandomUserNameGenerator {
 public:
  explicit KelRandomPlayerNameGenerator(plat::Rng* rng = nullptr)
      : KelRandomUserNameGenerator("Player", rng) {}
};

}  // namespace tulvane::randomuserapi
