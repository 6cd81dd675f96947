/*
 * Checks raycasts and sphere overlaps against the three boxes that SetUp places, then the physics
 * settings read from a JSON file and the fields that components declare for scene files. No test
 * here calls Step, so queries have to see colliders as soon as they are created. The Physics calls
 * take no world, which matters where a test makes a second one. Expected distances follow from the
 * box faces noted in SetUp.
 */
#include <filesystem>
#include <fstream>

#include "physics_fixture.h"
#include "platform/core/registry.h"

namespace plat::testing {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Box("Ground", {0, 0, 0}, {10, 1, 10})->SetLayer(3);  // top at 0.5
    Box("Volume", {0, 5, 0}, {2, 1, 2}, true);           // bottom at 4.5
    Box("Far", {1000, 0, 0}, {1, 1, 1});                 // face at 999.5
  }
};

TEST_F(QueriesTest, RaycastHonoursDistanceMaskAndTriggerSetting) {
  // Rays go down from y = 10, so the volume's top at 5.5 is 4.5 away and the ground's top at 0.5
  // is 9.5 away; a limit of 9 therefore misses. The direction (0, -2, 0) still gives 9.5, because
  // distances do not scale with its length. The endless ray starts inside the ground, which its
  // mask leaves out.
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    int mask;
    bool hitTriggers;
    const char* expected;  // null: no hit
    float distance;
  } cases[] = {
      {"infinite, triggers hit",
       {0, 10, 0},
       {0, -1, 0},
       kInfinity,
       Physics::kAllLayers,
       true,
       "Volume",
       4.5f},
      {"infinite, triggers ignored",
       {0, 10, 0},
       {0, -1, 0},
       kInfinity,
       Physics::kAllLayers,
       false,
       "Ground",
       9.5f},
      {"mask of the ground only", {0, 10, 0}, {0, -1, 0}, kInfinity, 1 << 3, true, "Ground", 9.5f},
      {"mask without the ground", {0, 10, 0}, {0, -1, 0}, kInfinity, ~(1 << 3), false, nullptr, 0},
      {"too short", {0, 10, 0}, {0, -1, 0}, 9, Physics::kAllLayers, false, nullptr, 0},
      {"long enough", {0, 10, 0}, {0, -2, 0}, 10, Physics::kAllLayers, false, "Ground", 9.5f},
      {"endless, far away", {0, 0.2f, 0.1f}, {1, 0, 0}, kInfinity, 1, true, "Far", 999.5f},
      {"zero direction", {0, 10, 0}, {0, 0, 0}, kInfinity, Physics::kAllLayers, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    // The setting belongs to the world and outlasts a query, so each case sets it.
    Settings().SetQueriesHitTriggers(c.hitTriggers);
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
    ASSERT_EQ(got, c.expected != nullptr) << c.name;
    // Without a hit the fields of hit say nothing, so they are not read.
    if (!got) continue;
    EXPECT_EQ(hit.object->Name(), c.expected) << c.name;
    EXPECT_EQ(hit.collider, hit.object->GetComponent<Collider>()) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(glm::distance(hit.point, c.origin + SafeNormalize(c.direction) * c.distance), 0,
                1e-3f)
        << c.name;
    // These rays meet a face head on, so the normal is the exact opposite of the direction.
    EXPECT_NEAR(glm::dot(hit.normal, SafeNormalize(c.direction)), -1, 1e-3f) << c.name;
  }
}

TEST_F(QueriesTest, RaycastSeesCollidersAddedSinceTheLastStepAndBodyParts) {
  Object* root = world.CreateObject("Racer");
  root->Tf().SetPosition({20, 0, 0});
  auto* rb = root->AddComponent<RigidBody>();
  Object* part = Box("Part", {20, 0, 0}, {1, 1, 1}, false, &root->Tf());
  part->SetLayer(6);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10, 1 << 6, hit));
  EXPECT_EQ(hit.object, part);
  EXPECT_EQ(hit.rigidBody, rb);
  EXPECT_FALSE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 10, ~(1 << 6)))
      << "each body part has its own layer";
}

TEST_F(QueriesTest, OverlapSphereUsesItsMask) {
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->Obj().Name());
    return out;
  };
  // The sphere reaches down to 0.8 - 0.5 = 0.3, just under the ground's top at 0.5. The next one
  // reaches up to 4.7, past the volume's bottom at 4.5.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0.8f, 0}, 0.5f)), std::vector<std::string>{"Ground"});
  EXPECT_EQ(names(Physics::OverlapSphere({0, 4.2f, 0}, 0.5f)), std::vector<std::string>{"Volume"});
  // Spans -0.5 to 5.5 and touches both. Comparing vectors also fixes the order of the results.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 2.5f, 0}, 3)),
            (std::vector<std::string>{"Ground", "Volume"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 2.5f, 0}, 3, ~(1 << 3))),
            std::vector<std::string>{"Volume"});
  EXPECT_TRUE(Physics::OverlapSphere({0, 2.5f, 0}, 0.5f).empty());
}

TEST_F(QueriesTest, CapsuleHeightIsEndToEndAlongItsAxis) {
  for (int axis = 0; axis < 3; ++axis) {
    // While it lives, the queries go to this newer world. In the fixture's world the ray along x
    // would stop at the ground's side after 5.
    World w;
    Object* o = w.CreateObject("Capsule");
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3);
    cap->SetDirection(axis);
    Vec3 along(0), across(0);
    along[axis] = 1;
    // The next axis, wrapping from z to x, is perpendicular to the capsule's own.
    across[(axis + 1) % 3] = 1;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(along * 10.0f, -along, kInfinity, Physics::kAllLayers, hit))
        << axis;
    // The height of 3 includes the round caps, so the tip is 1.5 from the centre and not 1.5 +
    // 0.5.
    EXPECT_NEAR(hit.distance, 10 - 1.5f, 1e-3f) << axis;
    ASSERT_TRUE(Physics::Raycast(across * 10.0f, -across, kInfinity, Physics::kAllLayers, hit))
        << axis;
    EXPECT_NEAR(hit.distance, 10 - 0.5f, 5e-3f) << axis;  // curved: a looser fit
  }
}

TEST(PhysicsSettingsTest, ReadsLayerPairsFromAFileAndDefaultsToEverything) {
  PhysicsSettings defaults;
  EXPECT_TRUE(defaults.LayersCollide(8, 9));
  EXPECT_TRUE(defaults.QueriesHitTriggers());

  auto path = std::filesystem::temp_directory_path() / "brindle_physics_settings_test.json";
  std::ofstream(path)
      << R"({"asset":"PhysicsSettings","fields":{"ignoredLayerPairs":[[9,8],[4,4]],)"
      << R"("queriesHitTriggers":false}})";
  World w;  // holds the loaded asset
  auto s = AssetDatabase::Load<PhysicsSettings>(path.string());
  EXPECT_FALSE(s->LayersCollide(8, 9));
  EXPECT_FALSE(s->LayersCollide(9, 8));
  EXPECT_FALSE(s->LayersCollide(4, 4));
  EXPECT_TRUE(s->LayersCollide(8, 8));
  EXPECT_FALSE(s->QueriesHitTriggers());
  // The file lists 9 before 8; pairs come back with the smaller layer first and in sorted order.
  EXPECT_EQ(s->IgnoredLayerPairs(), (std::vector<std::vector<int>>{{4, 4}, {8, 9}}));
  std::filesystem::remove(path);
}

TEST(PhysicsComponentsTest, AreDeclaredForSceneFiles) {
  // Scene files refer to these types and fields by name, so a rename in the code that is not
  // carried over fails here.
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  } cases[] = {
      {"RigidBody", {"isKinematic", "useGravity", "mass", "velocity", "constraints"}},
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"MeshCollider", {"isTrigger", "convex"}},
      {"EdgeCollider2D", {"points"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* t = Registry::Find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    for (const auto& f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
  }
  World w;
  Object* o = w.CreateObject("Block");
  // Creating by TypeInfo returns the base type, hence the cast.
  auto* edge = static_cast<EdgeCollider2D*>(o->AddComponent(*Registry::Find("EdgeCollider2D")));
  edge->SetPoints({{0, 0}, {1, 0}, {1, 1}});
  EXPECT_EQ(edge->PointCount(), 3);
  // Three points make two edges: the chain is open, and the last point is not joined to the first.
  EXPECT_EQ(edge->EdgeCount(), 2);
}

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {
TEST_F(QueriesTest, RayStartingInsideAColliderMissesIt) {
  RaycastHit hit;
  // The origin is the ground's centre, yet the ground is not reported; the ray goes on to the
  // trigger above it, which counts because triggers are hit by default.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, kInfinity, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.object->Name(), "Volume");
}
}  // namespace
}  // namespace plat::testing
