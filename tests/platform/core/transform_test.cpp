/*
 * Checks rotation helpers and the transform hierarchy against values worked out by hand. The
 * rotation tests need no world; the others build small parent and child trees and read the results
 * back in local and world space. ExpectNear compares vectors with a tolerance, while identities,
 * depths and counts are compared exactly.
 */
#include <gtest/gtest.h>

#include "expect_vec.h"

#include "platform/core/world.h"

namespace {
using namespace plat;
using plat_test::ExpectNear;

TEST(Rotations, EulerAppliesZThenXThenY) {
  // Forward turned 90 about Y points right; about X points down.
  ExpectNear(Euler(0, 90, 0) * axis::kForward, axis::kRight);
  ExpectNear(Euler(90, 0, 0) * axis::kForward, -axis::kUp);
  ExpectNear(Euler(0, 0, 90) * axis::kRight, axis::kUp);
  // Z first, then X: right -> up (Z) -> forward (X).
  ExpectNear(Euler(90, 0, 90) * axis::kRight, axis::kForward);
}

TEST(Rotations, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-105, 180, 0}, {300, 45, 270}, {89, 10, 5}, {0, 359, 0}};
  for (Vec3 e : cases) {
    // The same rotation can have more than one set of angles, as with an X of -105 or 300, so the
    // test compares the rotations and not the numbers.
    Quat q = Euler(e);
    Quat back = Euler(EulerAngles(q));
    EXPECT_LT(AngleBetween(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    Vec3 a = EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
      // Each angle comes back in the range from 0 up to but not including 360.
      EXPECT_GE(a[i], 0);
      EXPECT_LT(a[i], 360);
    }
  }
}

TEST(Rotations, LookRotationPointsForwardWithUpKept) {
  Quat q = LookRotation({1, 0, 1});
  ExpectNear(q * axis::kForward, glm::normalize(Vec3(1, 0, 1)));
  // The direction is level, so up stays exactly up.
  ExpectNear(q * axis::kUp, axis::kUp);
  // A zero direction has nothing to look along and gives the identity.
  EXPECT_EQ(LookRotation(Vec3(0)), Identity());
  // Looking straight up runs parallel to the up axis, the case where no sideways axis follows from
  // the two.
  ExpectNear(LookRotation(axis::kUp) * axis::kForward, axis::kUp);
}

TEST(Transforms, LocalAndWorldUnderARotatedScaledParent) {
  World w;
  Object* p = w.CreateObject("P");
  p->Tf().SetPosition({10, 0, 0});
  p->Tf().SetRotation(Euler(0, 90, 0));
  p->Tf().SetLocalScale(Vec3(2));
  Object* c = w.CreateObject("C", &p->Tf());
  c->Tf().SetLocalPosition({0, 0, 1});
  // One unit forward becomes 2 under the parent's scale and points along +X after its turn: 10 + 2
  // = 12.
  ExpectNear(c->Tf().Position(), {12, 0, 0});
  ExpectNear(c->Tf().Forward(), axis::kRight);
  ExpectNear(p->Tf().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // A direction is turned but not scaled; a vector, on the next line, is both.
  ExpectNear(p->Tf().TransformDirection(axis::kForward), axis::kRight);
  ExpectNear(p->Tf().TransformVector(axis::kForward), 2.0f * axis::kRight);

  c->Tf().SetPosition({10, 4, 0});
  // The child is 4 above its parent in the world, which is 2 in the parent's doubled units.
  ExpectNear(c->Tf().LocalPosition(), {0, 2, 0});
  p->Tf().Translate({0, 0, 1});  // along its own forward, world +X
  // The step is 1 and not 2: the object's own scale does not stretch its translation.
  ExpectNear(p->Tf().Position(), {11, 0, 0});
  ExpectNear(c->Tf().Position(), {11, 4, 0});
}

TEST(Transforms, ReparentingKeepsWorldPlacementOrLocalValues) {
  World w;
  Object* a = w.CreateObject("A");
  a->Tf().SetPosition({5, 0, 0});
  a->Tf().SetRotation(Euler(0, 45, 0));
  Object* b = w.CreateObject("B");
  b->Tf().SetPosition({1, 2, 3});
  // By default the world placement is kept and the local values are recomputed.
  b->Tf().SetParent(&a->Tf());
  ExpectNear(b->Tf().Position(), {1, 2, 3});
  b->Tf().SetParent(nullptr);
  ExpectNear(b->Tf().Position(), {1, 2, 3});
  b->Tf().SetLocalPosition({0, 0, 0});
  // With false the local values are kept, so a local zero lands on the parent at (5, 0, 0).
  b->Tf().SetParent(&a->Tf(), false);
  ExpectNear(b->Tf().Position(), {5, 0, 0});
  // b is already under a, so this would close a loop; it is refused.
  EXPECT_THROW(a->Tf().SetParent(&b->Tf()), Error);
  EXPECT_EQ(a->Tf().Find("B"), &b->Tf());
}

TEST(Transforms, ActivityFollowsTheParent) {
  World w;
  Object* a = w.CreateObject("A");
  Object* b = w.CreateObject("B");
  a->SetActive(false);
  b->Tf().SetParent(&a->Tf());
  // b was never switched off itself: it is inactive through its parent and active again once
  // detached.
  EXPECT_FALSE(b->ActiveInHierarchy());
  b->Tf().SetParent(nullptr);
  EXPECT_TRUE(b->ActiveInHierarchy());
}

// A chain as deep as allowed, built from the root down.
std::vector<Object*> Chain(World& w, const std::string& name, int levels) {
  std::vector<Object*> v{w.CreateObject(name + "0")};
  for (int i = 1; i < levels; ++i)
    v.push_back(w.CreateObject(name + std::to_string(i), &v.back()->Tf()));
  return v;
}

TEST(Transforms, HierarchyDepthIsBounded) {
  World w;
  std::vector<Object*> chain = Chain(w, "L", kMaxHierarchyDepth);
  // A root has depth 1 and a leaf has height 1, so both ends of a full chain report the limit.
  EXPECT_EQ(chain.back()->Tf().Depth(), kMaxHierarchyDepth);
  EXPECT_EQ(chain.front()->Tf().Height(), kMaxHierarchyDepth);
  // Kept to show that a refused creation leaves no half-made object behind.
  std::size_t objects = w.ObjectCount();
  // One more level, made or moved there, is refused and changes nothing.
  EXPECT_THROW(w.CreateObject("Deeper", &chain.back()->Tf()), Error);
  EXPECT_EQ(w.ObjectCount(), objects);
  Object* leaf = w.CreateObject("Leaf");
  EXPECT_THROW(leaf->Tf().SetParent(&chain.back()->Tf()), Error);
  EXPECT_EQ(leaf->Tf().Parent(), nullptr);
  EXPECT_EQ(chain.back()->Tf().ChildCount(), 0);
  // A subtree counts with its own height: two levels under level 127 is too deep.
  Object* pair = w.CreateObject("Pair");
  w.CreateObject("Below", &pair->Tf());
  // This parent is one level short of the limit: the pair alone would fit, but its child would be
  // one too deep.
  EXPECT_THROW(pair->Tf().SetParent(&chain[kMaxHierarchyDepth - 2]->Tf()), Error);
  // One level higher up, the child lands exactly on the limit.
  pair->Tf().SetParent(&chain[kMaxHierarchyDepth - 3]->Tf());
  EXPECT_EQ(pair->Tf().GetChild(0)->Depth(), kMaxHierarchyDepth);
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
