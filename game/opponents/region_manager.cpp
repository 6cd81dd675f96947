/*
 * Hands out waypoints from the child hierarchy, using one taken flag per waypoint. Awake builds
 * the flags, so they exist before any driver's Start asks for a waypoint; Start only reports
 * waypoints off the mesh. Allocation sets flags and nothing here clears them singly, so a waypoint
 * is given once until Awake rebuilds the lists.
 */
#include "game/opponents/region_manager.h"

#include <fmt/format.h>

#include "platform/core/random.h"
#include "platform/navigation/navigation_world.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(RegionManager);

void RegionManager::Declare(plat::TypeBuilder<RegionManager>&) {}

void RegionManager::Awake() {
  AIPointTaken.clear();
  for (plat::Transform* region : Tf().Children())
    AIPointTaken.emplace_back(region->ChildCount(), false);
}

void RegionManager::Start() {
  plat::NavigationWorld& nav = plat::NavigationWorld::Of(GetWorld());
  // Without a mesh the level has already said so; every waypoint would be off it.
  if (!nav.Mesh()) return;
  for (plat::Transform* region : Tf().Children())
    for (plat::Transform* point : region->Children())
      if (!nav.FindNearest(point->Position())) {
        plat::Vec3 p = point->Position();
        GetWorld().ReportError(
            this, "Start",
            fmt::format("waypoint '{}' at ({:g}, {:g}, {:g}) is off the navigation mesh",
                        point->Obj().Path(), p.x, p.y, p.z)
                .c_str());
      }
}

plat::Object* RegionManager::AllocateAIPointFromRegion(int regionIndex) {
  if (regionIndex < 0 || regionIndex >= RegionCount()) return nullptr;
  std::vector<bool>& taken = AIPointTaken[static_cast<std::size_t>(regionIndex)];
  int free = 0;
  for (bool t : taken)
    if (!t) ++free;
  // n is a rank among the free waypoints: with flags {true, false, false} and n = 1, index 1 is
  // passed over and index 2 is taken. With none free, the loop skips every entry and the result is
  // null.
  int n = plat::Random::Range(0, free);
  plat::Transform* region = Tf().ChildCount() > regionIndex ? Tf().GetChild(regionIndex) : nullptr;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (taken[i]) continue;
    if (n-- > 0) continue;
    // A waypoint removed since the flags were built cannot be handed out.
    if (!region || static_cast<int>(i) >= region->ChildCount()) return nullptr;
    taken[i] = true;
    return &region->GetChild(static_cast<int>(i))->Obj();
  }
  return nullptr;
}

}  // namespace tulvane::brindle
