#pragma once
// An agent of the crowd: it walks its object's level along the navigation
// mesh towards a destination at up to `speed`, turning at `angularSpeed` and
// steering round other agents and obstacles. It is placed where its object
// stands when it is switched on. Three switches decide what it does to its
// object: move it to the agent's position, turn it to the direction of
// travel, keep it upright; with all three off the agent only computes its
// own motion (NextPosition, Velocity) and the object stays where game code
// puts it.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/navigation/navigation_world.h"

namespace plat {

class NavMeshAgent : public Component {
  PLAT_COMPONENT(NavMeshAgent, Component)
 public:
  static void Declare(TypeBuilder<NavMeshAgent>& t);

  // A new destination, snapped onto the mesh; false (and the destination
  // unchanged) when the agent is off the mesh or the point is.
  bool SetDestination(Vec3 target);
  bool HasDestination() const { return hasDestination_; }
  Vec3 Destination() const { return destination_; }
  // Forgets the destination: the agent slows to a stop.
  void ResetPath();

  // The agent's own position on the mesh (where it will be placed, or its
  // object's, while it is off it).
  Vec3 NextPosition() const;
  Vec3 Velocity() const;
  // Where the agent stands on the mesh and how it moves, as a state dump
  // writes them: an agent not yet placed is placed there (not where its
  // object stands, which may be off the mesh) and keeps that velocity, so a
  // reloaded agent goes on where it was. A placed agent is moved at once.
  void SetNextPosition(Vec3 p);
  void SetVelocity(Vec3 v);
  // The destination as a dump holds it: heading there from the first frame
  // after a reload, before game code asks again.
  void SetDestinationPoint(Vec3 p);
  void SetHasDestination(bool v);
  bool IsOnNavMesh() const { return slot_ >= 0; }

  float Speed() const { return params_.speed; }
  void SetSpeed(float v);
  float Acceleration() const { return params_.acceleration; }
  void SetAcceleration(float v);
  float AngularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
  float Radius() const { return params_.radius; }
  void SetRadius(float v);
  float Height() const { return params_.height; }
  void SetHeight(float v);
  int ObstacleAvoidance() const { return params_.obstacleAvoidance; }
  void SetObstacleAvoidance(int quality);

  bool UpdatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool v) { updatePosition_ = v; }
  bool UpdateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool v) { updateRotation_ = v; }
  bool UpdateUpAxis() const { return updateUpAxis_; }
  void SetUpdateUpAxis(bool v) { updateUpAxis_ = v; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  // Onto the current mesh at the object's position; reports once when off it.
  void TryPlace(NavigationWorld& nav);
  void Unplace() { slot_ = -1; }
  // After a crowd step: moves and turns the object as the switches say.
  void ApplyToObject(NavigationWorld& nav, float dt);
  void ParamsChanged();

  NavAgentParams params_{};
  float angularSpeed_ = 120.0f;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool updateUpAxis_ = true;
  std::optional<Vec3> placeAt_;
  std::optional<Vec3> placeVelocity_;
  Vec3 destination_{0};
  bool hasDestination_ = false;
  int slot_ = -1;
  bool offMeshReported_ = false;
  NavigationWorld* nav_ = nullptr;
};

}  // namespace plat
