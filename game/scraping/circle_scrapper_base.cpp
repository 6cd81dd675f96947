/*
 * Tracks the terrains it touches and cuts a regular polygon out of each. Trigger contacts add and
 * remove list entries; Scrape walks the list, moves clipPosition into each terrain's plane and
 * hands itself to ExecuteClip as the clip shape. The shape queries answer from clipPosition and
 * radius, so their results hold only for the terrain being clipped.
 */
#include "game/scraping/circle_scrapper_base.h"

#include <algorithm>
#include <cmath>

#include "game/scraping/vector_ex.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

void CircleScrapperBase::Declare(plat::TypeBuilder<CircleScrapperBase>& t) {
  t.Field("diameter", &CircleScrapperBase::diameter)
      .Range(0, 100)
      .Field("segmentCount", &CircleScrapperBase::segmentCount)
      .Range(3, 1024)
      .Field("terrains", &CircleScrapperBase::terrains);
}

void CircleScrapperBase::Awake() {
  // Worked out once: a diameter of 1.2 gives 0.6, and a later change of diameter does not reach
  // radius by itself.
  radius = diameter * 0.5f;
}

void CircleScrapperBase::OnTriggerEnter(plat::Collider& other) {
  DestructibleTerrain* terrain = other.GetComponent<DestructibleTerrain>();
  if (!terrain) return;
  // Entries are not checked for duplicates; an exit takes out one entry, so enter and exit
  // contacts balance.
  terrains.emplace_back(terrain);
  isInsideDestructibleTerrain_ = true;
}

void CircleScrapperBase::OnTriggerExit(plat::Collider& other) {
  DestructibleTerrain* terrain = other.GetComponent<DestructibleTerrain>();
  if (!terrain) return;
  auto it = std::find_if(terrains.begin(), terrains.end(),
                         [&](const plat::Ref<DestructibleTerrain>& t) { return t == terrain; });
  if (it != terrains.end()) terrains.erase(it);
  isInsideDestructibleTerrain_ = !terrains.empty();
}

ClipBounds CircleScrapperBase::GetBounds() const {
  return {{clipPosition.x - radius, clipPosition.y - radius},
          {clipPosition.x + radius, clipPosition.y + radius}};
}

bool CircleScrapperBase::CheckBlockOverlapping(glm::vec2 p, float size) const {
  // Tests the circle's bounding square, so a block near its corner can pass without being touched.
  // With radius 0.6 and size 1 the centres must be less than 1.1 apart on both axes.
  return std::fabs(clipPosition.x - p.x) - radius - size / 2 < 0 &&
         std::fabs(clipPosition.y - p.y) - radius - size / 2 < 0;
}

ClipperLib::Path CircleScrapperBase::GetVertices() const {
  ClipperLib::Path path;
  if (segmentCount < 1) return path;
  // The directions depend on segmentCount only: worked out once per count.
  if (directionCount_ != segmentCount) {
    directions_.clear();
    // The negative step runs clockwise from the lowest point: four segments give bottom, left,
    // top, right.
    const float step = -360.0f / static_cast<float>(segmentCount);
    for (int i = 0; i < segmentCount; ++i) {
      const float angle = (-90.0f + step * static_cast<float>(i)) * plat::kDeg2Rad;
      directions_.push_back({std::cos(angle), std::sin(angle)});
    }
    directionCount_ = segmentCount;
  }
  path.reserve(static_cast<size_t>(segmentCount));
  for (const glm::vec2& d : directions_) {
    path.push_back(
        VectorEx::ToVector2i({clipPosition.x + radius * d.x, clipPosition.y + radius * d.y}));
  }
  return path;
}

bool CircleScrapperBase::Scrape() {
  const glm::vec3 p = Tf().Position();
  positionWorldSpace_ = {p.x, p.z};
  bool removed = false;
  // A terrain may enter or leave the list from inside a clip only through
  // contacts, which never run here; still, walk a copy.
  const std::vector<plat::Ref<DestructibleTerrain>> list = terrains;
  for (const plat::Ref<DestructibleTerrain>& ref : list) {
    DestructibleTerrain* terrain = ref.Get();
    if (!terrain) continue;  // destroyed since it was registered
    // Must be set before ExecuteClip, since each terrain has its own offset.
    clipPosition = positionWorldSpace_ - terrain->GetPositionOffset();
    // The call stands left of the ||, so the remaining terrains are still clipped once one has
    // lost material.
    removed = terrain->ExecuteClip(*this) || removed;
  }
  return removed;
}

PLAT_REGISTER(CircleScrapperBase);

}  // namespace tulvane::brindle
