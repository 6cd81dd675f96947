#include "game/racer/car.h"
#include "game/scraping/terrain.h"
