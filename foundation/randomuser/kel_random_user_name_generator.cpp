/*
 * Appends a random decimal number, without padding, to NamePrefix: a draw of 42 gives "User42".
 */
#include "foundation/randomuser/kel_random_user_name_generator.h"

#include <stdexcept>

namespace tulvane::randomuserapi {

std::string KelRandomUserNameGenerator::Execute(int minValue, int maxValue) {
  if (minValue > maxValue)
    throw std::invalid_argument("KelRandomUserNameGenerator: minValue " + std::to_string(minValue) +
                                " is greater than maxValue " + std::to_string(maxValue));
  // A given rng is not owned and must outlive this object.
  plat::Rng& rng = rng_ ? *rng_ : plat::Random::Global();
  return NamePrefix + std::to_string(rng.Range(minValue, maxValue));
}

}  // namespace tulvane::randomuserapi
