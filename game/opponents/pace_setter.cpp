/*
 * Stateless arithmetic on positions and velocity, so the calls can come in any order: two
 * functions give a steering value and an agent speed, and the third tests arrival on the ground
 * plane.
 */
#include "game/opponents/pace_setter.h"

#include <algorithm>

namespace tulvane::brindle {

float SteeringTowards(plat::Vec3 racerPosition, plat::Vec3 racerRight, plat::Vec3 agentPosition,
                      float multiplier) {
  plat::Vec3 d = agentPosition - racerPosition;
  d.y = 0;
  return std::clamp(glm::dot(d, racerRight) * multiplier, -1.0f, 1.0f);
}

float PaceSetterSpeed(plat::Vec3 racerPosition, plat::Vec3 agentPosition, plat::Vec3 agentVelocity,
                      float maxSpeed, float maxFollowDistance) {
  plat::Vec3 v = plat::SafeNormalize(agentVelocity);
  if (glm::dot(v, racerPosition - agentPosition) > 0) return maxSpeed;
  float distance = glm::length(racerPosition - agentPosition);
  // A follow distance of 0 leaves no lead at all: the agent waits.
  float t = maxFollowDistance > 0 ? std::clamp(distance / maxFollowDistance, 0.0f, 1.0f) : 1.0f;
  // With maxSpeed 100 and a follow distance of 10, a lead of 4 gives t = 0.4 and a speed of 60.
  return maxSpeed * (1 - t);
}

bool IsWithinHorizontally(plat::Vec3 a, plat::Vec3 b, float distance) {
  return glm::length(plat::Vec2(a.x - b.x, a.z - b.z)) < distance;
}

}  // namespace tulvane::brindle
