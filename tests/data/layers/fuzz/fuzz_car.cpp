#include "game/racer/car.h"
#include "platform/core/world.h"
