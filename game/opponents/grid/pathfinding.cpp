/*
 * Searches the grid for the cheapest route between two world points and reduces it to waypoints.
 * FindPath runs the whole search in one call and keeps costs and parents in the grid's own nodes,
 * so searches sharing a grid must not overlap. RetracePath then follows those parents back from
 * the goal.
 */
#include "game/opponents/grid/pathfinding.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "game/opponents/grid/heap.h"
#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(Pathfinding);

void Pathfinding::Awake() {
  grid_ = Obj().GetComponent<Grid>();
}

int Pathfinding::GetDistance(const Node& a, const Node& b) {
  int dx = std::abs(a.gridX - b.gridX), dy = std::abs(a.gridY - b.gridY);
  // Diagonal steps cover the shorter axis and straight ones the rest: offsets of 5 and 2 give 14 *
  // 2 + 10 * 3 = 58. Penalties are left out, so with none below zero the estimate never exceeds
  // the real cost.
  return 14 * std::min(dx, dy) + 10 * (std::max(dx, dy) - std::min(dx, dy));
}

void Pathfinding::FindPath(const PathRequest& request,
                           const std::function<void(PathResult)>& callback) {
  if (!grid_) throw plat::MissingReferenceError("Pathfinding: no Grid on " + Obj().Name());
  PathResult result{{}, false, request.callback};
  Node* start = grid_->NodeFromWorldPoint(request.pathStart);
  Node* goal = grid_->NodeFromWorldPoint(request.pathEnd);
  if (!start || !goal || !start->walkable || !goal->walkable) {
    callback(std::move(result));
    return;
  }
  start->parent = start;
  start->gCost = 0;
  start->hCost = GetDistance(*start, *goal);
  Heap<Node> open(grid_->MaxSize());
  std::unordered_set<const Node*> closed;
  open.Add(start);
  while (open.Count() > 0) {
    Node* n = open.RemoveFirst();
    closed.insert(n);
    if (n == goal) {
      result.path = RetracePath(start, goal);
      // FollowPath reads the first waypoint unchecked, so a route without waypoints must not count
      // as a success.
      result.success = !result.path.empty();
      callback(std::move(result));
      return;
    }
    for (Node* m : grid_->GetNeighbours(*n)) {
      if (!m->walkable || closed.count(m)) continue;
      int cost = n->gCost + GetDistance(*n, *m) + m->movementPenalty;
      bool inOpen = open.Contains(m);
      // Costs left by an earlier search may still be in the node, so a cell not yet open takes the
      // new cost whatever gCost says. For an open cell the lower cost can only raise its rank, as
      // UpdateItem requires.
      if (cost < m->gCost || !inOpen) {
        m->gCost = cost;
        m->hCost = GetDistance(*m, *goal);
        m->parent = n;
        if (inOpen)
          open.UpdateItem(m);
        else
          open.Add(m);
      }
    }
  }
  // The open set ran out before the goal was reached: the result goes back with an empty path and
  // success false.
  callback(std::move(result));
}

std::vector<plat::Vec3> Pathfinding::RetracePath(Node* start, Node* end) {
  std::vector<Node*> cells;  // end first
  for (Node* n = end; n && n != start; n = n->parent) cells.push_back(n);
  std::vector<plat::Vec3> waypoints;
  plat::Vec2 oldDirection{0, 0};
  for (std::size_t i = 1; i < cells.size(); ++i) {
    plat::Vec2 direction(static_cast<float>(cells[i - 1]->gridX - cells[i]->gridX),
                         static_cast<float>(cells[i - 1]->gridY - cells[i]->gridY));
    plat::Vec2 d = direction - oldDirection;
    if (glm::dot(d, d) >= 1e-10f) {
      waypoints.push_back(cells[i]->worldPosition);
      oldDirection = direction;
    }
  }
  std::reverse(waypoints.begin(), waypoints.end());
  return waypoints;
}

}  // namespace tulvane::brindle
