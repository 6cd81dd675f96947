#pragma once
#include "game/scraping/terrain.h"
#include "platform/ui/canvas.h"
