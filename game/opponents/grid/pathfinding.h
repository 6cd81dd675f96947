#pragma once
// A* over the grid on the same object: diagonal steps cost 14, straight
// ones 10, plus the entered cell's penalty. The waypoints are the cells
// where the path changes direction.

#include <functional>
#include <vector>

#include "game/opponents/grid/grid.h"
#include "platform/core/ref.h"

namespace tulvane::brindle {

using PathCallback = std::function<void(const std::vector<plat::Vec3>&, bool)>;

struct PathRequest {
  plat::Vec3 pathStart{0};
  plat::Vec3 pathEnd{0};
  PathCallback callback;
};

struct PathResult {
  std::vector<plat::Vec3> path;
  bool success = false;
  PathCallback callback;
};

class Pathfinding : public plat::Component {
  PLAT_COMPONENT(Pathfinding, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<Pathfinding> auto&) {}

  void Awake() override;
  // One search, at once; `callback` gets the result.
  virtual void FindPath(const PathRequest& request,
                        const std::function<void(PathResult)>& callback);

  static int GetDistance(const Node& a, const Node& b);

 private:
  std::vector<plat::Vec3> RetracePath(Node* start, Node* end);
  plat::Ref<Grid> grid_;
};

}  // namespace tulvane::brindle
