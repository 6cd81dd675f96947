#pragma once
// The waypoint regions of a level, on the object tagged "Regions": its
// children, in order, are the regions the course is run through; each
// region's children are its waypoints. Opponents take a random free
// waypoint of each region in turn, so no two head for the same one.

#include <vector>

#include "platform/core/world.h"

namespace tulvane::brindle {

inline constexpr const char* kRegionsTag = "Regions";

class RegionManager : public plat::Component {
  PLAT_COMPONENT(RegionManager, plat::Component)
 public:
  // One list per region, one flag per waypoint: true once an opponent took it.
  std::vector<std::vector<bool>> AIPointTaken;

  static void Declare(plat::TypeBuilder<RegionManager>& t);
  // The taken flags, all false, before any driver asks.
  void Awake() override;
  // Reports every waypoint that lies off the level's navigation mesh.
  void Start() override;

  // A random free waypoint of the region (from the engine's global random
  // generator), now taken; none past the last region or when all are taken.
  virtual plat::Object* AllocateAIPointFromRegion(int regionIndex);

  int RegionCount() const { return static_cast<int>(AIPointTaken.size()); }
};

}  // namespace tulvane::brindle
