#pragma once
// A circular clip shape: a regular polygon round the scraper's ground
// position, cut into every destructible terrain it is inside. The terrains
// are registered on trigger contact with their box colliders (the scene
// may pre-fill the list).

#include <vector>

#include "game/scraping/clip.h"
#include "game/scraping/destructible_terrain.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"

namespace tulvane::brindle {

class CircleScrapperBase : public plat::Component, public IClip {
  PLAT_COMPONENT(CircleScrapperBase, plat::Component)
 public:
  float diameter = 1.2f;
  int segmentCount = 10;
  std::vector<plat::Ref<DestructibleTerrain>> terrains;
  float radius = 1.2f;
  // Circle centre in the plane of the terrain being clipped.
  glm::vec2 clipPosition{0.0f, 0.0f};

  static void Declare(plat::TypeBuilder<CircleScrapperBase>& t);

  // The last scrape removed material.
  bool IsRunning() const { return isRunning_; }
  bool IsInsideDestructibleTerrain() const { return isInsideDestructibleTerrain_; }
  // The scraper's world (x, z) at the last scrape.
  glm::vec2 PositionWorldSpace() const { return positionWorldSpace_; }

  void OnTriggerEnter(plat::Collider& other) override;
  void OnTriggerExit(plat::Collider& other) override;
  void Awake() override;

  ClipBounds GetBounds() const override;
  ClipperLib::Path GetVertices() const override;
  bool CheckBlockOverlapping(glm::vec2 p, float size) const override;

  // Clips every registered terrain once at the current position; true when
  // any of them lost material.
  virtual bool Scrape();

 protected:
  CircleScrapperBase() = default;

  bool isRunning_ = false;
  bool isInsideDestructibleTerrain_ = false;
  glm::vec2 positionWorldSpace_{0.0f, 0.0f};

 private:
  // (cos, sin) of each point's angle, for directionCount_ points.
  mutable std::vector<glm::vec2> directions_;
  mutable int directionCount_ = 0;
};

}  // namespace tulvane::brindle
