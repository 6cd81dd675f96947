#pragma once
// The 3D simulation of one engine world: made by the first collider or
// body, stepped at the fixed step after the components' step callbacks.
// Each step reads placements written by game code, simulates, writes the
// dynamic bodies back and then calls the contact callbacks.

#include <memory>

#include "platform/core/system.h"

namespace plat {

class Collider;
class PhysicsSettings;
class RigidBody;
class World;

class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current world's simulation, made when missing.
  static PhysicsWorld& Of(World& world);

  // Edits to these settings take effect at the next step or query.
  PhysicsSettings& Settings() const;
  void SetSettings(std::shared_ptr<PhysicsSettings> settings);

  void FixedStep(float dt) override;

  // Brings added and edited colliders into the simulation now; queries call it.
  void Prepare();

  // Backend state, for the query functions.
  struct Impl;
  Impl& Backend() { return *impl_; }

  // Called by the components.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void MarkChanged(Collider& c);
  void Register(RigidBody& b);
  void Unregister(RigidBody& b);
  void MarkChanged(RigidBody& b, bool rebuild);

  // Counts, for tests and diagnostics.
  int ColliderObjectCount() const;
  int BodyCount() const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
