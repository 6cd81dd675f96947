#include "game/scraping/destructible_terrain.h"

#include <cmath>
#include <sstream>

#include "game/racer/environment.h"
#include "game/scraping/clip_reach.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace tulvane::brindle {

namespace {
// The terrain's values against its object's box, at check time as at set-up.
void CheckTerrain(const DestructibleTerrain& t, plat::BuildBudget& budget) {
  const auto* box = t.GetComponent<plat::BoxCollider>();
  if (!box) return;  // reported at set-up, where the box may have been added
  const glm::vec3 s = box->Size();
  const std::string size = "a terrain of " + plat::FormatNumber(s.x) + " x " +
                           plat::FormatNumber(s.y) + " world units is refused; ";
  if (!(s.x >= 0 && s.y >= 0)) throw plat::FieldError(size + "a side may not be negative");
  if (!(s.x <= DestructibleTerrain::kMaxSide && s.y <= DestructibleTerrain::kMaxSide)) {
    throw plat::FieldError(size + "a side may be at most " +
                           plat::FormatNumber(DestructibleTerrain::kMaxSide) +
                           " so that clip coordinates stay in the clipper's exact fast range");
  }
  budget.Spend("blocks", DestructibleTerrain::BlockCount(s, t.blockSize),
               DestructibleTerrain::kMaxBlocks);
}
}  // namespace

void DestructibleTerrain::Declare(plat::TypeBuilder<DestructibleTerrain>& t) {
  t.Field("blockSize", &DestructibleTerrain::blockSize)
      .Range(0.01, kMaxSide)
      .Field("simplifyEpsilonPercent", &DestructibleTerrain::simplifyEpsilonPercent)
      .Range(0, 100)
      .Field("depth", &DestructibleTerrain::depth)
      .Range(0, 100)
      .Field("epsilon", &DestructibleTerrain::epsilon)
      .Range(0, 100)
      .Field("clipEveryOverlappedBlock", &DestructibleTerrain::clipEveryOverlappedBlock)
      .Check(CheckTerrain);
}

double DestructibleTerrain::BlockCount(glm::vec3 size, float blockSize) {
  return std::floor(static_cast<double>(size.x) / blockSize) *
         std::floor(static_cast<double>(size.y) / blockSize);
}

void DestructibleTerrain::Clear() {
  // The terrain is inert first; its blocks go after, each on its own.
  std::vector<plat::Ref<DestructibleBlock>> made;
  made.swap(blocks_);
  grid_ = BlockGrid{};
  for (auto& b : made) {
    if (DestructibleBlock* block = b.Get()) {
      try {
        GetWorld().Destroy(&block->Obj());
      } catch (...) {
        // Out of memory again: the block stays, unused by an empty grid.
      }
    }
  }
}

void DestructibleTerrain::Awake() {
  Clear();
  BlockSimplification::Current().epsilon = SimplifyEpsilon(simplifyEpsilonPercent, blockSize);

  auto* box = GetComponent<plat::BoxCollider>();
  if (!box) {
    throw plat::MissingReferenceError("DestructibleTerrain '" + Obj().Path() +
                                      "' needs a BoxCollider on its object");
  }
  if (!(blockSize >= kMinBlockSize) || !(blockSize <= kMaxSide)) {
    std::ostringstream m;
    m << "DestructibleTerrain '" << Obj().Path() << "': blockSize must be " << kMinBlockSize
      << " to " << kMaxSide << ", got " << blockSize;
    throw plat::Error(m.str());
  }
  try {
    plat::BuildBudget budget;
    CheckTerrain(*this, budget);
  } catch (const plat::FieldError& e) {
    throw plat::Error("DestructibleTerrain '" + Obj().Path() + "': " + e.what());
  }
  const glm::vec3 c = box->Center();
  const glm::vec3 s = box->Size();

  const Environment* environment = GetWorld().FindObjectOfType<Environment>();
  if (!environment) {
    throw plat::MissingReferenceError("DestructibleTerrain '" + Obj().Path() +
                                      "' needs an Environment in the scene");
  }

  // Every precondition is checked before anything changes, so a refused
  // terrain keeps its box and has no grid.
  const int resolutionX = static_cast<int>(s.x / blockSize);
  const int resolutionY = static_cast<int>(s.y / blockSize);
  const glm::vec3 size(blockSize * resolutionX, blockSize * resolutionY, s.z);
  const glm::vec3 centre = size * 0.5f;
  box->SetSize(size);
  box->SetCenter(centre);
  // The collider keeps its centre in the world; the local origin becomes
  // the grid's lower-left corner.
  Tf().SetPosition(Tf().Position() + Tf().TransformVector(c - centre));

  grid_.depth = depth;
  grid_.resolutionX = resolutionX;
  grid_.resolutionY = resolutionY;
  grid_.width = blockSize * resolutionX;
  grid_.height = blockSize * resolutionY;
  grid_.blockSizeScaled = static_cast<ClipperLib::cInt>(blockSize * 100000.0f);

  material_ = environment->DestructibleTerrainMaterial();

  // A failure part way (memory) leaves no grid and no blocks, never a grid
  // whose blocks are missing.
  try {
    Initialize();
  } catch (...) {
    Clear();
    throw;
  }
}

void DestructibleTerrain::Initialize() {
  const int rx = grid_.resolutionX;
  const int ry = grid_.resolutionY;
  blocks_.assign(static_cast<size_t>(rx) * static_cast<size_t>(ry), nullptr);
  // A terrain read from a state dump has its blocks as children already, in
  // the order they were made: they keep their material.
  std::vector<DestructibleBlock*> existing;
  for (plat::Transform* c : Tf().Children())
    if (auto* b = c->Obj().GetComponent<DestructibleBlock>(); b && !c->Obj().IsDestroyed())
      existing.push_back(b);
  if (!existing.empty() && existing.size() == blocks_.size()) {
    size_t next = 0;
    for (int x = 0; x < rx; ++x)
      for (int y = 0; y < ry; ++y)
        blocks_[static_cast<size_t>(x) + static_cast<size_t>(rx) * static_cast<size_t>(y)] =
            existing[next++];
    return;
  }
  for (int x = 0; x < rx; ++x) {
    for (int y = 0; y < ry; ++y) {
      const ClipperLib::Paths square{InitialBlockSquare(x, y, grid_.blockSizeScaled)};
      DestructibleBlock* block = CreateBlock();
      blocks_[static_cast<size_t>(x) + static_cast<size_t>(rx) * static_cast<size_t>(y)] = block;
      UpdateBlockBounds(x, y);
      block->UpdateGeometryWithMoreVertices(square, grid_.width, grid_.height, grid_.depth,
                                            scratch_);
    }
  }
}

DestructibleBlock* DestructibleTerrain::CreateBlock() {
  plat::Object* o = GetWorld().CreateObject("DestructableBlock", &Tf());
  o->Tf().SetLocalRotation(plat::Quat(1, 0, 0, 0));
  o->Tf().SetLocalPosition(glm::vec3(0.0f));
  auto* block = o->AddComponent<DestructibleBlock>();
  block->SetMaterial(material_);
  return block;
}

void DestructibleTerrain::UpdateBlockBounds(int x, int y) const {
  brindle::UpdateBlockBounds(x, y, grid_);
}

DestructibleBlock* DestructibleTerrain::Block(int x, int y) const {
  if (x < 0 || y < 0 || x >= grid_.resolutionX || y >= grid_.resolutionY) return nullptr;
  if (blocks_.size() !=
      static_cast<size_t>(grid_.resolutionX) * static_cast<size_t>(grid_.resolutionY))
    return nullptr;
  return blocks_[static_cast<size_t>(x) +
                 static_cast<size_t>(grid_.resolutionX) * static_cast<size_t>(y)]
      .Get();
}

glm::vec2 DestructibleTerrain::GetPositionOffset() const {
  const glm::vec3 p = Tf().Position();
  return {p.x, p.z};
}

namespace {

// Column or row of a clip bound, truncated toward zero. The value is first
// held to a range that keeps every comparison of the caller, so huge bounds
// cannot overflow the conversion. False for a bound that is not a number.
bool CellOf(float bound, float blockSize, int resolution, int& cell) {
  const float q = bound / blockSize;
  if (std::isnan(q)) return false;
  const float limit = static_cast<float>(resolution) + 2.0f;
  cell = static_cast<int>(std::fmax(-limit, std::fmin(limit, q)));
  return true;
}

}  // namespace

bool DestructibleTerrain::ExecuteClip(const IClip& clip) {
  lastRebuilt_ = 0;
  BlockSimplification::Current().epsilon = SimplifyEpsilon(simplifyEpsilonPercent, blockSize);
  const ClipperLib::Path vertices = clip.GetVertices();
  const ClipBounds bounds = clip.GetBounds();
  const int rx = grid_.resolutionX;
  const int ry = grid_.resolutionY;

  int lx, ly, ux, uy;
  if (!CellOf(bounds.lowerPoint.x, blockSize, rx, lx) ||
      !CellOf(bounds.lowerPoint.y, blockSize, ry, ly) ||
      !CellOf(bounds.upperPoint.x, blockSize, rx, ux) ||
      !CellOf(bounds.upperPoint.y, blockSize, ry, uy)) {
    return false;
  }
  const int x0 = std::max(0, lx);
  if (x0 > rx - 1) return false;
  const int y0 = std::max(0, ly);
  if (y0 > ry - 1) return false;
  const int x1 = std::min(rx - 1, ux);
  if (x1 < 0) return false;
  const int y1 = std::min(ry - 1, uy);
  if (y1 < 0) return false;

  const bool skipUnreached = !clipEveryOverlappedBlock;
  if (skipUnreached) {
    reach_.Reset(vertices);
    if (!reach_.CutsAnything()) return false;
  }
  const ClipReach& reach = reach_;

  // The grid is whole (Block's check, made once for the loop).
  if (blocks_.size() != static_cast<size_t>(rx) * static_cast<size_t>(ry)) return false;
  bool removed = false;
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      DestructibleBlock* block =
          blocks_[static_cast<size_t>(x) + static_cast<size_t>(rx) * static_cast<size_t>(y)].Get();
      if (!block) continue;
      // A block the racers have emptied is passed over before the shape's
      // own overlap test; the tests only filter, so their order is free.
      ClipperLib::IntPoint lower, upper;
      if (skipUnreached && !block->MaterialBounds(lower, upper)) continue;
      const glm::vec2 centre((x + 0.5f) * blockSize, (y + 0.5f) * blockSize);
      if (!clip.CheckBlockOverlapping(centre, blockSize)) continue;
      if (skipUnreached && !reach.MayCut(lower, upper)) continue;

      const glm::vec3 before = block->MeshSize();
      const bool hadWalls = block->HasSideWalls();
      if (!clipper_) clipper_ = std::make_unique<ClipperLib::Clipper>();
      bool done = false;
      try {
        done = DifferenceOfBlock(*clipper_, block->Polygons(), vertices, solution_);
      } catch (...) {
        // A clipper that threw out of its Execute stays locked and refuses
        // every later difference: the next clip makes a new one.
        clipper_.reset();
        throw;
      }
      if (!done) {
        // The block keeps its material; the racer's next clip, a little
        // further on, cuts it again.
        if (!warnedDifference_)
          plat::Log::Warningf(
              "DestructibleTerrain '{}': a polygon difference failed; the block keeps its material",
              Obj().Path());
        warnedDifference_ = true;
        continue;
      }
      UpdateBlockBounds(x, y);
      block->UpdateGeometryWithMoreVertices(solution_, grid_.width, grid_.height, grid_.depth,
                                            scratch_);
      ++lastRebuilt_;
      const glm::vec3 after = block->MeshSize();

      // A block without side walls (an interior one before its first cut)
      // has a size with no depth; the cut that gives it walls adds depth.
      // Measure it as if it had had them, so that the first cut is judged by
      // the shrink of its footprint like every later one.
      float beforeLength = glm::length(before);
      if (!hadWalls && block->HasSideWalls()) {
        beforeLength = std::sqrt(beforeLength * beforeLength + grid_.depth * grid_.depth);
      }
      if (glm::length(after) + epsilon < beforeLength) removed = true;
    }
  }
  return removed;
}

PLAT_REGISTER(DestructibleTerrain);

}  // namespace tulvane::brindle
