#pragma once
// Detour's objects behind NavMesh; seen only inside the navigation module.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/nav_mesh.h"

namespace plat {

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  ~Impl();
};

}  // namespace plat
