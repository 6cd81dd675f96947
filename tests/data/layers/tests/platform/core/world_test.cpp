#include "platform/core/world.h"

#include "game/racer/car.h"
