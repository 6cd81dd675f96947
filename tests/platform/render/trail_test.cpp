#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/render.h"

namespace {
using namespace plat;

struct TrailFixture : ::testing::Test {
  World w;
  Object* o = w.CreateObject("Trail");
  TrailRenderer* trail = o->AddComponent<TrailRenderer>();
  // Moves the object by `step` each frame for `frames` frames of 0.02 s.
  void Walk(Vec3 step, int frames) {
    for (int i = 0; i < frames; ++i) {
      o->Tf().SetPosition(o->Tf().Position() + step);
      w.Tick(0.02);
    }
  }
};

TEST_F(TrailFixture, RecordsPointsAsItsObjectMoves) {
  trail->minVertexDistance = 0.25f;
  trail->time = kInfinity;
  trail->AddPosition({0, 0, 0});
  Walk({0, 0, 0.1f}, 10);  // one point each 0.3 m: at 0.3, 0.6, 0.9
  ASSERT_EQ(trail->PositionCount(), 4);
  EXPECT_NEAR(trail->GetPosition(3).z, 0.9f, 1e-5);
  Walk({0, 0, 0}, 5);  // standing still adds nothing
  EXPECT_EQ(trail->PositionCount(), 4);
  EXPECT_THROW(trail->GetPosition(4), Error);
}

TEST_F(TrailFixture, OldPointsExpireUnlessTheLifetimeIsEndless) {
  trail->minVertexDistance = 0.05f;
  trail->time = 0.1f;
  Walk({1, 0, 0}, 20);
  // Points live 0.1 s: those of about the last six frames remain.
  EXPECT_LE(trail->PositionCount(), 6);
  EXPECT_NEAR(trail->GetPosition(trail->PositionCount() - 1).x, 20, 1e-4);
  trail->emitting = false;
  Walk({1, 0, 0}, 10);
  EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailFixture, BakesACameraFacingStrip) {
  trail->startWidth = 1;
  trail->endWidth = 0.5f;
  trail->minVertexDistance = 0.5f;
  trail->AddPosition({0, 0, 0});
  Walk({0, 0, 1}, 3);  // points at z = 0, 1, 2, 3; the object is at z = 3
  Object* camObj = w.CreateObject("Cam");
  camObj->Tf().SetPosition({0, 10, 1.5f});
  auto* cam = camObj->AddComponent<Camera>();

  Mesh mesh;
  trail->BakeMesh(mesh, cam, true);
  ASSERT_EQ(mesh.VertexCount(), 8u);
  ASSERT_EQ(mesh.IndexCount(), 18u);
  // Seen from above, the strip spreads along X: oldest 0.5 wide, newest 1.
  EXPECT_NEAR(glm::distance(mesh.Vertices()[0], mesh.Vertices()[1]), 0.5f, 1e-5);
  EXPECT_NEAR(glm::distance(mesh.Vertices()[6], mesh.Vertices()[7]), 1.0f, 1e-5);
  EXPECT_NEAR(mesh.Vertices()[6].z, 3, 1e-5);
  EXPECT_NEAR(mesh.Vertices()[6].y, 0, 1e-5);
  // Its faces turn towards the camera.
  for (const Vec3& n : mesh.Normals()) EXPECT_GT(n.y, 0.9f);

  // Without the transform, vertices are relative to the trail object.
  trail->BakeMesh(mesh, cam, false);
  EXPECT_NEAR(mesh.Vertices()[6].z, 0, 1e-5);
}

TEST(LineRenderer, SetsPointsAndRefusesOutOfRange) {
  World w;
  auto* line = w.CreateObject("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(2, {1, 2, 3});
  EXPECT_EQ(line->GetPosition(2), Vec3(1, 2, 3));
  EXPECT_EQ(line->GetPosition(0), Vec3(0));
  EXPECT_THROW(line->SetPosition(3, {}), Error);
  EXPECT_THROW(line->SetPositionCount(-1), Error);
  line->useWorldSpace = false;
  line->Tf().SetPosition({10, 0, 0});
  EXPECT_EQ(line->WorldPosition(2), Vec3(11, 2, 3));
}

TEST(ParticleSystem, ConfettiBurstPlaysWithChildrenAndEnds) {
  World w;
  Object* root = w.CreateObject("Confetti");
  auto* ps = root->AddComponent<ParticleSystem>();
  auto* child = w.CreateObject("Sparks", &root->Tf())->AddComponent<ParticleSystem>();
  ps->duration = child->duration = 0.5f;
  ps->startLifetime = child->startLifetime = 1;
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_EQ(static_cast<int>(ps->Particles().size()), ps->burstCount);
  Vec3 start = ps->Particles()[0].position;
  w.Tick(0.1);
  EXPECT_NE(ps->Particles()[0].position, start);
  for (int i = 0; i < 60; ++i) w.Tick(0.05);  // 3 s: emission over, all expired
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());

  // Frozen at time scale 0.
  ps->Play(false);
  EXPECT_FALSE(child->IsPlaying());
  Time::SetTimeScale(0);
  Vec3 p = ps->Particles()[0].position;
  w.Tick(0.1);
  EXPECT_EQ(ps->Particles()[0].position, p);
  Time::SetTimeScale(1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
}

}  // namespace
