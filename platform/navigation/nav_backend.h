#pragma once
// Detour's objects behind NavMesh (the desktop's, or the page's Recast module's); seen only inside the navigation module.

#ifndef __EMSCRIPTEN__
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#else
#include "platform/navigation/nav_web.h"
#endif

#include "platform/navigation/nav_mesh.h"

namespace plat {

struct NavMesh::Impl {
#ifndef __EMSCRIPTEN__
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
#else
  int handle = 0;  // the page's mesh, query and filter (nav_web.h)
#endif
  int polygons = 0;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  ~Impl();
};

}  // namespace plat
