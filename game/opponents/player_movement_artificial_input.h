#pragma once
// An opponent's steering. The driver keeps a navigation agent running a
// short way ahead of its racer towards a waypoint of the current region,
// and each frame turns the racer towards the agent through the movement
// controller's steering value; the movement controller walks the racer.
// An opponent whose agent cannot navigate (no mesh under it, or a waypoint
// off the mesh) stands still.

#include "game/opponents/region_manager.h"
#include "game/racer/player_movement_controller.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace tulvane::brindle {

class PlayerMovementArtificialInput : public plat::Component {
  PLAT_COMPONENT(PlayerMovementArtificialInput, plat::Component)
 public:
  float horizontalInputMultiplier = 0.1f;
  float navAgentSpeedMultiplier = 20;
  float navAgentMaxFollowDistance = 10;
  float navAgentClosureDistance = 1;
  plat::Ref<PlayerMovementController> playerMovementController;
  plat::Ref<plat::NavMeshAgent> navAgent;
  float navAgentMaxSpeed = 0;
  plat::Ref<RegionManager> regions;
  int currentRegionIndex = 0;
  plat::Ref<plat::Object> currentAIPoint;

  static void Declare(plat::TypeBuilder<PlayerMovementArtificialInput>& t);
  void Start() override;
  void Update() override;

  // The driver gave up: its racer stands where it was.
  bool IsStandingStill() const { return standingStill_; }

 private:
  void GetNextAIPoint();
  void AdjustPlayerMovementHorizontalInput();
  void AdjustNavAgentSpeed();
  void CheckAndUpdateNavAgentDestination();
  void StandStill();

  bool standingStill_ = false;
};

}  // namespace tulvane::brindle
