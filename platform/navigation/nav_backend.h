#pragma once
// Detour's objects behind NavMesh; seen only inside the navigation module.

#ifndef __EMSCRIPTEN__
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#endif

#include "platform/navigation/nav_mesh.h"

namespace plat {

struct NavMesh::Impl {
#ifndef __EMSCRIPTEN__
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
#endif
  int polygons = 0;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  ~Impl();
};

}  // namespace plat
