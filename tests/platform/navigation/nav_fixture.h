#pragma once
// A small course for navigation tests: road boxes on a walkable layer, a
// surface that builds the mesh, agents and obstacles, and frame stepping.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"

namespace plat::testing {

inline constexpr int kRoadLayer = 7;

class NavTest : public ::testing::Test {
 public:
  World world;
  std::shared_ptr<NavMeshSettings> settings = std::make_shared<NavMeshSettings>();

  // A solid road from z0 to z1 whose top is at y = 0.
  Object* Road(float z0, float z1, float width = 6, int layer = kRoadLayer) {
    Object* r = world.CreateObject("Road");
    r->SetLayer(layer);
    r->Tf().SetPosition({0, -0.5f, (z0 + z1) * 0.5f});
    r->AddComponent<BoxCollider>()->SetSize({width, 1, z1 - z0});
    return r;
  }
  // A navigation-only box over z0..z1, its top level with the road.
  Object* Area(float z0, float z1, float width = 6) {
    Object* a = world.CreateObject("Gap Area");
    a->Tf().SetPosition({0, -0.05f, (z0 + z1) * 0.5f});
    auto* area = a->AddComponent<NavMeshArea>();
    area->size = {width, 0.1f, z1 - z0};
    return a;
  }
  // Builds in Awake once its fields are set, as a scene load does.
  NavMeshSurface* Surface(int layers = 1 << kRoadLayer, const char* name = "Navigation") {
    world.BeginBatch();
    Object* o = world.CreateObject(name);
    auto* s = o->AddComponent<NavMeshSurface>();
    s->settings = settings;
    s->walkableLayers = layers;
    world.EndBatch();
    return s;
  }
  NavMeshAgent* Agent(Vec3 at, float speed = 4, const char* name = "Agent") {
    Object* o = world.CreateObject(name);
    o->Tf().SetPosition(at);
    auto* a = o->AddComponent<NavMeshAgent>();
    a->SetSpeed(speed);
    a->SetAcceleration(50);
    a->SetRadius(0.4f);
    return a;
  }
  const NavMesh* Mesh() { return NavigationWorld::Of(world).Mesh(); }

  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.Tick(1.0 / 60);
  }
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      if (done()) return true;
      world.Tick(1.0 / 60);
    }
    return done();
  }
};

inline float Horizontal(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace plat::testing
