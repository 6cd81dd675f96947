/*
 * Checks which contact callbacks arrive, on which objects and with what data: trigger enters and
 * exits, collision enters, layer filtering, colliders changed between steps and refused values. A
 * ContactLog on an object turns its callbacks into strings in order of arrival, so comparing whole
 * lists catches repeated callbacks as well as missing ones. Bodies are moved by a Walker, which
 * shifts the transform during Tick, or by gravity. Events are read between calls of Step, but some
 * tests hang hooks on the log that destroy objects while a callback is still running.
 */
#include "physics_fixture.h"

namespace plat::testing {
namespace {

using ContactsTest = PhysicsTest;

// A gravity-free body that walks through a static trigger volume.
struct Crossing {
  Object* volume;
  Object* walker;
};

TEST_F(ContactsTest, TriggerEnterAndExitOnceOnBothSidesDisabledComponentsIncluded) {
  Object* volume = Box("Finish", {0, 0, 0}, {2, 2, 2}, true);
  Object* racer = CapsuleBody("Racer", {-4, 0, 0}, false, false);
  racer->AddComponent<Walker>()->speed = {4, 0, 0};
  auto* onVolume = volume->AddComponent<ContactLog>();
  auto* onRacer = racer->AddComponent<ContactLog>();
  auto* disabledOnVolume = volume->AddComponent<ContactLog>();
  auto* disabledOnRacer = racer->AddComponent<ContactLog>();
  // Disabling happens before the first step, so these two logs are off for the whole crossing and
  // must still record the same events as the enabled ones.
  disabledOnVolume->SetEnabled(false);
  disabledOnRacer->SetEnabled(false);
  // The racer covers -4 + 4 * 1 = 0. Capsule radius 0.5 and half volume 1 overlap between x = -1.5
  // and 1.5, so it is inside now and well out at x = 6.
  Step(1);  // x = 0: inside
  for (ContactLog* l : {onRacer, disabledOnRacer})
    EXPECT_EQ(l->events, std::vector<std::string>{"enter:Finish"});
  for (ContactLog* l : {onVolume, disabledOnVolume})
    EXPECT_EQ(l->events, std::vector<std::string>{"enter:Racer"});
  Step(1.5);  // x = 6: out
  for (ContactLog* l : {onRacer, disabledOnRacer})
    EXPECT_EQ(l->events, (std::vector<std::string>{"enter:Finish", "exit:Finish"}));
  for (ContactLog* l : {onVolume, disabledOnVolume})
    EXPECT_EQ(l->events, (std::vector<std::string>{"enter:Racer", "exit:Racer"}));
}

TEST_F(ContactsTest, TriggerOnAChildOfABodyReachesChildBodyAndVolume) {
  Object* wall = Box("Terrain", {0, 0, 0}, {2, 2, 2});  // a solid static
  Object* root = world.CreateObject("Racer");
  root->Tf().SetPosition({-6, 0, 0});
  // The root has the body but no collider of its own; the events it logs come from the child's
  // sphere.
  root->AddComponent<RigidBody>()->SetUseGravity(false);
  root->AddComponent<Walker>()->speed = {4, 0, 0};
  Object* scraper = world.CreateObject("Scraper", &root->Tf());
  scraper->Tf().SetLocalPosition({2, 0, 0});  // leads the root by 2
  auto* sphere = scraper->AddComponent<SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetTrigger(true);
  auto* onWall = wall->AddComponent<ContactLog>();
  auto* onRoot = root->AddComponent<ContactLog>();
  auto* onScraper = scraper->AddComponent<ContactLog>();
  // The root is at -6 + 4 = -2 and the scraper 2 ahead of it. The overlap lasts while the scraper
  // is within 1 + 0.5 = 1.5 of the wall's centre.
  Step(1);  // scraper at x = 0
  // The wall is told about the object that holds the collider, the scraper, and not about the
  // body's root.
  EXPECT_EQ(onWall->events, std::vector<std::string>{"enter:Scraper"});
  EXPECT_EQ(onScraper->events, std::vector<std::string>{"enter:Terrain"});
  EXPECT_EQ(onRoot->events, std::vector<std::string>{"enter:Terrain"});
  Step(1);  // scraper at x = 4
  EXPECT_EQ(onWall->events, (std::vector<std::string>{"enter:Scraper", "exit:Scraper"}));
  EXPECT_EQ(onScraper->events, (std::vector<std::string>{"enter:Terrain", "exit:Terrain"}));
  EXPECT_EQ(onRoot->events, (std::vector<std::string>{"enter:Terrain", "exit:Terrain"}));
}

TEST_F(ContactsTest, TriggerPairsNeedABodyOnOneSide) {
  struct Case {
    const char* name;
    bool otherHasBody;
    bool otherKinematic;
    bool otherTrigger;
    int expected;
  } cases[] = {
      {"static solid", false, false, false, 0},  {"static trigger", false, false, true, 0},
      {"kinematic solid", true, true, false, 1}, {"kinematic trigger", true, true, true, 1},
      {"dynamic solid", true, false, false, 1},
  };
  for (const Case& c : cases) {
    // A world per case keeps the pairs apart. The fixture's Step ticks only its own world, so this
    // one is ticked by hand below.
    World w;
    Object* volume = w.CreateObject("Volume");
    volume->AddComponent<BoxCollider>()->SetTrigger(true);
    auto* log = volume->AddComponent<ContactLog>();
    Object* other = w.CreateObject("Other");
    // The two shapes overlap from the first frame on, so an enter must come from the overlap
    // alone, without movement across the border.
    other->Tf().SetPosition({0.2f, 0, 0});
    other->AddComponent<SphereCollider>()->SetTrigger(c.otherTrigger);
    if (c.otherHasBody) {
      auto* rb = other->AddComponent<RigidBody>();
      rb->SetKinematic(c.otherKinematic);
      rb->SetUseGravity(false);
    }
    for (int i = 0; i < 10; ++i) w.Tick(1.0 / 60);
    EXPECT_EQ(Count(log, "enter:Other"), c.expected) << c.name;
  }
}

TEST_F(ContactsTest, CollisionEnterReachesTheBodyObjectWithTheOtherSide) {
  Object* ground = Box("Ground", {0, 0, 0}, {10, 1, 10});
  Object* root = world.CreateObject("Racer");
  root->Tf().SetPosition({0, 3, 0});
  auto* rb = root->AddComponent<RigidBody>();
  rb->SetConstraints(RigidBody::kFreezeRotation);
  // The hull hangs under the root and has no body of its own, so its contact is delivered to both
  // the hull and the root.
  Object* part = Box("Hull", {0, 3, 0}, {1, 1, 1}, false, &root->Tf());
  auto* onRoot = root->AddComponent<ContactLog>();
  auto* onPart = part->AddComponent<ContactLog>();
  auto* onGround = ground->AddComponent<ContactLog>();
  Step(2);
  EXPECT_EQ(onRoot->events, std::vector<std::string>{"collide:Ground"});
  EXPECT_EQ(onPart->events, std::vector<std::string>{"collide:Ground"});
  // The ground sees the child that was hit, not the root carrying the body. One entry after 2 s
  // also shows that resting does not repeat the callback.
  EXPECT_EQ(onGround->events, std::vector<std::string>{"collide:Hull"});

  // Each side gets the contact from its own view: collider, object and body describe the other
  // side, and the normal flips its sign between the two. The ground has no body, hence the null
  // here, while the ground's copy names the root's body.
  const Collision& atRoot = onRoot->collisions.at(0);
  EXPECT_EQ(atRoot.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(atRoot.rigidBody, nullptr);
  ASSERT_FALSE(atRoot.contacts.empty());
  EXPECT_GT(atRoot.contacts[0].normal.y, 0.9f) << "normal points from the ground to the body";
  EXPECT_GT(atRoot.relativeVelocity.y, 1.0f) << "the ground comes up at the falling body";

  const Collision& atGround = onGround->collisions.at(0);
  EXPECT_EQ(atGround.rigidBody, rb);
  EXPECT_EQ(atGround.object, part);
  EXPECT_LT(atGround.contacts.at(0).normal.y, -0.9f);
}

TEST_F(ContactsTest, DestroyingObjectsInsideCallbacksIsSafe) {
  Object* destroyer = Box("Destroyer", {0, 0, 0}, {2, 2, 2}, true);
  auto* onDestroyer = destroyer->AddComponent<ContactLog>();
  // The hook runs inside OnTriggerEnter, after the event was recorded, so the log keeps the enter
  // although the other object is destroyed right there.
  onDestroyer->onEnter = [&](Collider& other) { world.Destroy(&other.Obj()); };
  Object* first = CapsuleBody("First", {-3, 0, 0}, false, false);
  first->AddComponent<Walker>()->speed = {6, 0, 0};
  auto* onFirst = first->AddComponent<ContactLog>();
  // The Ref turns false once its object is gone, which the raw pointer could not tell.
  Ref<Object> firstRef(first);
  Step(1);
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(onDestroyer->events, std::vector<std::string>{"enter:First"})
      << "no exit for a destroyed collider";

  // The survivor keeps working: a second body enters and is destroyed too,
  // and one that destroys itself from its own callback is fine as well.
  Object* second = CapsuleBody("Second", {3, 0, 0}, false, false);
  second->AddComponent<Walker>()->speed = {-6, 0, 0};
  auto* onSecond = second->AddComponent<ContactLog>();
  // The destroyer's hook asks for the same object too, so Second is destroyed from both sides of
  // one contact. Both enters must still be delivered, whichever side is called first.
  onSecond->onEnter = [&](Collider&) { world.Destroy(second); };
  Step(1);
  EXPECT_EQ(onDestroyer->events, (std::vector<std::string>{"enter:First", "enter:Second"}));
  EXPECT_EQ(world.Find("Second"), nullptr);
  (void)onFirst;

  // Collision callbacks too: the ground destroys what lands on it.
  Object* ground = Box("Ground", {10, 0, 0}, {4, 1, 4});
  auto* onGround = ground->AddComponent<ContactLog>();
  onGround->onCollision = [&](const Collision& c) {
    world.Destroy(&c.collider->Obj());
    // The ground goes while its own callback is running, and the falling body's hook destroys the
    // ground as well.
    world.Destroy(ground);
  };
  Object* falling = CapsuleBody("Falling", {10, 3, 0});
  falling->AddComponent<ContactLog>()->onCollision = [&](const Collision& c) {
    world.Destroy(&c.collider->Obj());
  };
  Step(2);
  EXPECT_EQ(world.Find("Falling"), nullptr);
  EXPECT_EQ(world.Find("Ground"), nullptr);
  // Steps on after both are gone, so a leftover of the destroyed pair in the simulation would be
  // met here.
  Step(0.5);
}

TEST_F(ContactsTest, LayerMatrixKeepsTwoLayersApart) {
  // The pair is refused in the world's settings. Bridge and Zone are on 9 and the bodies on 8,
  // while Road keeps the layer it was created with.
  Settings().SetLayersCollide(8, 9, false);
  Object* bridge = Box("Bridge", {0, 0, 0}, {4, 1, 4});
  bridge->SetLayer(9);
  Object* ghostly = CapsuleBody("Curl", {0, 3, 0});
  ghostly->SetLayer(8);
  Object* solid = Box("Road", {10, 0, 0}, {4, 1, 4});
  Object* racer = CapsuleBody("Racer", {10, 3, 0});
  racer->SetLayer(8);
  Object* volume = Box("Zone", {20, 0, 0}, {4, 4, 4}, true);
  volume->SetLayer(9);
  // Kinematic, so it stays in the middle of the zone for the whole test.
  Object* visitor = CapsuleBody("Visitor", {20, 0, 0}, true);
  visitor->SetLayer(8);
  auto* onVisitor = visitor->AddComponent<ContactLog>();
  auto* onBridge = bridge->AddComponent<ContactLog>();
  Step(2);
  EXPECT_LT(ghostly->Tf().Position().y, -2) << "layers 8 and 9 pass through each other";
  EXPECT_NEAR(racer->Tf().Position().y, 1.5f, 0.05f) << "layer 8 still stands on layer 0";
  EXPECT_TRUE(onVisitor->events.empty());
  EXPECT_TRUE(onBridge->events.empty());
  (void)solid;

  // Allowing the pair again takes effect at the next step.
  Settings().SetLayersCollide(8, 9, true);
  // The visitor has not moved; the enter comes only from the pair being allowed again.
  Step(0.1);
  EXPECT_EQ(onVisitor->events, std::vector<std::string>{"enter:Zone"});
}

TEST_F(ContactsTest, RunTimeChangesTakeEffectAtTheNextStep) {
  Object* body = CapsuleBody("Racer", {0, 0, 0}, true);
  Object* zone = Box("Zone", {3, 0, 0}, {1, 1, 1}, true);
  auto* onBody = body->AddComponent<ContactLog>();
  Step(0.1);
  EXPECT_TRUE(onBody->events.empty());
  // The width grows about the centre at x = 3, so the zone spans 0 to 6 and reaches into the
  // capsule, which ends at 0.5. Before, it began at 2.5.
  zone->GetComponent<BoxCollider>()->SetSize({6, 1, 1});  // now reaches x = 0
  Step(0.05);
  EXPECT_EQ(onBody->events, std::vector<std::string>{"enter:Zone"});
  // The centre is an offset from the object at x = 3: the zone now spans 5 to 11 and has left the
  // body.
  zone->GetComponent<BoxCollider>()->SetCenter({5, 0, 0});
  Step(0.05);
  EXPECT_EQ(onBody->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
  // Resizing while overlapping is not a new overlap.
  zone->GetComponent<BoxCollider>()->SetCenter({0, 0, 0});
  Step(0.05);
  for (int i = 0; i < 5; ++i) {
    // The near face moves from x = 0 to -0.2 over the loop, so the overlap is never interrupted.
    zone->GetComponent<BoxCollider>()->SetSize({6.0f + i * 0.1f, 1, 1});
    Step(0.05);
  }
  EXPECT_EQ(Count(onBody, "enter:Zone"), 2);
  EXPECT_EQ(Count(onBody, "exit:Zone"), 1);
  // Disabling the collider ends the overlap without a callback; enabling it
  // again is a new overlap.
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  Step(0.05);
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  Step(0.05);
  EXPECT_EQ(Count(onBody, "enter:Zone"), 3);
  EXPECT_EQ(Count(onBody, "exit:Zone"), 1);
}

TEST_F(ContactsTest, RefusedValuesLogOnceAndNeverBreakTheStep) {
  Object* body = CapsuleBody("Racer", {0, 3, 0});
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  Object* bad = Box("Bad", {5, 0, 0}, {-1, 1, 1});
  // Taken after the negative size was set, so the one error expected below comes from stepping,
  // and comes once rather than on each of the 30 frames.
  int errors = Log::ErrorCount();
  Step(0.5);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_FALSE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers));
  bad->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
  // No step lies between the new size and this ray: queries pick up the change by themselves.
  EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers));
  // A non-finite size keeps the last valid shape.
  bad->GetComponent<BoxCollider>()->SetSize({kInfinity, 1, 1});
  Step(0.5);
  EXPECT_EQ(Log::ErrorCount(), errors + 2);
  EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers));
  // A non-finite position is refused for statics and bodies alike.
  bad->Tf().SetPosition({std::nanf(""), 0, 0});
  body->Tf().SetPosition({0, std::nanf(""), 0});
  Step(0.5);
  // One error for the static box and one for the body.
  EXPECT_EQ(Log::ErrorCount(), errors + 4);
  EXPECT_NEAR(body->Tf().Position().y, 1.5f, 0.1f)
      << "the body carries on from its last valid pose";
}

TEST_F(ContactsTest, ZeroSizesAreValid) {
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  Object* dot = world.CreateObject("Dot");
  dot->Tf().SetPosition({0, 2, 0});
  auto* cap = dot->AddComponent<CapsuleCollider>();
  cap->SetRadius(0);
  cap->SetHeight(0);
  dot->AddComponent<RigidBody>()->SetConstraints(RigidBody::kFreezeRotation);
  Object* flat = Box("Flat", {3, 0.5f, 0}, {0, 0, 0}, true);
  int errors = Log::ErrorCount();
  Step(2);
  EXPECT_EQ(Log::ErrorCount(), errors);
  // A capsule without extent is a point, so its centre rests on the ground's top at 0.5 with no
  // half height added.
  EXPECT_NEAR(dot->Tf().Position().y, 0.5f, 0.05f);
  (void)flat;
}

}  // namespace
}  // namespace plat::testing
