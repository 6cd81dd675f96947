#pragma once
// A found path made ready for smooth steering: each waypoint gets a turn
// boundary a turning distance before it, a line across the path that, once
// crossed, moves the follower on to the next waypoint; the last boundary,
// through the last waypoint, is the finish line. Works in the x-z plane,
// where 2-vectors hold (x, z).

#include <vector>

#include "platform/core/math.h"

namespace tulvane::brindle {

struct Line {
  static constexpr float verticalLineGradient = 100000;

  float gradient = 0;
  float y_intercept = 0;
  plat::Vec2 pointOnLine_1{0};
  plat::Vec2 pointOnLine_2{0};
  float gradientPerpendicular = 0;
  bool approachSide = false;

  Line() = default;
  Line(plat::Vec2 pointOnLine, plat::Vec2 pointPerpendicularToLine);

  bool GetSide(plat::Vec2 p) const;
  bool HasCrossedLine(plat::Vec2 p) const { return GetSide(p) != approachSide; }
  float DistanceFromPoint(plat::Vec2 p) const;
};

class Path {
 public:
  Path(std::vector<plat::Vec3> waypoints, plat::Vec3 startPos, float turnDst, float stoppingDst);

  const std::vector<plat::Vec3> lookPoints;
  std::vector<Line> turnBoundaries;
  const int finishLineIndex;
  int slowDownIndex = 0;
};

inline plat::Vec2 ToXZ(plat::Vec3 v) {
  return {v.x, v.z};
}

}  // namespace tulvane::brindle
