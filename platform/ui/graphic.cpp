/*
 * Registers Image, whose fields are declared in the header.
 */
#include "platform/ui/graphic.h"

#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(Image);

}  // namespace plat
