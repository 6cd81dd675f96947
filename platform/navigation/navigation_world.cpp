/*
 * Keeps one world's navigation mesh and the crowd that moves over it, with the crowd calls written
 * twice: on Detour directly for the desktop and on webnav for the browser. SetMesh replaces mesh,
 * settings and crowd together, so a set `crowd_` implies that the other two are set. Agents and
 * obstacles register through Add and hold slot numbers that mean something only within the current
 * crowd, so they are unplaced before it goes. Each frame PreUpdate places waiting agents, syncs
 * obstacles, steps the crowd and then lets agents apply the result to their objects.
 */
#include "platform/navigation/navigation_world.h"

#ifndef __EMSCRIPTEN__
#include <DetourCommon.h>
#include <DetourCrowd.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_backend.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_settings.h"

namespace plat {
#ifndef __EMSCRIPTEN__
namespace {

// Obstacles follow their objects: they turn and speed up at once.
constexpr float kObstacleMaxSpeed = 100.0f;
constexpr float kObstacleAcceleration = 10000.0f;

// Turns the engine's parameters into Detour's, raising negative sizes and speeds to their lower
// limits. The value-initialised struct leaves unset fields at 0, including the avoidance type of
// an obstacle.
dtCrowdAgentParams ToDetour(const NavAgentParams& p, bool obstacle) {
  dtCrowdAgentParams d{};
  d.radius = std::max(0.0f, p.radius);
  d.height = std::max(0.01f, p.height);
  d.maxAcceleration = obstacle ? kObstacleAcceleration : std::max(0.0f, p.acceleration);
  d.maxSpeed = obstacle ? kObstacleMaxSpeed : std::max(0.0f, p.speed);
  // Neighbours and walls within a few radii matter for steering.
  d.collisionQueryRange = std::max(0.1f, d.radius * 12.0f);
  // A radius of 0.5 gives a query range of 6 and a path optimization range of 15; a radius of 0
  // gives 0.1 for both.
  d.pathOptimizationRange = std::max(0.1f, d.radius * 30.0f);
  d.separationWeight = 2.0f;
  if (obstacle) {
    // Steered by its object only: it takes no part in avoidance.
    d.updateFlags = 0;
  } else {
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.obstacleAvoidance > 0) {
      d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
      // Qualities 1 to 4 become the parameter sets 0 to 3 that SetMesh fills in: 2 picks set 1,
      // and 9 is clamped to 4 and picks set 3.
      d.obstacleAvoidanceType =
          static_cast<unsigned char>(std::clamp(p.obstacleAvoidance, 1, 4) - 1);
    }
  }
  // Filter 0 is the one SetMesh limits to walkable polygons.
  d.queryFilterType = 0;
  return d;
}

Vec3 ToVec(const float* v) {
  return {v[0], v[1], v[2]};
}

}  // namespace

// Owns the Detour crowd. The pointer may still be null when this is destroyed, as after a failed
// allocation in SetMesh; dtFreeCrowd accepts that.
struct NavigationWorld::Crowd {
  dtCrowd* crowd = nullptr;
  ~Crowd() { dtFreeCrowd(crowd); }
};
#else
namespace {

// Obstacles follow their objects: they turn and speed up at once.
constexpr float kObstacleMaxSpeed = 100.0f;
constexpr float kObstacleAcceleration = 10000.0f;

// Detour's agent parameters as the desktop sets them (ToDetour there).
struct AgentParams {
  float radius, height, acceleration, speed;
  int flags = 0, avoidance = 0;
};

AgentParams ToDetour(const NavAgentParams& p, bool obstacle) {
  AgentParams d{std::max(0.0f, p.radius), std::max(0.01f, p.height),
                obstacle ? kObstacleAcceleration : std::max(0.0f, p.acceleration),
                obstacle ? kObstacleMaxSpeed : std::max(0.0f, p.speed)};
  if (!obstacle) {
    d.flags = webnav::kAnticipateTurns | webnav::kOptimizeVis | webnav::kOptimizeTopo;
    if (p.obstacleAvoidance > 0) {
      d.flags |= webnav::kObstacleAvoidance | webnav::kSeparation;
      d.avoidance = std::clamp(p.obstacleAvoidance, 1, 4) - 1;
    }
  }
  return d;
}

}  // namespace

// The page's crowd (nav_web.h), over the mesh of `mesh`.
struct NavigationWorld::Crowd {
  // 0 stands for no crowd; SetMesh tests for it after MakeCrowd.
  int handle = 0;
  int mesh = 0;
  ~Crowd() { webnav::FreeCrowd(handle); }
};
#endif

NavigationWorld::NavigationWorld(World& world) : world_(world) {}
NavigationWorld::~NavigationWorld() {
  // Components outlive nothing here, but never leave them a dangling world.
  for (NavMeshAgent* a : agents_) a->Unplace();
  for (NavMeshObstacle* o : obstacles_) o->Unplace();
}

NavigationWorld& NavigationWorld::Of(World& world) {
  return world.RequireSystem<NavigationWorld>(world);
}

// A null mesh or null settings clears the navigation: the old crowd goes and no new one is made.
// If setting up the crowd throws, the new mesh stays and still answers FindNearest, while `crowd_`
// is empty and Place returns -1.
void NavigationWorld::SetMesh(std::unique_ptr<NavMesh> mesh,
                              std::shared_ptr<const NavMeshSettings> settings,
                              const Component* owner) {
  for (NavMeshAgent* a : agents_) a->Unplace();
  for (NavMeshObstacle* o : obstacles_) o->Unplace();
  // The crowd goes before the mesh because it was initialised with a pointer or handle to that
  // mesh.
  crowd_.reset();
  mesh_ = std::move(mesh);
  settings_ = std::move(settings);
  owner_ = owner;
  if (!mesh_ || !settings_) return;
  // A new mesh arms the missing-mesh error again, so a later loss of the mesh can be reported once
  // more.
  meshErrorReported_ = false;
#ifndef __EMSCRIPTEN__
  // Held locally until it is fully set up, so a throw below frees it and leaves `crowd_` empty.
  auto c = std::make_unique<Crowd>();
  c->crowd = dtAllocCrowd();
  if (!c->crowd ||
      !c->crowd->init(std::max(1, settings_->maxAgents), std::max(0.01f, settings_->maxAgentRadius),
                      mesh_->Backend().mesh))
    throw Error("the navigation crowd could not be set up");
  // Avoidance qualities from coarse to fine: more sampled velocities cost
  // more but find gaps between neighbours better.
  dtObstacleAvoidanceParams ap = *c->crowd->getObstacleAvoidanceParams(0);
  ap.velBias = 0.5f;
  // Each row holds the divisions, rings and depth of the adaptive velocity sampling. Row i becomes
  // avoidance type i, so an agent of quality 2 samples with {5, 2, 2}.
  static constexpr unsigned char kLevels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    ap.adaptiveDivs = kLevels[i][0];
    ap.adaptiveRings = kLevels[i][1];
    ap.adaptiveDepth = kLevels[i][2];
    c->crowd->setObstacleAvoidanceParams(i, &ap);
  }
  dtQueryFilter* f = c->crowd->getEditableFilter(0);
  f->setIncludeFlags(kNavWalkableFlag);
  f->setExcludeFlags(0);
  crowd_ = std::move(c);
#else
  auto c = std::make_unique<Crowd>();
  c->mesh = mesh_->Backend().handle;
  c->handle = webnav::MakeCrowd(c->mesh, std::max(1, settings_->maxAgents),
                                std::max(0.01f, settings_->maxAgentRadius));
  if (!c->handle) throw Error("the navigation crowd could not be set up");
  crowd_ = std::move(c);
#endif
  // Covers agents only; obstacles get their turn in SyncObstacles during the next PreUpdate.
  PlaceAgents();
}

// If a new owner has called SetMesh before the old one calls this, `owner_` no longer matches and
// the new mesh survives. After a clear `owner_` is null, so a second call by the same owner does
// nothing.
void NavigationWorld::ClearMesh(const Component* owner) {
  if (owner != owner_) return;
  SetMesh(nullptr, nullptr, nullptr);
}

std::optional<Vec3> NavigationWorld::FindNearest(Vec3 p) const {
  if (!mesh_ || !settings_) return std::nullopt;
  return mesh_->FindNearest(p, settings_->queryExtents);
}

// Adding an agent twice keeps one entry but tries to place it again. An agent that gets no slot
// here stays listed, and PlaceAgents retries it every frame that has a crowd.
void NavigationWorld::Add(NavMeshAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
  a.TryPlace(*this);
}

void NavigationWorld::Remove(NavMeshAgent& a) {
  // The slot is given back before Unplace, while `slot_` still names the crowd's agent.
  if (a.slot_ >= 0) Release(a.slot_);
  a.Unplace();
  std::erase(agents_, &a);
}

// Unlike an agent, an obstacle is not placed here; SyncObstacles handles it in the next frame that
// has a crowd.
void NavigationWorld::Add(NavMeshObstacle& o) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &o) == obstacles_.end())
    obstacles_.push_back(&o);
}

void NavigationWorld::Remove(NavMeshObstacle& o) {
  if (o.slot_ >= 0) Release(o.slot_);
  o.Unplace();
  std::erase(obstacles_, &o);
}

#ifndef __EMSCRIPTEN__
// The position is snapped to the mesh first, so the agent starts at the nearest mesh point and not
// at the exact place asked for. addAgent itself returns -1 when all slots are taken.
int NavigationWorld::Place(Vec3 position, const NavAgentParams& p, bool obstacle) {
  if (!crowd_) return -1;
  std::optional<Vec3> at = FindNearest(position);
  if (!at) return -1;
  dtCrowdAgentParams d = ToDetour(p, obstacle);
  return crowd_->crowd->addAgent(&at->x, &d);
}

void NavigationWorld::Release(int slot) {
  if (crowd_ && slot >= 0) crowd_->crowd->removeAgent(slot);
}

// Converts with `obstacle` false, so this suits agents only: on an obstacle's slot it would switch
// steering flags on and replace the high obstacle speed limits.
void NavigationWorld::SetParams(int slot, const NavAgentParams& p) {
  if (!crowd_ || slot < 0) return;
  dtCrowdAgentParams d = ToDetour(p, false);
  crowd_->crowd->updateAgentParameters(slot, &d);
}

// Detour's search can succeed without finding a polygon, which leaves `ref` at 0, so both the
// status and `ref` are tested.
bool NavigationWorld::RequestTarget(int slot, Vec3 target) {
  if (!crowd_ || slot < 0) return false;
  const NavMesh::Impl& m = mesh_->Backend();
  dtPolyRef ref = 0;
  Vec3 at;
  if (dtStatusFailed(m.query->findNearestPoly(&target.x, &settings_->queryExtents.x, &m.filter,
                                              &ref, &at.x)) ||
      !ref)
    return false;
  // This only queues the request; the path is searched in later crowd updates. True therefore
  // means accepted, not reachable.
  return crowd_->crowd->requestMoveTarget(slot, ref, &at.x);
}

void NavigationWorld::ResetTarget(int slot) {
  if (crowd_ && slot >= 0) crowd_->crowd->resetMoveTarget(slot);
}

bool NavigationWorld::Teleport(int slot, Vec3 position, Vec3 velocity) {
  if (!crowd_ || slot < 0) return false;
  const NavMesh::Impl& m = mesh_->Backend();
  dtPolyRef ref = 0;
  Vec3 at;
  if (dtStatusFailed(m.query->findNearestPoly(&position.x, &settings_->queryExtents.x, &m.filter,
                                              &ref, &at.x)) ||
      !ref)
    return false;
  // Detour's crowd has no call that moves an agent, so its state is rewritten in place. The
  // corridor restarts at the new polygon, and the cached walls and neighbours of the old spot are
  // dropped.
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(slot);
  ag->corridor.reset(ref, &at.x);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  dtVcopy(ag->npos, &at.x);
  // All three velocities are set alike, so the next update starts from this motion instead of
  // accelerating towards it.
  dtVcopy(ag->vel, &velocity.x);
  dtVcopy(ag->dvel, &velocity.x);
  dtVcopy(ag->nvel, &velocity.x);
  // Replaces any move target with a velocity, which the following updates then keep as the desired
  // one.
  crowd_->crowd->requestMoveVelocity(slot, &velocity.x);
  return true;
}

// There is no guard here: the caller must hold a slot from Place and the crowd must still exist.
// SlotVelocity needs the same.
Vec3 NavigationWorld::SlotPosition(int slot) const {
  return ToVec(crowd_->crowd->getAgent(slot)->npos);
}
Vec3 NavigationWorld::SlotVelocity(int slot) const {
  return ToVec(crowd_->crowd->getAgent(slot)->vel);
}
// Changes the motion alone; position, corridor and target stay, unlike in Teleport.
void NavigationWorld::SetSlotVelocity(int slot, Vec3 velocity) {
  if (!crowd_ || slot < 0) return;
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(slot);
  dtVcopy(ag->vel, &velocity.x);
  dtVcopy(ag->dvel, &velocity.x);
  dtVcopy(ag->nvel, &velocity.x);
}

int NavigationWorld::CrowdAgentCount() const {
  if (!crowd_) return 0;
  int n = 0;
  // getAgentCount is the crowd's capacity, not its population: with room for 32 and 3 slots in use
  // the loop runs 32 times and returns 3. Placed obstacles count too.
  for (int i = 0; i < crowd_->crowd->getAgentCount(); ++i)
    if (crowd_->crowd->getAgent(i)->active) ++n;
  return n;
}
#else
int NavigationWorld::Place(Vec3 position, const NavAgentParams& p, bool obstacle) {
  if (!crowd_) return -1;
  std::optional<Vec3> at = FindNearest(position);
  if (!at) return -1;
  AgentParams d = ToDetour(p, obstacle);
  return webnav::AddAgent(crowd_->handle, *at, d.radius, d.height, d.acceleration, d.speed, d.flags,
                          d.avoidance);
}

void NavigationWorld::Release(int slot) {
  if (crowd_ && slot >= 0) webnav::RemoveAgent(crowd_->handle, slot);
}

void NavigationWorld::SetParams(int slot, const NavAgentParams& p) {
  if (!crowd_ || slot < 0) return;
  AgentParams d = ToDetour(p, false);
  webnav::UpdateAgent(crowd_->handle, slot, d.radius, d.height, d.acceleration, d.speed, d.flags,
                      d.avoidance);
}

bool NavigationWorld::RequestTarget(int slot, Vec3 target) {
  if (!crowd_ || slot < 0) return false;
  // The mesh handle goes along because the nearest-polygon search, done here on the desktop, is
  // left to webnav.
  return webnav::RequestTarget(crowd_->mesh, crowd_->handle, slot, target, settings_->queryExtents);
}

void NavigationWorld::ResetTarget(int slot) {
  if (crowd_ && slot >= 0) webnav::ResetTarget(crowd_->handle, slot);
}

bool NavigationWorld::Teleport(int slot, Vec3 position, Vec3 velocity) {
  if (!crowd_ || slot < 0) return false;
  return webnav::Teleport(crowd_->mesh, crowd_->handle, slot, position, velocity,
                          settings_->queryExtents);
}

Vec3 NavigationWorld::SlotPosition(int slot) const {
  return webnav::AgentPosition(crowd_->handle, slot);
}
Vec3 NavigationWorld::SlotVelocity(int slot) const {
  return webnav::AgentVelocity(crowd_->handle, slot);
}
void NavigationWorld::SetSlotVelocity(int slot, Vec3 velocity) {
  if (crowd_ && slot >= 0) webnav::SetAgentVelocity(crowd_->handle, slot, velocity);
}

int NavigationWorld::CrowdAgentCount() const {
  return crowd_ ? webnav::ActiveAgents(crowd_->handle) : 0;
}
#endif

void NavigationWorld::PlaceAgents() {
  // Walks a copy, so a change to `agents_` during TryPlace cannot invalidate the loop.
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_))
    if (a->slot_ < 0) a->TryPlace(*this);
}

void NavigationWorld::SyncObstacles(float dt) {
  for (NavMeshObstacle* o : obstacles_) o->Sync(*this, dt);
}

void NavigationWorld::Step(float dt) {
  // Written as !(dt > 0) so that NaN is turned away along with zero and negative times.
  if (!crowd_ || !(dt > 0)) return;
#ifndef __EMSCRIPTEN__
  crowd_->crowd->update(dt, nullptr);
#else
  webnav::Update(crowd_->handle, dt);
#endif
}

void NavigationWorld::PreUpdate() {
  if (agents_.empty() && obstacles_.empty()) return;
  if (!crowd_) {
    // One error for a world whose agents have no mesh to walk, unless the
    // mesh's own build already said why.
    if (!meshErrorReported_ && !agents_.empty()) {
      // Set before reporting, so the following frames stay quiet. Obstacles alone do not raise the
      // error.
      meshErrorReported_ = true;
      world_.ReportError(
          agents_.front(), "navigation",
          "there is no navigation mesh: the level needs a NavMeshSurface over walkable geometry");
    }
    return;
  }
  float dt = world_.GetClock().deltaTime;
  // The order matters: agents placed now already take part in this step, obstacles are current
  // before others steer around them, and objects receive the positions the step produced.
  PlaceAgents();
  SyncObstacles(dt);
  Step(dt);
  for (NavMeshAgent* a : agents_) a->ApplyToObject(*this, dt);
}

}  // namespace plat
