#pragma once
// Surface scraping: destructible terrains made of polygon blocks, and the
// circle scrapers that clip them.

#include "game/scraping/circle_scrapper_base.h"
#include "game/scraping/circle_scrappers.h"
#include "game/scraping/clip.h"
#include "game/scraping/destructible_block.h"
#include "game/scraping/destructible_terrain.h"
