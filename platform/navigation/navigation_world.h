#pragma once
// The navigation of one engine world: the level's mesh and the crowd that
// moves its agents over it. Once a frame, before the frame updates, the
// obstacles are put where their objects stand, the crowd is advanced by the
// frame's game time, and agents that drive their objects move them.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"

namespace plat {

class Component;
class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSettings;
class World;

// What the crowd needs to know of one agent.
struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  // 0: none; 1 to 4: low, medium, good and high quality.
  int obstacleAvoidance = 2;
};

class NavigationWorld : public System {
 public:
  explicit NavigationWorld(World& world);
  ~NavigationWorld() override;

  // The world's navigation, made when missing.
  static NavigationWorld& Of(World& world);

  // The level's mesh, built by `owner`; the crowd is made anew and every
  // agent placed on the new mesh.
  void SetMesh(std::unique_ptr<NavMesh> mesh, std::shared_ptr<const NavMeshSettings> settings,
               const Component* owner);
  // Drops the mesh if `owner` built it (a newer level's mesh stays).
  void ClearMesh(const Component* owner);
  const NavMesh* Mesh() const { return mesh_.get(); }
  // A failed build was reported: agents left without a mesh stay quiet.
  void NoteMeshError() { meshErrorReported_ = true; }

  // The closest point of the mesh within the settings' query extents.
  std::optional<Vec3> FindNearest(Vec3 p) const;

  // After the engine's own pre-frame hooks (input, UI), before the cameras.
  int Order() const override { return 10; }
  void PreUpdate() override;
  // Advances the crowd alone by `dt` seconds (the frame does it in PreUpdate).
  void Step(float dt);
  int CrowdAgentCount() const;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  struct Crowd;

  void Add(NavMeshAgent& a);
  void Remove(NavMeshAgent& a);
  void Add(NavMeshObstacle& o);
  void Remove(NavMeshObstacle& o);
  // Crowd slots; -1 when the position is off the mesh or the crowd is full.
  int Place(Vec3 position, const NavAgentParams& p, bool obstacle);
  void Release(int slot);
  void SetParams(int slot, const NavAgentParams& p);
  bool RequestTarget(int slot, Vec3 target);
  void ResetTarget(int slot);
  // Puts an obstacle at `position` moving at `velocity`; false off the mesh.
  bool Teleport(int slot, Vec3 position, Vec3 velocity);
  Vec3 SlotPosition(int slot) const;
  Vec3 SlotVelocity(int slot) const;
  // The agent's velocity as though it had been moving so (a reloaded agent).
  void SetSlotVelocity(int slot, Vec3 velocity);
  void PlaceAgents();
  void SyncObstacles(float dt);

  World& world_;
  std::unique_ptr<NavMesh> mesh_;
  std::shared_ptr<const NavMeshSettings> settings_;
  const Component* owner_ = nullptr;
  std::unique_ptr<Crowd> crowd_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  bool meshErrorReported_ = false;
};

}  // namespace plat
