#include "game/racer/environment.h"

namespace tulvane::brindle {
PLAT_REGISTER(Environment);
}  // namespace tulvane::brindle
