// Clip sequences on a terrain: the bytes choose a terrain (block size, grid,
// simplification tolerance, whether every overlapped block is processed) and
// a sequence of clips (scraper circles and arbitrary polygons, inside, across
// or outside the terrain). After every clip each block's mesh has finite
// vertices and no block holds more material than before beyond what the
// simplification tolerance and the rounding to integer points allow; nothing
// may crash, hang or leak. fuzz/seeds/clip holds the sequences that showed
// the rounding and the reversed slivers the measure allows for.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/racer/environment.h"
#include "game/scraping/destructible_terrain.h"
#include "game/scraping/vector_ex.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using tulvane::brindle::ClipBounds;
using tulvane::brindle::DestructibleTerrain;
using tulvane::brindle::VectorEx;

constexpr int kMaxClips = 48;
constexpr int kMaxGrid = 8;  // blocks along a side

// Any polygon as a clip shape, overlapping every block within its bounds.
class PolygonClip : public tulvane::brindle::IClip {
 public:
  explicit PolygonClip(Path path) : path_(std::move(path)) {
    glm::vec2 lo = VectorEx::ToVector2f(path_[0]), hi = lo;
    for (const IntPoint& p : path_) {
      lo = glm::min(lo, VectorEx::ToVector2f(p));
      hi = glm::max(hi, VectorEx::ToVector2f(p));
    }
    bounds_ = {lo, hi};
  }
  ClipBounds GetBounds() const override { return bounds_; }
  Path GetVertices() const override { return path_; }
  bool CheckBlockOverlapping(glm::vec2, float) const override { return true; }

 private:
  Path path_;
  ClipBounds bounds_;
};

// Shoelace area, integer units squared; holes count negative.
double Area(const Paths& paths) {
  double twice = 0;
  for (const Path& p : paths)
    for (std::size_t i = 0; i < p.size(); ++i) {
      const IntPoint& a = p[i];
      const IntPoint& b = p[(i + 1) % p.size()];
      twice += static_cast<double>(a.X) * static_cast<double>(b.Y) - static_cast<double>(b.X) * static_cast<double>(a.Y);
    }
  return twice / 2;
}

// The material a block's polygons hold as the clip reads them (non-zero
// winding, so a sliver simplified into the other orientation still counts as
// material), in integer units squared.
double Material(const Paths& paths) {
  Paths filled;
  ClipperLib::SimplifyPolygons(paths, filled, ClipperLib::pftNonZero);
  return Area(filled);
}

double ContourLength(const Paths& paths) {
  double sum = 0;
  for (const Path& p : paths)
    for (std::size_t i = 0; i < p.size(); ++i) {
      const IntPoint& a = p[i];
      const IntPoint& b = p[(i + 1) % p.size()];
      sum += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
    }
  return sum;
}

// A scraper's circle: `segments` points from its bottom, clockwise.
Path Circle(glm::vec2 centre, float diameter, int segments) {
  Path path;
  for (int i = 0; i < segments; ++i) {
    const float angle = (-90.0f - 360.0f / static_cast<float>(segments) * static_cast<float>(i)) * 3.14159265f / 180.0f;
    path.push_back(VectorEx::ToVector2i(
        {centre.x + 0.5f * diameter * std::cos(angle), centre.y + 0.5f * diameter * std::sin(angle)}));
  }
  return path;
}

void Run(FuzzedDataProvider& in) {
  const float blockSizes[] = {0.125f, 0.25f, 0.5f, 1.0f};
  const float blockSize = blockSizes[in.ConsumeIntegralInRange(0, 3)];
  const int nx = in.ConsumeIntegralInRange(1, kMaxGrid);
  const int ny = in.ConsumeIntegralInRange(1, kMaxGrid);
  const float percent = static_cast<float>(in.ConsumeIntegralInRange(0, 250)) / 10.0f;
  const bool everyBlock = in.ConsumeBool();
  const float w = blockSize * static_cast<float>(nx), h = blockSize * static_cast<float>(ny);

  plat::World world;
  world.CreateObject("Environment")->AddComponent<tulvane::brindle::Environment>()->destructibleTerrainMaterial =
      std::make_shared<plat::Material>();
  world.BeginBatch();
  plat::Object* o = world.CreateObject("Terrain");
  o->Tf().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // local X = world X, local Y = world Z
  auto* box = o->AddComponent<plat::BoxCollider>();
  box->SetSize({w, h, 0.5f});
  box->SetCenter({w / 2, h / 2, 0.25f});
  box->SetTrigger(true);
  auto* terrain = o->AddComponent<DestructibleTerrain>();
  terrain->blockSize = blockSize;
  terrain->simplifyEpsilonPercent = percent;
  terrain->clipEveryOverlappedBlock = everyBlock;
  world.EndBatch();
  brindle_fuzz::Check(world.ErrorCount() == 0, "a plain terrain failed its set-up");
  const double tolerance = static_cast<double>(tulvane::brindle::SimplifyEpsilon(percent, blockSize));

  // Clip coordinates reach a little beyond the terrain on every side.
  auto coordinate = [&](float span) {
    return -blockSize + (span + 2 * blockSize) * static_cast<float>(in.ConsumeIntegral<std::uint16_t>()) / 65535.0f;
  };
  for (int c = 0; c < kMaxClips && in.remaining_bytes() > 0; ++c) {
    Path path;
    if (in.ConsumeBool()) {
      const glm::vec2 centre{coordinate(w), coordinate(h)};
      const float diameter = 0.01f + 3.0f * static_cast<float>(in.ConsumeIntegral<std::uint8_t>()) / 255.0f;
      path = Circle(centre, diameter, in.ConsumeIntegralInRange(3, 24));
    } else {
      const int points = in.ConsumeIntegralInRange(1, 12);
      for (int i = 0; i < points; ++i) path.push_back(VectorEx::ToVector2i({coordinate(w), coordinate(h)}));
    }
    std::vector<double> before;
    for (const auto& b : terrain->Blocks()) before.push_back(Material(b->Polygons()));
    terrain->ExecuteClip(PolygonClip(path));
    const auto& blocks = terrain->Blocks();
    brindle_fuzz::Check(blocks.size() == before.size(), "a clip changed the number of blocks");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      brindle_fuzz::Check(static_cast<bool>(blocks[i]), "a clip destroyed a block");
      for (const glm::vec3& v : blocks[i]->GetMesh()->Vertices())
        brindle_fuzz::Check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z),
                            "a block mesh has a vertex that is not finite");
      const Paths& now = blocks[i]->Polygons();
      const double growth = Material(now) - before[i];
      // Clipper rounds every intersection to the integer grid, moving a
      // vertex by up to a unit: the outline may bulge by that much too.
      brindle_fuzz::Check(growth <= (tolerance + 1.0) * ContourLength(now) + 1.0,
                          "block " + std::to_string(i) + " gained " + std::to_string(growth) +
                              " units of material in clip " + std::to_string(c));
    }
  }
  world.Tick(1.0 / 60.0);  // the rebuilt colliders through one physics step
  brindle_fuzz::Check(world.ErrorCount() == 0, "a clip logged an error");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Run(in);
  return 0;
}
