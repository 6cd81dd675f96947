#pragma once
// Samples a flat area into square cells: a cell is walkable when a collider
// on one of the walkable layers overlaps it, and its movement penalty is
// that of the layer found under it. The area is centred on the grid's
// object, and world points are looked up relative to that position too, so
// a grid works wherever it is placed. Rebuilt every second (moving
// colliders), into the same node array.

#include <utility>
#include <vector>

#include "game/opponents/grid/node.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"

namespace tulvane::brindle {

struct TerrainType {
  int terrainMask = 0;  // one physics layer
  int terrainPenalty = 0;
};

}  // namespace tulvane::brindle

namespace plat {
template <>
struct FieldTraits<tulvane::brindle::TerrainType> {
  static void Read(tulvane::brindle::TerrainType& v, const Json& j, FieldReader& r);
  static Json Write(const tulvane::brindle::TerrainType& v, FieldWriter& w);
};
}  // namespace plat

namespace tulvane::brindle {

class Grid : public plat::Component {
  PLAT_COMPONENT(Grid, plat::Component)
 public:
  bool displayGridGizmos = false;  // editor drawing only
  int unwalkableMask = 0;          // not used by the search
  plat::Vec2 gridWorldSize{10, 10};
  float nodeRadius = 0.5f;
  std::vector<TerrainType> walkableRegions;

  static void Declare(plat::TypeBuilder<Grid>& t);

  void Awake() override;
  void Start() override;

  int MaxSize() const { return gridSizeX_ * gridSizeY_; }
  int GridSizeX() const { return gridSizeX_; }
  int GridSizeY() const { return gridSizeY_; }
  int WalkableMask() const { return walkableMask_; }
  // The cell under `worldPosition`; positions outside the area give the
  // nearest border cell.
  virtual Node* NodeFromWorldPoint(plat::Vec3 worldPosition);
  virtual std::vector<Node*> GetNeighbours(const Node& node);
  Node* At(int x, int y) { return &grid_[static_cast<std::size_t>(x * gridSizeY_ + y)]; }
  // Samples every cell again now.
  void Rebuild();
  // How many times the node array was allocated (once for a grid's life).
  int Allocations() const { return allocations_; }

 protected:
  virtual plat::Routine CreateGrid();

 private:
  std::vector<std::pair<int, int>> walkableRegionsDictionary_;  // layer -> penalty, in region order
  int walkableMask_ = 0;
  std::vector<Node> grid_;
  float nodeDiameter_ = 1;
  int gridSizeX_ = 0;
  int gridSizeY_ = 0;
  int allocations_ = 0;
};

}  // namespace tulvane::brindle
