#pragma once
// Where a clip polygon can cut. Whatever the fill rule, the region a
// polygon fills lies inside the convex hull of its points, so a block whose
// material box the hull does not overlap with positive area keeps its
// material unchanged under the difference; the terrain skips such blocks.

#include <polyclipping/clipper.hpp>
#include <vector>

namespace tulvane::brindle {

class ClipReach {
 public:
  ClipReach() = default;
  explicit ClipReach(const ClipperLib::Path& clip) { Reset(clip); }
  // The reach of another clip; the hull's storage is kept.
  void Reset(const ClipperLib::Path& clip);

  // False when the polygon fills no area at all (fewer than three points,
  // or all on one line).
  bool CutsAnything() const { return !hull_.empty(); }
  // False only when the clip cannot overlap the box [lower, upper] with
  // positive area; touching does not count.
  bool MayCut(const ClipperLib::IntPoint& lower, const ClipperLib::IntPoint& upper) const;

  // Counter-clockwise hull without collinear points; empty when degenerate.
  // A strictly convex clip is taken as it stands (counter-clockwise), so its
  // first point may differ from the general construction's.
  const ClipperLib::Path& Hull() const { return hull_; }

 private:
  void SetBox();

  ClipperLib::Path hull_;
  ClipperLib::Path points_;  // the general construction's sorted points
  ClipperLib::IntPoint lower_;
  ClipperLib::IntPoint upper_;
};

}  // namespace tulvane::brindle
