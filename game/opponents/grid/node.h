#pragma once
// One cell of the pathfinding grid, with the search's costs.

#include "platform/core/math.h"

namespace tulvane::brindle {

class Node {
 public:
  Node() = default;
  Node(bool walkable, plat::Vec3 worldPosition, int gridX, int gridY, int penalty)
      : walkable(walkable),
        worldPosition(worldPosition),
        gridX(gridX),
        gridY(gridY),
        movementPenalty(penalty) {}

  bool walkable = false;
  plat::Vec3 worldPosition{0};
  int gridX = 0;
  int gridY = 0;
  int movementPenalty = 0;
  int gCost = 0;
  int hCost = 0;
  Node* parent = nullptr;

  int fCost() const { return gCost + hCost; }
  int HeapIndex() const { return heapIndex_; }
  void SetHeapIndex(int i) { heapIndex_ = i; }
  // Positive when this node ranks above `other`: lower fCost, then lower hCost.
  int CompareTo(const Node& other) const {
    int c = Cmp(fCost(), other.fCost());
    if (c == 0) c = Cmp(hCost, other.hCost);
    return -c;
  }

 private:
  static int Cmp(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
  int heapIndex_ = -1;
};

}  // namespace tulvane::brindle
