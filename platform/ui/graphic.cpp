#include "platform/ui/graphic.h"

namespace plat {

PLAT_REGISTER(Image);

}  // namespace plat
