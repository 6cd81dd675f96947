/*
 * Registers the Environment component; its fields and accessors are in the header.
 */
#include "game/racer/environment.h"

#include "platform/core/type_builder.h"

namespace tulvane::brindle {
PLAT_REGISTER(Environment);
}  // namespace tulvane::brindle
