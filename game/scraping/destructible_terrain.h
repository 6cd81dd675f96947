#pragma once
// The scrapeable surface layer of one stretch of course: a flat slab cut
// into a grid of square blocks, each holding its remaining material as
// integer polygons. A clip shape is subtracted from every block it
// overlaps; the terrain reports whether that really removed material.
//
// The terrain plane is the object's local X and Y, measured from its origin,
// which after set-up is the grid's lower-left corner. Clip positions are
// world (x, z) minus the object's world (x, z), so the object's X must be
// the world X, its Y the world Z and its local -Z must face up, unscaled.

#include <memory>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "game/scraping/block_clip.h"
#include "game/scraping/clip.h"
#include "game/scraping/clip_reach.h"
#include "game/scraping/destructible_block.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace tulvane::brindle {

class DestructibleTerrain : public plat::Component {
  PLAT_COMPONENT(DestructibleTerrain, plat::Component)
 public:
  // Clip coordinates are measured from the terrain's corner; beyond this
  // many world units they pass 1.07e9 integer units, where the polygon
  // clipper leaves its fast exact range.
  static constexpr float kMaxSide = 10700.0f;
  // Smallest block: 1000 integer units a side, and finite simplification
  // (files are held to 0.01 in double precision).
  static constexpr float kMinBlockSize = 0.01f;
  // Blocks one level may make across its terrains: each is an object with a
  // mesh and edge colliders (the longest course makes 16,320).
  static constexpr double kMaxBlocks = 100000;
  // Blocks of a box of `size` cut into squares of `blockSize`, in double
  // precision (a count beyond any integer is still a count).
  static double BlockCount(glm::vec3 size, float blockSize);

  float blockSize = 1.0f;
  float simplifyEpsilonPercent = 0.0f;
  float depth = 1.0f;
  // Least shrink of a block's rendered size (world units) that counts as
  // removed material.
  float epsilon = 0.005f;
  // Process every overlapped block completely, as the plain algorithm does,
  // instead of skipping blocks whose material the clip cannot reach (empty
  // ones included). Both give the same removal answers, block bounds and,
  // within the simplification tolerance, remaining areas.
  bool clipEveryOverlappedBlock = false;

  static void Declare(plat::TypeBuilder<DestructibleTerrain>& t);

  // Set-up from the object's box collider; needs the scene's Environment.
  void Awake() override;

  // Subtracts the clip polygon from the overlapped blocks; true when the
  // rendered size of at least one of them shrank by more than epsilon.
  bool ExecuteClip(const IClip& clip);
  // The object's world (x, z): a scraper subtracts it from its own.
  glm::vec2 GetPositionOffset() const;

  int ResolutionX() const { return grid_.resolutionX; }
  int ResolutionY() const { return grid_.resolutionY; }
  float Width() const { return grid_.width; }
  float Height() const { return grid_.height; }
  ClipperLib::cInt BlockSizeScaled() const { return grid_.blockSizeScaled; }
  const std::shared_ptr<plat::Material>& Material() const { return material_; }
  // Block (x, y), or null outside the grid.
  DestructibleBlock* Block(int x, int y) const;
  const std::vector<plat::Ref<DestructibleBlock>>& Blocks() const { return blocks_; }
  // Blocks that the last ExecuteClip rebuilt.
  int LastClipRebuiltBlocks() const { return lastRebuilt_; }

 private:
  void Initialize();
  // Back to no grid and no blocks: what a refused or failed set-up leaves.
  void Clear();
  DestructibleBlock* CreateBlock();
  void UpdateBlockBounds(int x, int y) const;

  BlockGrid grid_;
  std::shared_ptr<plat::Material> material_;
  std::vector<plat::Ref<DestructibleBlock>> blocks_;
  ClipperLib::Paths solution_;  // reused between blocks
  // One clipper for all of the terrain's differences, made on first use.
  std::unique_ptr<ClipperLib::Clipper> clipper_;
  bool warnedDifference_ = false;  // a failed difference is logged once a terrain
  BlockRebuildScratch scratch_;    // shared by the blocks' rebuilds
  ClipReach reach_;                // of the current clip
  int lastRebuilt_ = 0;
};

}  // namespace tulvane::brindle
