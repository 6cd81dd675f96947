#include "platform/core/type_builder.h"
#include "platform/ui/graphic.h"

namespace plat {

PLAT_REGISTER(Image);

}  // namespace plat
