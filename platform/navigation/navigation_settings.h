#pragma once
// How a level's navigation mesh is built and how its crowd is set up: the
// voxel grid, the agent size the mesh is eroded for, and the crowd's limits.

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace plat {

class NavMeshSettings : public Asset {
  PLAT_ASSET(NavMeshSettings, Asset)
 public:
  // Voxel grid, world units.
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // The agent the mesh is built for: it keeps `agentRadius` off every edge.
  float agentHeight = 2.0f;
  float agentRadius = 0.3f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  // Regions smaller than this (cells, squared) are dropped; smaller than the
  // merge size are merged into neighbours.
  float regionMinSize = 8.0f;
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;  // world units
  float edgeMaxError = 1.3f;    // cells
  int vertsPerPoly = 6;
  float detailSampleDistance = 6.0f;  // cells; below 0.9 no detail samples
  float detailSampleMaxError = 1.0f;  // cell heights
  // Crowd.
  int maxAgents = 32;
  float maxAgentRadius = 1.0f;
  // How far from the mesh a point may lie and still count as on it.
  Vec3 queryExtents{1.0f, 2.0f, 1.0f};

  static void Declare(TypeBuilder<NavMeshSettings>& t);
};

}  // namespace plat
