#pragma once
// One block's share of a terrain clip, as plain code over integer polygons:
// the block bounds that steer the simplification, the polygon difference and
// the rebuild. The terrain component loops over the blocks a clip overlaps
// and calls ClipBlock for each.

#include <glm/glm.hpp>
#include <polyclipping/clipper.hpp>

#include "game/scraping/block_geometry.h"

namespace tulvane::brindle {

// The layout of a terrain's block grid, as the per-block steps need it.
struct BlockGrid {
  int resolutionX = 0;
  int resolutionY = 0;
  ClipperLib::cInt blockSizeScaled = 0;  // blockSize in integer units
  float width = 0.0f;                    // span of the texture coordinates
  float height = 0.0f;
  float depth = 1.0f;  // thickness of the side walls
};

// Simplification tolerance in integer units: (percent / 100) × blockSize ×
// 100000 in single precision, truncated.
ClipperLib::cInt SimplifyEpsilon(float simplifyEpsilonPercent, float blockSize);

// The initial material of block (x, y): one counter-clockwise square.
ClipperLib::Path InitialBlockSquare(int x, int y, ClipperLib::cInt blockSizeScaled);

// Sets the current world's BlockSimplification bounds for block (x, y). A side shared
// with a neighbour is bounded by the block's own side; a side on the grid's
// rim is bounded one block outside the terrain, so contour along the rim is
// ordinary contour (simplified, with colliders).
void UpdateBlockBounds(int x, int y, const BlockGrid& grid);

// polygons minus the clip polygon, non-zero fill for both. Outer contours of
// the solution have positive area, holes negative. False when the polygon
// library could not work the difference out (it gives up on some
// near-degenerate shapes, and on running out of memory part way): its
// empty answer is then no result, and the block must keep its material.
[[nodiscard]] bool DifferenceOfBlock(const ClipperLib::Paths& polygons,
                                     const ClipperLib::Path& vertices, ClipperLib::Paths& solution);
// The same with a clipper the caller keeps between differences, which keeps
// its working lists' storage; it is emptied before and after.
[[nodiscard]] bool DifferenceOfBlock(ClipperLib::Clipper& clipper,
                                     const ClipperLib::Paths& polygons,
                                     const ClipperLib::Path& vertices, ClipperLib::Paths& solution);

// Clips block (x, y), whose current material is `polygons`, and rebuilds its
// geometry (unless the difference failed: then the block is left alone).
// `polygons` may be geometry.polygons. The caller sets
// BlockSimplification::Current().epsilon for the terrain first.
void ClipBlock(const ClipperLib::Paths& polygons, const ClipperLib::Path& vertices, int x, int y,
               const BlockGrid& grid, BlockGeometry& geometry);

// Whether a rebuild that took the rendered size from `before` to `after`
// counts as removed material.
inline bool CountsAsRemoval(glm::vec3 before, glm::vec3 after, float epsilon) {
  return glm::length(after) + epsilon < glm::length(before);
}

}  // namespace tulvane::brindle
