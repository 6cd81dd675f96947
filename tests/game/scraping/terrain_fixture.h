#pragma once
// A small scene for the terrain tests: a world with an Environment, terrains
// made from a box collider, clip shapes of any polygon, and measures of a
// terrain's remaining material.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/racer/environment.h"
#include "game/scraping/circle_scrappers.h"
#include "game/scraping/destructible_terrain.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "scraping_test_support.h"

namespace tulvane::brindle::testing {

// Any polygon as a clip shape; its overlap test says yes to every block in
// its bounds, so the terrain decides by the polygon alone.
class PolygonClip : public IClip {
 public:
  explicit PolygonClip(ClipperLib::Path path) : path_(std::move(path)) {
    if (path_.empty()) return;
    glm::vec2 lo = VectorEx::ToVector2f(path_[0]);
    glm::vec2 hi = lo;
    for (const ClipperLib::IntPoint& p : path_) {
      lo = glm::min(lo, VectorEx::ToVector2f(p));
      hi = glm::max(hi, VectorEx::ToVector2f(p));
    }
    bounds_ = {lo, hi};
  }
  PolygonClip(ClipperLib::Path path, ClipBounds bounds) : path_(std::move(path)), bounds_(bounds) {}

  ClipBounds GetBounds() const override { return bounds_; }
  ClipperLib::Path GetVertices() const override { return path_; }
  bool CheckBlockOverlapping(glm::vec2, float) const override { return true; }

 private:
  ClipperLib::Path path_;
  ClipBounds bounds_;
};

// Axis-aligned rectangle [x0, x1] × [y0, y1] in world units, counter-clockwise.
inline ClipperLib::Path Rect(float x0, float y0, float x1, float y1) {
  return {VectorEx::ToVector2i({x0, y0}), VectorEx::ToVector2i({x1, y0}),
          VectorEx::ToVector2i({x1, y1}), VectorEx::ToVector2i({x0, y1})};
}

struct TerrainSetup {
  glm::vec3 boxSize{4.0f, 4.0f, 0.5f};
  glm::vec3 boxCenter{0.0f};
  float blockSize = 1.0f;
  float simplifyEpsilonPercent = 0.0f;
  glm::vec3 position{0.0f};
  // Local X = world X, local Y = world Z, local -Z up.
  glm::vec3 eulerDegrees{90.0f, 0.0f, 0.0f};
  bool literal = false;
  bool trigger = true;
};

class TerrainTest : public ScrapingTest {
 protected:
  void SetUp() override {
    ScrapingTest::SetUp();
    material = std::make_shared<plat::Material>();
    plat::Object* env = world.CreateObject("Environment");
    env->AddComponent<Environment>()->destructibleTerrainMaterial = material;
  }

  // A terrain whose fields are set before its set-up runs, as a scene does.
  DestructibleTerrain* MakeTerrain(const TerrainSetup& setup, const char* name = "Terrain") {
    world.BeginBatch();
    plat::Object* o = world.CreateObject(name);
    o->Tf().SetPosition(setup.position);
    o->Tf().SetLocalEulerAngles(setup.eulerDegrees);
    auto* box = o->AddComponent<plat::BoxCollider>();
    box->SetSize(setup.boxSize);
    box->SetCenter(setup.boxCenter);
    box->SetTrigger(setup.trigger);
    auto* terrain = o->AddComponent<DestructibleTerrain>();
    terrain->blockSize = setup.blockSize;
    terrain->simplifyEpsilonPercent = setup.simplifyEpsilonPercent;
    terrain->clipEveryOverlappedBlock = setup.literal;
    world.EndBatch();
    return terrain;
  }

  // Frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0 / 60.0);
  }

  std::shared_ptr<plat::Material> material;
};

// Remaining material of the whole terrain, integer units².
inline double TerrainArea(const DestructibleTerrain& t) {
  double sum = 0.0;
  for (const auto& b : t.Blocks()) sum += SignedArea(b->Polygons());
  return sum;
}

// Total contour length of a block's material, integer units.
inline double ContourLength(const ClipperLib::Paths& paths) {
  double sum = 0.0;
  for (const ClipperLib::Path& p : paths) {
    for (size_t i = 0; i < p.size(); ++i) {
      const ClipperLib::IntPoint& a = p[i];
      const ClipperLib::IntPoint& b = p[(i + 1) % p.size()];
      sum += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
    }
  }
  return sum;
}

inline double ContourLength(const DestructibleTerrain& t) {
  double sum = 0.0;
  for (const auto& b : t.Blocks()) sum += ContourLength(b->Polygons());
  return sum;
}

}  // namespace tulvane::brindle::testing
