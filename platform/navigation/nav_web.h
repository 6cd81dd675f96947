#pragma once
// The browser's navigation backend: Recast and Detour of the page's Recast
// module (the npm package @recast-navigation/wasm, which the page loads
// before the game as Module.recast), reached through emscripten's
// JavaScript interop. Its objects live on the JavaScript side, known here
// by handles; 0 is none. Seen only inside the navigation module.

#ifdef __EMSCRIPTEN__

#include <string>

#include "platform/core/math.h"

namespace plat::webnav {

// Recast's build settings, in cells, as the desktop backend derives them.
struct BuildConfig {
  float cs = 0, ch = 0;
  float walkableSlopeAngle = 0;
  int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
  int maxEdgeLen = 0;
  float maxSimplificationError = 0;
  int minRegionArea = 0, mergeRegionArea = 0;
  int maxVertsPerPoly = 6;
  float detailSampleDist = 0, detailSampleMaxError = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  int width = 0, height = 0;
  // In world units, for the packed mesh.
  float agentHeight = 0, agentRadius = 0, agentMaxClimb = 0;
};

// A mesh handle, or 0 with the reason in `error`. `polygons` and the
// polygons' bounds are filled on success.
int BuildMesh(const float* verts, int nverts, const int* tris, int ntris, const BuildConfig& cfg,
              int* polygons, float boundsMin[3], float boundsMax[3], std::string* error);
void FreeMesh(int mesh);
// The closest point of the mesh within `ext` of `p`; false when none.
bool Nearest(int mesh, Vec3 p, Vec3 ext, Vec3* out);
// The straight-pulled path's length from `from` to `to`; below 0 when no
// walk leads there.
float PathLength(int mesh, Vec3 from, Vec3 to, Vec3 ext);

// A crowd over `mesh` (its avoidance qualities set as on the desktop), or 0.
int MakeCrowd(int mesh, int maxAgents, float maxAgentRadius);
void FreeCrowd(int crowd);
// A slot, or -1 when the crowd is full.
int AddAgent(int crowd, Vec3 at, float radius, float height, float maxAcceleration, float maxSpeed,
             int updateFlags, int avoidanceType);
void RemoveAgent(int crowd, int slot);
void UpdateAgent(int crowd, int slot, float radius, float height, float maxAcceleration,
                 float maxSpeed, int updateFlags, int avoidanceType);
// Targets and placements snap to `mesh` (the crowd's) within `ext`.
bool RequestTarget(int mesh, int crowd, int slot, Vec3 target, Vec3 ext);
void ResetTarget(int crowd, int slot);
// Puts the agent at the mesh's point nearest `at`, moving at `velocity`;
// false when `at` is off the mesh.
bool Teleport(int mesh, int crowd, int slot, Vec3 at, Vec3 velocity, Vec3 ext);
void Update(int crowd, float dt);
Vec3 AgentPosition(int crowd, int slot);
Vec3 AgentVelocity(int crowd, int slot);
void SetAgentVelocity(int crowd, int slot, Vec3 velocity);
int ActiveAgents(int crowd);

// Detour's crowd update flags, as in DetourCrowd.h.
inline constexpr int kAnticipateTurns = 1, kObstacleAvoidance = 2, kSeparation = 4,
                     kOptimizeVis = 8, kOptimizeTopo = 16;

}  // namespace plat::webnav

#endif
