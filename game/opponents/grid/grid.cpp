/*
 * Divides a rectangle around the object into cells, samples each against physics, and hands out
 * pointers to them for path searches. Awake turns the authored sizes and regions into cell counts,
 * a layer mask and a layer-to-penalty list, which the routine begun in Start feeds to Rebuild
 * again and again. World and neighbour look-ups read the same node array, so they rely on those
 * counts. Rebuild overwrites nodes in place, which also wipes the search costs and parents stored
 * in them.
 */
#include "game/opponents/grid/grid.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"

namespace plat {

void FieldTraits<tulvane::brindle::TerrainType>::Read(tulvane::brindle::TerrainType& v,
                                                      const Json& j, FieldReader&) {
  if (!j.is_object()) detail::WrongType("an object", j);
  // Integers as every field reads them: never wrapped.
  if (j.contains("terrainMask"))
    v.terrainMask = detail::ReadInteger<int>(j["terrainMask"], "an integer");
  if (j.contains("terrainPenalty"))
    v.terrainPenalty = detail::ReadInteger<int>(j["terrainPenalty"], "an integer");
}

Json FieldTraits<tulvane::brindle::TerrainType>::Write(const tulvane::brindle::TerrainType& v,
                                                       FieldWriter&) {
  return Json{{"terrainMask", v.terrainMask}, {"terrainPenalty", v.terrainPenalty}};
}

}  // namespace plat

namespace tulvane::brindle {

namespace {
// Nodes a grid may have (the shipped one has 900).
constexpr double kMaxNodes = 250000;
}  // namespace

PLAT_REGISTER(Grid);

void Grid::Declare(plat::TypeBuilder<Grid>& t) {
  t.Field("displayGridGizmos", &Grid::displayGridGizmos)
      .Field("unwalkableMask", &Grid::unwalkableMask)
      .Range(-2147483648, 2147483647)
      .Field("gridWorldSize", &Grid::gridWorldSize)
      .Range(0, 10700)
      .Field("nodeRadius", &Grid::nodeRadius)
      .Range(0.01, 1000)
      .Field("walkableRegions", &Grid::walkableRegions)
      .Check([](const Grid& g, plat::BuildBudget& budget) {
        // Each node is a physics query at the start and a node in every path search.
        const double d = 2.0 * g.nodeRadius;
        // Computed in doubles because the allowed ranges reach about 535000 cells a side (10700 /
        // 0.02), whose square overflows an int. The default 10 by 10 area with radius 0.5 spends
        // 100.
        budget.Spend("grid nodes",
                     std::nearbyint(g.gridWorldSize.x / d) * std::nearbyint(g.gridWorldSize.y / d),
                     kMaxNodes);
      });
}

void Grid::Awake() {
  nodeDiameter_ = nodeRadius * 2;
  // Halves go to the even integer.
  gridSizeX_ = static_cast<int>(std::nearbyint(gridWorldSize.x / nodeDiameter_));
  gridSizeY_ = static_cast<int>(std::nearbyint(gridWorldSize.y / nodeDiameter_));
  walkableMask_ = 0;
  walkableRegionsDictionary_.clear();
  for (const TerrainType& region : walkableRegions) {
    walkableMask_ |= region.terrainMask;
    // A zero mask has no bit to take a logarithm of, and a negative one has bit 31 set; neither
    // gets a penalty entry. The cast below keeps the highest set bit: mask 256 gives layer 8, mask
    // 6 gives layer 2.
    if (region.terrainMask <= 0) continue;
    int layer =
        static_cast<int>(std::log2(static_cast<double>(static_cast<unsigned>(region.terrainMask))));
    bool known = false;
    for (auto& [l, penalty] : walkableRegionsDictionary_)
      if (l == layer) known = true;
    // The first region that names a layer sets its penalty; later ones for that layer are ignored.
    if (!known) walkableRegionsDictionary_.emplace_back(layer, region.terrainPenalty);
  }
}

void Grid::Start() {
  // Sampled before the first frame, not at creation: the colliders of the
  // objects after this one in the scene exist by then.
  StartRoutine(CreateGrid());
}

void Grid::Rebuild() {
  std::size_t cells = static_cast<std::size_t>(std::max(0, gridSizeX_) * std::max(0, gridSizeY_));
  // Reallocated only when the cell count changes, so node pointers stay valid across rebuilds.
  if (grid_.size() != cells) {
    grid_.assign(cells, Node{});
    ++allocations_;
  }
  // Fixed axes, so turning the object does not turn the grid. At the origin with the default
  // fields the corner is at x -5, z -5, and cell (0, 0) is centred on -4.5, -4.5.
  plat::Vec3 right = plat::axis::kRight, forward = plat::axis::kForward;
  plat::Vec3 corner =
      Tf().Position() - right * (gridWorldSize.x / 2) - forward * (gridWorldSize.y / 2);
  for (int x = 0; x < gridSizeX_; ++x) {
    for (int y = 0; y < gridSizeY_; ++y) {
      plat::Vec3 p = corner + right * (x * nodeDiameter_ + nodeRadius) +
                     forward * (y * nodeDiameter_ + nodeRadius);
      bool walkable = false;
      for (auto& [layer, penalty] : walkableRegionsDictionary_) {
        if (!plat::Physics::OverlapSphere(p, nodeRadius, 1 << layer).empty()) {
          walkable = true;
          break;
        }
      }
      // Stays 0 when the ray, which runs from 50 above the cell to 50 below it, hits nothing or
      // hits a layer without an entry.
      int movementPenalty = 0;
      plat::RaycastHit hit;
      if (walkable &&
          plat::Physics::Raycast(p + plat::axis::kUp * 50.0f, -plat::axis::kUp, 100, walkableMask_,
                                 hit) &&
          hit.object) {
        for (auto& [layer, penalty] : walkableRegionsDictionary_)
          if (layer == hit.object->Layer()) movementPenalty = penalty;
      }
      // Fresh costs for every rebuild, in the same storage.
      *At(x, y) = Node(walkable, p, x, y, movementPenalty);
    }
  }
}

plat::Routine Grid::CreateGrid() {
  for (;;) {
    Rebuild();
    co_await plat::WaitForSeconds{1};
  }
}

Node* Grid::NodeFromWorldPoint(plat::Vec3 w) {
  // No cells exist before the first Rebuild; FindPath treats the null as a failed search.
  if (grid_.empty()) return nullptr;
  // Relative to the grid's own position, where its cells are laid out.
  plat::Vec3 local = w - Tf().Position();
  float fx = plat::Clamp01((local.x + gridWorldSize.x / 2) / gridWorldSize.x);
  float fz = plat::Clamp01((local.z + gridWorldSize.y / 2) / gridWorldSize.y);
  // Scaling by the count minus one keeps a fraction of 1 on the last index. With 10 cells the
  // middle gives 4.5, which rounds to 4.
  int x = static_cast<int>(std::nearbyint((gridSizeX_ - 1) * fx));
  int y = static_cast<int>(std::nearbyint((gridSizeY_ - 1) * fz));
  return At(x, y);
}

std::vector<Node*> Grid::GetNeighbours(const Node& node) {
  std::vector<Node*> out;
  out.reserve(8);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      int x = node.gridX + dx, y = node.gridY + dy;
      if (x >= 0 && x < gridSizeX_ && y >= 0 && y < gridSizeY_) out.push_back(At(x, y));
    }
  return out;
}

}  // namespace tulvane::brindle
