#pragma once
// A 2D chain of edges. Nothing simulates 2D physics: the component keeps
// its points for the code that builds and reads them.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace plat {

class EdgeCollider2D : public Component {
  PLAT_COMPONENT(EdgeCollider2D, Component)

 public:
  std::vector<Vec2> Points() const { return points_; }
  const std::vector<Vec2>& PointsRef() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  int PointCount() const { return static_cast<int>(points_.size()); }
  int EdgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

  static void Declare(TypeBuilder<EdgeCollider2D>& t);

 private:
  std::vector<Vec2> points_;
};

}  // namespace plat
