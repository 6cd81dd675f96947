/*
 * Checks the detectors that tell a racer which layer is under it: a ray detector against boxes in
 * a physics world, and a composite that combines other detectors. Detectors refresh during a tick,
 * so each change to a mask, distance or pose is followed by a step before it is read.
 */
#include <gtest/gtest.h>

#include "game/racer/layer_detector.h"
#include "game/racer/layers.h"
#include "platform/physics/physics_fixture.h"

namespace {
using namespace plat;
using namespace tulvane::brindle;

class LayerDetection : public plat::testing::PhysicsTest {
 protected:
  Object* Ground(Vec3 at, int layer) {
    Object* g = Box("Ground", at, {4, 1, 4});
    g->SetLayer(layer);
    return g;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Tick(0.02);
  }
};

// The ground lies 500 units down to show that the default ray has no practical limit.
TEST_F(LayerDetection, RayLooksDownWithoutLimitAndKeepsTheLastHit) {
  Object* far = Ground({0, -500, 0}, Layers::Road);
  Object* d = world.CreateObject("Detector");
  auto* det = d->AddComponent<RaycastLayerDetector>();
  det->layer = LayerMasks::Road;
  EXPECT_EQ(det->direction, Vec3(0, -1, 0));
  EXPECT_TRUE(std::isinf(det->distance));
  Steps(1);
  EXPECT_TRUE(det->IsDetecting());
  EXPECT_EQ(det->DetectedObject(), far);
  EXPECT_EQ(det->DetectedLayer(), Layers::Road);

  d->Tf().SetPosition({100, 0, 0});  // nothing under it now
  Steps(1);
  EXPECT_FALSE(det->IsDetecting());
  EXPECT_EQ(det->DetectedObject(), far) << "the last hit is kept";
  EXPECT_EQ(det->DetectedLayer(), Layers::Road);
}

// The slab is centred two units down, so a ray of length 1 falls short and one of length 3 reaches
// it. The direction turns with the object, hence the miss after half a turn.
TEST_F(LayerDetection, RayHonoursItsMaskDistanceAndOwnFrame) {
  Ground({0, -2, 0}, Layers::Ground);
  Object* d = world.CreateObject("Detector");
  auto* det = d->AddComponent<RaycastLayerDetector>();
  det->layer = LayerMasks::Road;
  Steps(1);
  EXPECT_FALSE(det->IsDetecting()) << "other layers are not seen";
  det->layer = LayerMasks::Ground | LayerMasks::Road;
  det->distance = 1;
  Steps(1);
  EXPECT_FALSE(det->IsDetecting()) << "too far";
  det->distance = 3;
  Steps(1);
  EXPECT_TRUE(det->IsDetecting());
  d->Tf().SetRotation(Euler(0, 0, 180));  // upside down: "down" now points up
  Steps(1);
  EXPECT_FALSE(det->IsDetecting());
}

// Plain detectors are set by hand, so no physics is involved. An empty list counts as not
// detecting, although an "and" over nothing would be true.
TEST_F(LayerDetection, CompositeIsTheAndOfItsMembers) {
  Object* a = world.CreateObject("A");
  Object* b = world.CreateObject("B");
  auto* da = a->AddComponent<LayerDetector>();
  auto* db = b->AddComponent<LayerDetector>();
  auto* comp = world.CreateObject("C")->AddComponent<CompositeLayerDetector>();
  Steps(1);
  EXPECT_FALSE(comp->IsDetecting()) << "no members, nothing detected";
  comp->detectors = {Ref<LayerDetector>(da)};
  da->SetIsDetecting(true);
  da->SetLayer(LayerMasks::Road);
  da->SetDetectedObject(a);
  Steps(1);
  EXPECT_TRUE(comp->IsDetecting()) << "one member is mirrored";
  EXPECT_EQ(comp->DetectedObject(), a);
  EXPECT_EQ(comp->Layer(), LayerMasks::Road);
  comp->detectors.push_back(Ref<LayerDetector>(db));
  Steps(1);
  EXPECT_FALSE(comp->IsDetecting());
  EXPECT_EQ(comp->DetectedObject(), a) << "nothing else changes when not detecting";
  db->SetIsDetecting(true);
  Steps(1);
  EXPECT_TRUE(comp->IsDetecting());
}

// A mask is 1 shifted left by the layer number: 128 is bit 7 and 256 is bit 8. In -1 every bit is
// set. BoxCollider is compared as a layer number, not a mask.
TEST(LayerTables, MasksAreTheBitsOfTheirLayers) {
  EXPECT_EQ(LayerMasks::Ground, 8);
  EXPECT_EQ(LayerMasks::Road, 128);
  EXPECT_EQ(LayerMasks::Space, 256);
  EXPECT_EQ(LayerMasks::Everything, -1);
  EXPECT_EQ(Layers::BoxCollider, 9);
  EXPECT_STREQ(Tags::Player, "Player");
}

}  // namespace
