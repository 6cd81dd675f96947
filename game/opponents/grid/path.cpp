/*
 * Turns a list of waypoints into lines that a follower tests its position against. Path builds one
 * Line per waypoint, each from a point on it and a point on the side the follower comes from, then
 * walks back from the end to find where slowing down starts.
 */
#include "game/opponents/grid/path.h"

namespace tulvane::brindle {

Line::Line(plat::Vec2 a, plat::Vec2 q) {
  float dx = a.x - q.x;
  // The large constant stands for an infinite slope and avoids dividing by zero. For a = (0, 5)
  // and q = (0, 0) the line's own gradient becomes -0.00001, almost flat across the path.
  gradientPerpendicular = dx == 0 ? verticalLineGradient : (a.y - q.y) / dx;
  gradient = gradientPerpendicular == 0 ? verticalLineGradient : -1 / gradientPerpendicular;
  y_intercept = a.y - gradient * a.x;
  pointOnLine_1 = a;
  pointOnLine_2 = a + plat::Vec2(1, gradient);
  approachSide = GetSide(q);
}

bool Line::GetSide(plat::Vec2 p) const {
  return (p.x - pointOnLine_1.x) * (pointOnLine_2.y - pointOnLine_1.y) >
         (p.y - pointOnLine_1.y) * (pointOnLine_2.x - pointOnLine_1.x);
}

float Line::DistanceFromPoint(plat::Vec2 p) const {
  float c = p.y - gradientPerpendicular * p.x;
  float x = (c - y_intercept) / (gradient - gradientPerpendicular);
  float y = y_intercept + gradient * x;
  return glm::distance(p, plat::Vec2(x, y));
}

Path::Path(std::vector<plat::Vec3> waypoints, plat::Vec3 startPos, float turnDst, float stoppingDst)
    : lookPoints(std::move(waypoints)), finishLineIndex(static_cast<int>(lookPoints.size()) - 1) {
  turnBoundaries.resize(lookPoints.size());
  plat::Vec2 previous = ToXZ(startPos);
  plat::Vec2 direction{0, 1};
  for (std::size_t i = 0; i < lookPoints.size(); ++i) {
    plat::Vec2 current = ToXZ(lookPoints[i]);
    plat::Vec2 delta = current - previous;
    // A waypoint on top of the previous one keeps the last direction
    // instead of normalising a zero vector.
    if (glm::dot(delta, delta) > 1e-12f) direction = glm::normalize(delta);
    plat::Vec2 boundary =
        static_cast<int>(i) == finishLineIndex ? current : current - direction * turnDst;
    turnBoundaries[i] = Line(boundary, previous - direction * turnDst);
    previous = boundary;
  }
  // With gaps of 4 and a stoppingDst of 10 the sum runs 4, 8, 12, so slowing starts two waypoints
  // before the last. A shorter path keeps index 0 and slows from the outset.
  float fromEnd = 0;
  for (int i = finishLineIndex; i > 0; --i) {
    fromEnd += glm::distance(lookPoints[static_cast<std::size_t>(i)],
                             lookPoints[static_cast<std::size_t>(i - 1)]);
    if (fromEnd > stoppingDst) {
      slowDownIndex = i;
      break;
    }
  }
}

}  // namespace tulvane::brindle
