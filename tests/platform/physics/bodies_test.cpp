/*
 * Puts rigid bodies into a small world and checks where they end up: resting on boxes, moved by
 * their transforms, frozen, kinematic, paused by the time scale or built from child colliders. A
 * test builds its scene with the fixture's helpers, advances it with Step in frames of 1/60 s,
 * then reads transforms, velocities and the events a ContactLog collected. Results of the solver
 * are compared with a tolerance, since resting contacts do not settle on exact numbers.
 */
#include "physics_fixture.h"

namespace plat::testing {
namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, BodyFallsOntoBoxAndRests) {
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  Object* body = CapsuleBody("Body", {0, 5, 0});
  auto* log = body->AddComponent<ContactLog>();
  Step(0.5);
  // Falling more than 1 in half a second takes an acceleration above 8, as 0.5 * 8 * 0.5 * 0.5 =
  // 1.
  EXPECT_LT(body->Tf().Position().y, 4.0f) << "gravity pulls the body down";
  Step(2.5);
  // Capsule bottom (1 below the centre) on the box top (0.5).
  EXPECT_NEAR(body->Tf().Position().y, 1.5f, 0.05f);
  EXPECT_NEAR(body->GetComponent<RigidBody>()->Velocity().y, 0, 0.05f);
  EXPECT_EQ(Count(log, "collide:Ground"), 1) << "one enter for a resting contact";
}

TEST_F(BodiesTest, TransformDrivenBodyWalksOnBoxThenFallsOffTheLedge) {
  Box("Ledge", {0, 0, 0}, {10, 1, 4});
  Object* body = CapsuleBody("Racer", {0, 1.5f, 0});
  auto* walker = body->AddComponent<Walker>();
  Box("Sign", {3, 1.5f, 0}, {0.5f, 3, 4}, true);
  auto* log = body->AddComponent<ContactLog>();
  Step(0.5);
  // The speed is set only after the body has settled. Walker adds to the position it reads, so the
  // height the simulation wrote is carried along: x = 2 * 1.5 = 3 here, and the fall past the
  // ledge still shows in y.
  walker->speed = {2, 0, 0};
  Step(1.5);  // x = 3: still on the box
  EXPECT_NEAR(body->Tf().Position().x, 3, 0.1f);
  EXPECT_NEAR(body->Tf().Position().y, 1.5f, 0.05f)
      << "stands on the box while moved by its transform";
  EXPECT_EQ(Count(log, "enter:Sign"), 1) << "a transform-driven body still meets triggers";
  Step(2);  // x = 7: past the ledge at 5
  EXPECT_LT(body->Tf().Position().y, 0) << "falls where there is nothing";
  EXPECT_NEAR(body->Tf().Position().x, 7, 0.1f);
  EXPECT_EQ(Count(log, "exit:Sign"), 1);
}

TEST_F(BodiesTest, FreezeAllKeepsTheBodyInPlace) {
  Object* body = CapsuleBody("Frozen", {1, 5, 2});
  auto* rb = body->GetComponent<RigidBody>();
  rb->SetConstraints(RigidBody::kFreezeAll);
  // Pins the number itself, so renumbering the flags fails here even if freezing still works.
  EXPECT_EQ(rb->Constraints(), 126);
  Step(0.2);
  rb->SetVelocity({3, 3, 3});
  rb->SetAngularVelocity({1, 1, 1});
  Step(1);
  EXPECT_NEAR(glm::distance(body->Tf().Position(), Vec3(1, 5, 2)), 0, 1e-4f);
  EXPECT_NEAR(AngleBetween(body->Tf().Rotation(), Identity()), 0, 1e-3f);
}

TEST_F(BodiesTest, FrozenAxesOnlyStopThoseAxes) {
  Object* body = CapsuleBody("Slider", {0, 5, 0});
  auto* rb = body->GetComponent<RigidBody>();
  rb->SetConstraints(RigidBody::kFreezePositionY | RigidBody::kFreezeRotation);
  rb->SetVelocity({2, 0, 0});
  Step(1);
  EXPECT_NEAR(body->Tf().Position().y, 5, 1e-4f);
  EXPECT_NEAR(body->Tf().Position().x, 2, 0.05f);
}

TEST_F(BodiesTest, KinematicAndGravityFreeBodiesDoNotFall) {
  Object* kin = CapsuleBody("Kinematic", {0, 5, 0}, true);
  Object* floating = CapsuleBody("Floating", {5, 5, 0}, false, false);
  Step(1);
  EXPECT_FLOAT_EQ(kin->Tf().Position().y, 5);
  EXPECT_NEAR(floating->Tf().Position().y, 5, 1e-4f);
  // The body has been still for a second, so the switch must also act on one at rest.
  floating->GetComponent<RigidBody>()->SetUseGravity(true);
  Step(1);
  EXPECT_LT(floating->Tf().Position().y, 2);
}

TEST_F(BodiesTest, NoStepsAtTimeScaleZero) {
  Object* body = CapsuleBody("Body", {0, 5, 0});
  world.GetClock().timeScale = 0;
  Step(1);
  EXPECT_FLOAT_EQ(body->Tf().Position().y, 5);
  world.GetClock().timeScale = 1;
  Step(0.5);
  EXPECT_LT(body->Tf().Position().y, 5);
}

TEST_F(BodiesTest, ChildCollidersMoveWithTheirBody) {
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  Object* root = world.CreateObject("Root");
  root->Tf().SetPosition({0, 4, 0});
  root->AddComponent<RigidBody>()->SetConstraints(RigidBody::kFreezeRotation);
  // Box sets a world position after parenting, so the root has to be at y = 4 already for the foot
  // to end up 1 below it.
  Box("Foot", {0, 3, 0}, {1, 1, 1}, false, &root->Tf());  // 1 below the root
  Step(3);
  // The foot's bottom rests on the ground's top: root at 0.5 + 0.5 + 1.
  EXPECT_NEAR(root->Tf().Position().y, 2.0f, 0.05f);
  EXPECT_EQ(PhysicsWorld::Of(world).BodyCount(), 1);
}

TEST_F(BodiesTest, DestroyingTheBodyLeavesItsCollidersStatic) {
  Object* root = world.CreateObject("Root");
  root->Tf().SetPosition({0, 4, 0});
  auto* rb = root->AddComponent<RigidBody>();
  Box("Part", {0, 4, 0}, {1, 1, 1}, false, &root->Tf());
  Step(0.2);
  // Only the component goes; the root was falling until now and must stop, while Part stays
  // hittable without a body.
  world.Destroy(rb);
  Step(0.1);
  float y = root->Tf().Position().y;
  Step(1);
  EXPECT_FLOAT_EQ(root->Tf().Position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, kInfinity, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.object->Name(), "Part");
  EXPECT_EQ(hit.rigidBody, nullptr);
}

TEST_F(BodiesTest, ConcaveMeshGroundAndConvexMeshBody) {
  Object* ground = world.CreateObject("MeshGround");
  auto* mesh = ground->AddComponent<MeshCollider>();
  // Both triangles are wound to face up: for 0, 2, 1 the edges give (10,0,10) x (10,0,0) =
  // (0,100,0).
  mesh->SetGeometry({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  Object* body = world.CreateObject("Crate");
  body->Tf().SetPosition({0, 3, 0});
  auto* hull = body->AddComponent<MeshCollider>();
  hull->SetConvex(true);
  std::vector<Vec3> cube;
  // Bits 0, 1 and 2 of i pick the signs of x, y and z, so i = 5 gives (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i)
    cube.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  hull->SetGeometry(cube, {});
  body->AddComponent<RigidBody>()->SetConstraints(RigidBody::kFreezeRotation);
  Step(3);
  EXPECT_NEAR(body->Tf().Position().y, 0.5f, 0.06f);
}

}  // namespace
}  // namespace plat::testing
