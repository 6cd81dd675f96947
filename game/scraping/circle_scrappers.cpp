/*
 * Decides when the inherited Scrape runs: on frames where the scraper is inside a terrain and has
 * moved, or once at the start.
 */
#include "game/scraping/circle_scrappers.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

void ContinuousCircleScrapper::Update() {
  if (!IsInsideDestructibleTerrain()) {
    isRunning_ = false;
    return;
  }
  const glm::vec3 p = Tf().Position();
  const glm::vec2 now(p.x, p.z);
  // The engine's 2D vector equality: squared distance below 1e-10.
  const glm::vec2 d = now - positionWorldSpace_;
  // Scrape stores the new position, so slow movement adds up until it reaches 1e-5 from the last
  // scrape.
  if (d.x * d.x + d.y * d.y < 1e-10f) {
    isRunning_ = false;
    return;
  }
  isRunning_ = Scrape();
}

void AwakeCircleScrapper::Start() {
  Scrape();
}

PLAT_REGISTER(ContinuousCircleScrapper);
PLAT_REGISTER(AwakeCircleScrapper);

}  // namespace tulvane::brindle
