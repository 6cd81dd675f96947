#pragma once
// The arithmetic of steering a racer after its pace-setting agent: how hard
// to steer towards the agent, how fast the agent may run, and when it has
// reached its waypoint. Heights count only in the distance that slows the
// agent.

#include "platform/core/math.h"

namespace tulvane::brindle {

// The agent's offset along the racer's right axis (height dropped) times
// `multiplier`, clamped to [-1, 1]: positive steers right.
float SteeringTowards(plat::Vec3 racerPosition, plat::Vec3 racerRight, plat::Vec3 agentPosition,
                      float multiplier);

// Full `maxSpeed` while the racer is ahead of the agent along the agent's
// direction of travel; otherwise slower the further the agent leads, down
// to 0 at `maxFollowDistance`.
float PaceSetterSpeed(plat::Vec3 racerPosition, plat::Vec3 agentPosition, plat::Vec3 agentVelocity,
                      float maxSpeed, float maxFollowDistance);

// Within `distance` of each other in the ground plane.
bool IsWithinHorizontally(plat::Vec3 a, plat::Vec3 b, float distance);

}  // namespace tulvane::brindle
