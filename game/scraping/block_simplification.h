#pragma once
// Per-block polygon simplification. Points close to the bounds of the block
// being rebuilt are never removed, so neighbouring blocks keep matching
// vertices on their shared side; the simplified contour is also cut into the
// polylines that become the block's edge colliders (segments along a bound
// line are block borders and get none).
//
// The tolerance and the current block bounds are held once per world
// (Current()): the terrain sets them right before each block rebuild, and
// rebuilds never interleave.

#include <glm/glm.hpp>
#include <optional>
#include <polyclipping/clipper.hpp>
#include <vector>

namespace tulvane::brindle {

using EdgeChain = std::vector<glm::vec2>;
using EdgeChains = std::vector<EdgeChain>;

// Working lists of the simplification, kept by the caller from one polygon
// to the next so that a rebuild allocates nothing once they have grown.
struct SimplificationScratch {
  std::vector<int> mask;
  std::vector<int> flags;
};

class BlockSimplification {
 public:
  // Bits of GetMask: which bound line a point lies on.
  static constexpr int kLowerX = 1;
  static constexpr int kUpperX = 2;
  static constexpr int kLowerY = 4;
  static constexpr int kUpperY = 8;

  // The current world's simplification (an error with no world).
  static BlockSimplification& Current();

  // Tolerance in integer units; 0 keeps every point.
  ClipperLib::cInt epsilon = 0;
  ClipperLib::IntPoint currentLowerPoint;
  ClipperLib::IntPoint currentUpperPoint;

  // The simplified polygon, or nothing for a polygon of fewer than 2 points.
  // Appends the contour's collider polylines to outEdges.
  std::optional<ClipperLib::Path> Execute(const ClipperLib::Path& polygon,
                                          EdgeChains& outEdges) const;
  // The same into storage the caller keeps: the simplified polygon replaces
  // `out`, and the chains go into outEdges[edgeCount], outEdges[edgeCount + 1],
  // ... (existing entries are overwritten in place, missing ones added;
  // entries past the final edgeCount are left for the caller to drop).
  // False, with `out` and edgeCount unchanged, for fewer than 2 points.
  bool Execute(const ClipperLib::Path& polygon, ClipperLib::Path& out, EdgeChains& outEdges,
               size_t& edgeCount, SimplificationScratch& scratch) const;
  // Marks removable points between a and b with 1 in mask.
  void RamerDouglasPeucker(const ClipperLib::Path& polygon, std::vector<int>& mask, int a, int b,
                           int& removeCount) const;
  int GetMask(const ClipperLib::IntPoint& p) const;
  // True when p lies farther than epsilon inside all four current bounds.
  bool PointNotLieOnEdges(const ClipperLib::IntPoint& p) const;
};

}  // namespace tulvane::brindle
