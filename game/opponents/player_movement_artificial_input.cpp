/*
 * Drives a racer by letting a navigation agent run ahead as a moving target. Start gathers the
 * references, stops the agent from moving the transform, takes the first waypoint and sets the
 * speed cap. Each Update then steers the racer towards the agent, sets the agent's speed from its
 * lead, and moves on to the next region once the agent arrives. StandStill ends all of this:
 * nothing here clears its flag.
 */
#include "game/opponents/player_movement_artificial_input.h"

#include "game/opponents/pace_setter.h"
#include "platform/core/error.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(PlayerMovementArtificialInput);

void PlayerMovementArtificialInput::Declare(plat::TypeBuilder<PlayerMovementArtificialInput>& t) {
  t.Field("horizontalInputMultiplier", &PlayerMovementArtificialInput::horizontalInputMultiplier)
      .Range(-100, 100)
      .Field("navAgentSpeedMultiplier", &PlayerMovementArtificialInput::navAgentSpeedMultiplier)
      .Range(0, 1000)
      .Field("navAgentMaxFollowDistance", &PlayerMovementArtificialInput::navAgentMaxFollowDistance)
      .Range(0, 1e6)
      .Field("navAgentClosureDistance", &PlayerMovementArtificialInput::navAgentClosureDistance)
      .Range(0, 1e6)
      .Field("currentRegionIndex", &PlayerMovementArtificialInput::currentRegionIndex)
      .Range(-1, 1000000);
}

void PlayerMovementArtificialInput::Start() {
  playerMovementController = GetComponent<PlayerMovementController>();
  if (plat::Object* r = GetWorld().FindWithTag(kRegionsTag))
    regions = r->GetComponent<RegionManager>();
  navAgent = GetComponent<plat::NavMeshAgent>();
  if (!playerMovementController)
    throw plat::MissingReferenceError("PlayerMovementArtificialInput on '" + Obj().Path() +
                                      "' has no PlayerMovementController beside it");
  // The racer is stopped before the throw because the throw leaves Start at once; the movement
  // controller would otherwise stay enabled with nobody steering it.
  if (!navAgent) {
    StandStill();
    throw plat::MissingReferenceError("PlayerMovementArtificialInput on '" + Obj().Path() +
                                      "' has no NavMeshAgent beside it");
  }
  // The agent only computes its own motion; the racer's transform stays
  // under the movement controller.
  navAgent->SetUpdatePosition(false);
  navAgent->SetUpdateRotation(false);
  navAgent->SetUpdateUpAxis(false);
  if (!regions) {
    StandStill();
    throw plat::MissingReferenceError(std::string("no object tagged '") + kRegionsTag +
                                      "' with a RegionManager: the opponent has nowhere to go");
  }
  GetNextAIPoint();
  const auto& settings = playerMovementController->Settings();
  // A settings speed of 5 with the default multiplier of 20 caps the agent at 100. Without
  // settings the cap is 0.
  navAgentMaxSpeed = navAgentSpeedMultiplier * (settings ? settings->Speed() : 0.0f);
  // The level already reported a missing mesh or an agent off it.
  if (!navAgent->IsOnNavMesh()) StandStill();
}

void PlayerMovementArtificialInput::Update() {
  if (standingStill_ || !playerMovementController || !navAgent) return;
  AdjustPlayerMovementHorizontalInput();
  AdjustNavAgentSpeed();
  CheckAndUpdateNavAgentDestination();
}

void PlayerMovementArtificialInput::GetNextAIPoint() {
  // Null comes back past the last region or when the region has no free waypoint. The agent then
  // gets no new destination, and steering continues towards wherever it is.
  plat::Object* point = regions ? regions->AllocateAIPointFromRegion(currentRegionIndex) : nullptr;
  currentAIPoint = point;
  // A waypoint off the mesh was reported when the level loaded.
  if (point && navAgent && !navAgent->SetDestination(point->Tf().Position())) StandStill();
}

void PlayerMovementArtificialInput::AdjustPlayerMovementHorizontalInput() {
  // With the default multiplier of 0.1, an agent 4 units to the right gives 0.4; from 10 units
  // sideways the steering is at full lock.
  playerMovementController->SetHorizontal(SteeringTowards(
      Tf().Position(), Tf().Right(), navAgent->NextPosition(), horizontalInputMultiplier));
}

void PlayerMovementArtificialInput::AdjustNavAgentSpeed() {
  navAgent->SetSpeed(PaceSetterSpeed(Tf().Position(), navAgent->NextPosition(),
                                     navAgent->Velocity(), navAgentMaxSpeed,
                                     navAgentMaxFollowDistance));
}

void PlayerMovementArtificialInput::CheckAndUpdateNavAgentDestination() {
  plat::Object* point = currentAIPoint.Get();
  // Without a waypoint the region index stops advancing, so it stays at the region that gave none.
  if (!point) return;
  // Arrival is measured from the agent, not the racer, so the next waypoint is taken while the
  // racer is still behind.
  if (IsWithinHorizontally(point->Tf().Position(), navAgent->NextPosition(),
                           navAgentClosureDistance)) {
    ++currentRegionIndex;
    GetNextAIPoint();
  }
}

void PlayerMovementArtificialInput::StandStill() {
  standingStill_ = true;
  if (PlayerMovementController* m = playerMovementController.Get()) {
    // The steering is zeroed before the controller is disabled, so no old turn is left in it.
    m->SetHorizontal(0);
    m->SetEnabled(false);
  }
}

}  // namespace tulvane::brindle
