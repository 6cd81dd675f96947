#pragma once
// The two circle scrapers: one that scrapes each frame while it moves over
// a terrain (carried by every racer), and one that scrapes once before its
// first frame (a hole a level starts with; its terrains are pre-filled).

#include "game/scraping/circle_scrapper_base.h"

namespace tulvane::brindle {

class ContinuousCircleScrapper : public CircleScrapperBase {
  PLAT_COMPONENT(ContinuousCircleScrapper, CircleScrapperBase)
 public:
  ContinuousCircleScrapper() = default;
  // Scrapes when inside a terrain and moved since the last scrape; while
  // the component is off, IsRunning keeps its last value.
  void Update() override;
};

class AwakeCircleScrapper : public CircleScrapperBase {
  PLAT_COMPONENT(AwakeCircleScrapper, CircleScrapperBase)
 public:
  AwakeCircleScrapper() = default;
  void Start() override;
};

}  // namespace tulvane::brindle
