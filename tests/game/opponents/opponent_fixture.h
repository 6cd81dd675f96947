/*
 * Builds the parts of a level that opponents depend on, on top of the racer fixture's courses. The
 * tests lay the road first, then the navigation surface, then any regions, and create the
 * opponents last, so that what a driver looks for exists when it starts. The surface and the
 * regions are each assembled inside a batch, which holds back their waking until they are
 * complete.
 */
#pragma once
// Racer fixture courses with what opponents need to drive: the level's
// navigation mesh, waypoint regions, and opponents whose drivers are on.

#include <utility>
#include <vector>

#include "game/opponents/player_movement_artificial_input.h"
#include "game/opponents/region_manager.h"
#include "game/racer/racer_fixture.h"
#include "platform/core/random.h"
#include "platform/navigation/navigation.h"

namespace opponents_test {
using namespace plat;
using namespace tulvane::brindle;

// One region across the course at z, with a waypoint at each lane's x. {20, {-1, 1}} gives points
// at (-1, 0, 20) and (1, 0, 20).
struct RegionSpec {
  float z;
  std::vector<float> lanes;
};

class OpponentFixture : public racer_test::RacerFixture {
 protected:
  // Built in Awake, as when a level loads.
  NavMeshSurface* Navigation(int layers = LayerMasks::Road) {
    // Without the batch the surface would wake as soon as it is added, before its settings and
    // layers are set.
    w.BeginBatch();
    Object* o = w.CreateObject("Navigation");
    auto* s = o->AddComponent<NavMeshSurface>();
    s->settings = AssetDatabase::Load<NavMeshSettings>("settings/navigation.json");
    s->walkableLayers = layers;
    w.EndBatch();
    return s;
  }

  RegionManager* Regions(const std::vector<RegionSpec>& regions) {
    w.BeginBatch();
    Object* root = w.CreateObject("Regions");
    root->SetTag(kRegionsTag);
    auto* m = root->AddComponent<RegionManager>();
    for (std::size_t i = 0; i < regions.size(); ++i) {
      // Numbering starts at 1, and tests match the resulting paths, such as "Regions/Region
      // 1/Point 1", in logs and waypoints.
      Object* r = w.CreateObject("Region " + std::to_string(i + 1), &root->Tf());
      r->Tf().SetPosition({0, 0, regions[i].z});
      for (std::size_t j = 0; j < regions[i].lanes.size(); ++j) {
        Object* p = w.CreateObject("Point " + std::to_string(j + 1), &r->Tf());
        // Positions are in world space, so the region's z is given again although the point is its
        // child.
        p->Tf().SetPosition({regions[i].lanes[j], 0, regions[i].z});
      }
    }
    w.EndBatch();
    return m;
  }

  // An opponent from the game's template, driver on.
  Object* Opponent(Vec3 at) {
    return Instantiate(AssetDatabase::Load<Template>("templates/opponent.json"), at, Identity());
  }
  // The lookup is dereferenced directly, here and in the two accessors below, so the object must
  // carry the component.
  static PlayerMovementArtificialInput& Driver(Object* o) {
    return *o->GetComponent<PlayerMovementArtificialInput>();
  }
  static NavMeshAgent& Agent(Object* o) { return *o->GetComponent<NavMeshAgent>(); }
  static PlayerMovementController& Movement(Object* o) {
    return *o->GetComponent<PlayerMovementController>();
  }
};

}  // namespace opponents_test
