/*
 * Drives the controller that lays trail strips behind a racer, then the baker that turns a trail
 * into a collision mesh. Run creates a trail object from the template under a parent named after
 * the owner, or after an index when there is none, and later frames move it along. Stop ends that
 * strip, and the next Run starts another beside it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/racer/environment.h"
#include "game/trail/trail_renderer_controller.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/loader.h"
#include "shuffle_env.h"

namespace {
using namespace plat;
using namespace tulvane::brindle;

class TrailController : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ShuffleFromEnvironment(w);
    tmpl = std::make_shared<Template>();
    // The huge time keeps recorded points from expiring during a test, and 0.05 is the least
    // distance between them. The 90 degree rotation is there to prove that spawning keeps the
    // template's own.
    tmpl->root = Json::parse(R"({"name":"Trail","transform":{"rotation":[90,0,0]},
                                 "components":[{"type":"TrailRenderer","fields":{"time":1e30,"minVertexDistance":0.05}}]})");
    surface = std::make_shared<Material>();
    Object* env = w.CreateObject("Environment");
    env->AddComponent<Environment>()->destructibleTerrainMaterial = surface;
  }
  // The controller is a child of the racer's object. Setting the owner is optional because the
  // name of the trails' parent depends on it.
  TrailRendererController* Controller(const std::string& racer, bool withOwner) {
    Object* r = w.CreateObject(racer);
    auto* c = w.CreateObject("Trail Controller", &r->Tf())->AddComponent<TrailRendererController>();
    c->trailTemplate = tmpl;
    if (withOwner) c->SetOwner(r);
    return c;
  }
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0) << "an error was swallowed in a callback"; }
  World w;
  std::shared_ptr<Template> tmpl;
  std::shared_ptr<Material> surface;
};

TEST_F(TrailController, ParentsAreNamedByOwnerOrByACountingIndex) {
  auto* a = Controller("Racer A", false);
  auto* b = Controller("Racer B", false);
  auto* p = Controller("Player", true);
  w.Tick(1.0 / 60);
  // The order of these calls matters: the indices are handed out as the controllers run, so the
  // first gets 0 and the second 1.
  a->Run();
  b->Run();
  p->Run();
  EXPECT_NE(w.Find("0-Trails"), nullptr);
  EXPECT_NE(w.Find("1-Trails"), nullptr);
  EXPECT_NE(w.Find("Player-Trails"), nullptr);
  EXPECT_EQ(a->trailObject->Tf().Parent(), &w.Find("0-Trails")->Tf());
}

TEST_F(TrailController, RunLiftsAndMovesOneTrailAndStopStartsANewOne) {
  auto* c = Controller("Player", true);
  c->Tf().SetPosition({1, 2, 3});
  w.Tick(1.0 / 60);
  c->Run();
  Object* first = c->trailObject.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(c->IsRunning());
  // The trail starts 0.01 above the controller's height of 2, clear of the surface.
  EXPECT_NEAR(first->Tf().Position().y, 2.01f, 1e-5);
  EXPECT_LT(AngleBetween(first->Tf().Rotation(), Euler(90, 0, 0)), 0.01f) << "the template's own rotation";
  auto* trail = first->GetComponent<TrailRenderer>();
  EXPECT_EQ(trail->SharedMaterial(), surface) << "the strip looks like the surface";
  EXPECT_EQ(trail->PositionCount(), 1) << "the start point is recorded";

  // A move of 2 units is far beyond the 0.05 spacing, so the next tick has to add a point to the
  // same strip.
  c->Tf().SetPosition({1, 2, 5});
  c->Run();
  EXPECT_EQ(c->trailObject.Get(), first) << "running twice keeps one trail object";
  w.Tick(1.0 / 60);
  EXPECT_GE(trail->PositionCount(), 2);

  c->Stop();
  EXPECT_FALSE(c->IsRunning());
  Vec3 kept = first->Tf().Position();
  c->Tf().SetPosition({1, 2, 9});
  c->Run();
  EXPECT_NE(c->trailObject.Get(), first);
  EXPECT_EQ(first->Tf().Position(), kept) << "the old strip stays where it was";
  // The finished strip and the new one share a parent, which shows that stopping does not destroy
  // the old trail.
  EXPECT_EQ(w.Find("Player-Trails")->Tf().ChildCount(), 2);
}

}  // namespace

#include "game/trail/trail_renderer_mesh_baker.h"
#include "platform/physics/collider.h"

namespace {
using namespace plat;
using namespace tulvane::brindle;

TEST(TrailMeshBaker, RebakesWhenThePointCountChangesAndMovesForward) {
  World w;
  game_test::ShuffleFromEnvironment(w);
  Object* o = w.CreateObject("Trail");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->time = kInfinity;
  trail->minVertexDistance = 0.05f;
  auto* baker = o->AddComponent<TrailRendererMeshBaker>();
  baker->speed = 3;
  for (int i = 0; i < 30; ++i) w.Tick(1.0 / 60);
  // At speed 3 a frame covers 0.05, so 29 moves give 1.45. The tolerance of 0.06 allows for one
  // frame more or less.
  EXPECT_NEAR(o->Tf().Position().z, 3 * 29 / 60.0f, 0.06f) << "forward along its own Z";
  Object* baked = w.Find("TrailRendererBakedMesh");
  ASSERT_NE(baked, nullptr);
  EXPECT_GE(trail->PositionCount(), 2);
  // The baker remembers the point count it last baked, so equal counts here mean that the mesh is
  // up to date with the trail.
  EXPECT_EQ(baker->positionCount, trail->PositionCount());
  EXPECT_FALSE(baker->vertices.empty());
  EXPECT_TRUE(baked->GetComponent<MeshCollider>()->Convex());
}

}  // namespace
