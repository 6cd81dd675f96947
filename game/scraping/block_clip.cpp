/*
 * Cuts a clip polygon out of one grid block in integer coordinates and rebuilds the block's
 * geometry from what is left. ClipBlock works out the difference first, then stores the block's
 * bounds in the world's shared BlockSimplification, and the rebuild reads those bounds while it
 * simplifies. The bounds stay set afterwards, so they describe the block clipped last.
 */
#include "game/scraping/block_clip.h"

namespace tulvane::brindle {

ClipperLib::cInt SimplifyEpsilon(float simplifyEpsilonPercent, float blockSize) {
  // 50 percent of a block of size 2 gives 0.5 × 2 × 100000 = 100000 units.
  const float value = (simplifyEpsilonPercent / 100.0f) * blockSize * 100000.0f;
  return static_cast<ClipperLib::cInt>(value);
}

ClipperLib::Path InitialBlockSquare(int x, int y, ClipperLib::cInt blockSizeScaled) {
  const ClipperLib::cInt s = blockSizeScaled;
  const ClipperLib::cInt x0 = x * s;
  const ClipperLib::cInt x1 = (x + 1) * s;
  const ClipperLib::cInt y0 = y * s;
  const ClipperLib::cInt y1 = (y + 1) * s;
  // Block (2, 0) with s = 100 spans x 200 to 300 and y 0 to 100; its right side is computed
  // exactly as block (3, 0) computes its left one.
  return {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
}

void UpdateBlockBounds(int x, int y, const BlockGrid& grid) {
  const ClipperLib::cInt s = grid.blockSizeScaled;
  // With s = 100 and four columns, column 0 gets the lower bound -100 and column 3 the upper bound
  // 500, so points on the rim at 0 or 400 match no bound in GetMask.
  const ClipperLib::cInt lx = x == 0 ? -1 : x;
  const ClipperLib::cInt ly = y == 0 ? -1 : y;
  const ClipperLib::cInt ux = x + 1 == grid.resolutionX ? grid.resolutionX + 1 : x + 1;
  const ClipperLib::cInt uy = y + 1 == grid.resolutionY ? grid.resolutionY + 1 : y + 1;
  BlockSimplification& simplification = BlockSimplification::Current();
  simplification.currentLowerPoint = {lx * s, ly * s};
  simplification.currentUpperPoint = {ux * s, uy * s};
}

bool DifferenceOfBlock(const ClipperLib::Paths& polygons, const ClipperLib::Path& vertices,
                       ClipperLib::Paths& solution) {
  // A clipper of its own, used once: nothing to empty.
  ClipperLib::Clipper clipper;
  clipper.AddPaths(polygons, ClipperLib::ptSubject, true);
  clipper.AddPath(vertices, ClipperLib::ptClip, true);
  solution.clear();
  return clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftNonZero,
                         ClipperLib::pftNonZero);
}

bool DifferenceOfBlock(ClipperLib::Clipper& clipper, const ClipperLib::Paths& polygons,
                       const ClipperLib::Path& vertices, ClipperLib::Paths& solution) {
  // Emptied first as well: a difference that threw part way leaves paths.
  clipper.Clear();
  clipper.AddPaths(polygons, ClipperLib::ptSubject, true);
  clipper.AddPath(vertices, ClipperLib::ptClip, true);
  solution.clear();
  const bool done = clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftNonZero,
                                    ClipperLib::pftNonZero);
  clipper.Clear();
  return done;
}

void ClipBlock(const ClipperLib::Paths& polygons, const ClipperLib::Path& vertices, int x, int y,
               const BlockGrid& grid, BlockGeometry& geometry) {
  // A list of its own, because DifferenceOfBlock clears its output and `polygons` may be the
  // geometry's own list, which has to survive a failed difference.
  ClipperLib::Paths solution;
  if (!DifferenceOfBlock(polygons, vertices, solution)) return;  // the block keeps its material
  UpdateBlockBounds(x, y, grid);
  UpdateGeometryWithMoreVertices(solution, grid.width, grid.height, grid.depth, geometry);
}

}  // namespace tulvane::brindle
