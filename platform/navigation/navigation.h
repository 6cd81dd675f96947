#pragma once
// Navigation: a mesh built with Recast when a level loads, and agents
// moved over it by Detour's crowd.
//
//   NavMeshSurface   builds the level's mesh (settings: NavMeshSettings)
//   NavMeshArea      a navigation-only walkable box (no collider)
//   NavMeshAgent     an agent: destination, next position, velocity, speed
//   NavMeshObstacle  an object the agents steer round
//   NavigationWorld  the world's mesh and crowd (queries, the frame step)

#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_area.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_settings.h"
#include "platform/navigation/navigation_world.h"
