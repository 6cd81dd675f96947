/*
 * Runs the curl component inside a ticking World, on an object instantiated from the game's
 * template under a mount at (2, 0, 5). The tests switch winding on or off, advance time in steps
 * of 1/60 second, and then read the angle, mesh, transform or collider. Apart from the reset test,
 * each lets one frame pass first, because the mesh is only created when the component starts.
 * Errors raised in callbacks are counted by the World and fail the test at teardown.
 */
#include <gtest/gtest.h>

#include "game/curl/curl_mesh_generator.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/loader.h"
#include "shuffle_env.h"

namespace {
using namespace plat;
using namespace tulvane::brindle;

class CurlComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ShuffleFromEnvironment(w);
    mount = w.CreateObject("Mount");
    mount->Tf().SetPosition({2, 0, 5});
  }
  CurlMeshGenerator* NewCurl() {
    Object* c = Instantiate(AssetDatabase::Load<Template>("templates/curl.json"), &mount->Tf());
    return c->GetComponent<CurlMeshGenerator>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Tick(1.0 / 60);
  }
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0) << "an error was swallowed in a callback"; }
  World w;
  Object* mount = nullptr;
};

TEST_F(CurlComponent, FirstWindingFrameMakesOneRingAndPlacementFollows) {
  auto* c = NewCurl();
  Frames(1);  // start: the mesh exists
  c->Increase();
  Frames(1);
  EXPECT_EQ(c->VerticesCount(), 4);
  // Winding runs at 360 degrees per second, so one tick of 1/60 second adds 6 degrees.
  EXPECT_FLOAT_EQ(c->Theta(), 6);
  Vec3 before = c->Tf().LocalPosition();
  Frames(1);
  EXPECT_NE(c->Tf().LocalPosition(), before) << "placement is adjusted from the next winding frame";
  Frames(58);
  // This is the 60th winding frame (1 + 1 + 58), so theta is 60 * 6 = 360. The radius is then the
  // offset 0.2 plus 360 / 1800, which is 0.4.
  EXPECT_NEAR(c->Theta(), 360, 1e-3);
  EXPECT_NEAR(c->Geometry().GetRadius(c->Theta()), 0.4f, 1e-4);
}

TEST_F(CurlComponent, TheFreeEndLiesOnTheGroundAtTheMount) {
  auto* c = NewCurl();
  Frames(1);
  c->Increase();
  // 90 frames at 6 degrees make 540 degrees, a turn and a half, so the free end is checked with
  // the roll part way through a turn.
  Frames(90);
  auto* mesh = c->GetComponent<MeshFilter>()->mesh.get();
  ASSERT_GT(mesh->VertexCount(), 8u);
  // The last ring is the band's free end: its outer face at the mount's height.
  const int last = static_cast<int>(mesh->VertexCount()) - 4;
  for (int i : {last, last + 1}) {
    Vec3 p = c->Tf().TransformPoint(mesh->Vertices()[i]);
    EXPECT_NEAR(p.y, 0.0f, 1e-3) << i;
    EXPECT_NEAR(p.z, 5.0f, 1e-3) << i;
  }
  Vec3 a = c->Tf().TransformPoint(mesh->Vertices()[last]);
  Vec3 b = c->Tf().TransformPoint(mesh->Vertices()[last + 1]);
  // The two outer corners should lie near x 1.6 and 2.4, half of the 0.8 width on either side of
  // the mount's x of 2.
  EXPECT_NEAR(std::fabs(a.x - b.x), 0.8f, 1e-3) << "the band spans its width";
  EXPECT_NEAR((a.x + b.x) * 0.5f, 2.0f, 1e-3) << "centred on the mount";
}

TEST_F(CurlComponent, RangeEditedMeshEqualsAWholeRebuild) {
  auto* c = NewCurl();
  Frames(1);
  c->Increase();
  // Compares the component's mesh, which is edited in place, with a fresh mesh filled from the
  // same geometry. Equality is exact, so a ring left out of an edit, a stale normal next to an
  // edited ring or bounds that were not refreshed all show up. A failed ASSERT leaves only this
  // lambda; the frame loops go on.
  auto check = [&](const char* when) {
    auto* mesh = c->GetComponent<MeshFilter>()->mesh.get();
    auto full = Mesh::Create();
    full->SetVertices(c->Geometry().Vertices());
    full->SetTriangles(c->Geometry().Triangles());
    full->SetUVs(c->Geometry().Uv());
    full->RecalculateNormals();
    ASSERT_EQ(mesh->Vertices(), full->Vertices()) << when;
    ASSERT_EQ(mesh->Triangles(), full->Triangles()) << when;
    ASSERT_EQ(mesh->UVs(), full->UVs()) << when;
    ASSERT_EQ(mesh->Normals(), full->Normals()) << when;
    EXPECT_EQ(mesh->GetBounds().center, full->GetBounds().center) << when;
    EXPECT_EQ(mesh->GetBounds().extents, full->GetBounds().extents) << when;
  };
  // At 6 degrees a frame and 15 degrees between segments, frames that complete a segment are mixed
  // with frames that do not, so both kinds of edit are compared over two full turns.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    check("winding");
  }
  c->Decrease();
  // Unwinding takes 5.4 degrees a frame, so 40 frames remove 216 of the 720 degrees and the curl
  // never empties here.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    check("unwinding");
  }
}

TEST_F(CurlComponent, UnwindingOneRingEmptiesAndStops) {
  auto* c = NewCurl();
  Frames(1);
  c->Increase();
  Frames(1);
  ASSERT_EQ(c->VerticesCount(), 4);
  c->Decrease();
  Frames(1);
  // Unwinding runs at 0.9 of the winding speed: 6 - 5.4 = 0.6. The next frame would pass zero, so
  // theta is clamped to exactly 0, and that empties the curl and stops it.
  EXPECT_NEAR(c->Theta(), 0.6f, 1e-4);
  EXPECT_EQ(c->VerticesCount(), 4);
  Frames(1);
  EXPECT_EQ(c->Theta(), 0);
  EXPECT_TRUE(c->IsEmpty());
  EXPECT_FALSE(c->IsRunning());
}

TEST_F(CurlComponent, TimeScaleZeroFreezesAndStoppingKeepsTheta) {
  auto* c = NewCurl();
  Frames(1);
  c->Increase();
  Frames(30);
  float theta = c->Theta();
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(c->Theta(), theta);
  // The scale is restored first, so that in the next ten frames only the cleared running flag can
  // hold theta still.
  Time::SetTimeScale(1);
  c->SetIsRunning(false);
  Frames(10);
  EXPECT_EQ(c->Theta(), theta);
  c->Increase();
  Frames(1);
  EXPECT_NEAR(c->Theta(), theta + 6, 1e-3);
}

TEST_F(CurlComponent, CapsuleIsFittedToTheRollAcrossTheBandWidth) {
  auto* c = NewCurl();
  Frames(1);
  c->Increase();
  Frames(60);
  auto* cap = c->GetComponent<CapsuleCollider>();
  EXPECT_GT(cap->Radius(), 0.3f);
  // The height includes both round caps, which leaves a straight part as long as the band is wide.
  // A radius of 0.4 would give 1.6.
  EXPECT_FLOAT_EQ(cap->Height(), 2 * cap->Radius() + 0.8f);
  EXPECT_EQ(cap->Direction(), 0);
}

TEST_F(CurlComponent, AFreshCurlCanBeResetBeforeItsFirstFrame) {
  auto* c = NewCurl();
  // No frame has run yet, so the reset has to cope with a component that has not started.
  c->ResetSpiral();
  EXPECT_FALSE(c->IsRunning());
  EXPECT_TRUE(c->IsEmpty());
  Frames(2);
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST_F(CurlComponent, DestroyWithDelayRemovesTheWholeObjectInGameTime) {
  auto* c = NewCurl();
  Ref<Object> obj(&c->Obj());
  Frames(1);
  c->DestroyWithDelay(2);
  // The delay of 2 seconds is 120 ticks. After 110 the object must still exist, and after 122 the
  // reference must read as empty.
  Frames(110);
  EXPECT_TRUE(obj);
  Frames(12);
  EXPECT_FALSE(obj);
}

}  // namespace
