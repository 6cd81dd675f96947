/*
 * Drives the AI target controllers in small worlds built per test: the random one, the sequential
 * one, and the weaving base class through a subclass whose target the test swaps at will. Game
 * time moves only when Simulate ticks the world, so the weaving tests place their checks in the
 * middle of its 2 s stretches, away from the switches. Tests that depend on random draws seed the
 * generator first, which makes their outcome repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "foundation/ai/kel_move_target_without_notice_ai_target_controller_base.h"
#include "foundation/ai/kel_random_ai_target_controller.h"
#include "param_names.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/core/type_builder.h"

namespace {
using namespace plat;
using namespace tulvane::ai;

// Names whatever object the test says.
class WeaveTo : public KelMoveTargetWithoutNoticeAITargetControllerBase {
  PLAT_COMPONENT(WeaveTo, KelMoveTargetWithoutNoticeAITargetControllerBase)
 public:
  Ref<Object> current;

 protected:
  // Null stands for having no target at the moment, the state the weaving has to wait through.
  Transform* GetCurrentTarget() override { return current ? &current->Tf() : nullptr; }
};

// The tests that expect to be handed a point make it before the controller's Initialize.
Object* Point(World& w, const char* name, Vec3 p) {
  Object* o = w.CreateObject(name);
  o->Tf().SetPosition(p);
  o->AddComponent<KelAITargetPoint>();
  return o;
}

void Simulate(World& w, double seconds) {
  // Rounds to whole frames, so that a product landing just under an integer does not lose one: 0.1
  // s is 6 ticks, 4.5 s is 270.
  for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) w.Tick(1.0 / 60);
}

TEST(RandomTargets, WithoutPointsGoToNextGivesNoneAndKeepsTheTarget) {
  World w;
  Object* owner = w.CreateObject("Owner");
  auto* c = owner->AddComponent<KelRandomAITargetController>();
  c->Initialize(&owner->Tf());
  EXPECT_EQ(c->GoToNext(), nullptr);
  EXPECT_EQ(c->Target(), nullptr);

  Object* a = Point(w, "A", {3, 0, 4});
  // Initialized again now that a point exists; the first call came when there was none.
  c->Initialize(&owner->Tf());
  EXPECT_EQ(c->GoToNext(), &a->Tf());
  w.Destroy(a);
  EXPECT_EQ(c->GoToNext(), nullptr) << "a destroyed point is not handed out";
  // The position outlives the point: it is still the one stored by the successful GoToNext.
  EXPECT_EQ(c->TargetPosition(), Vec3(3, 0, 4));
}

TEST(RandomTargets, DrawsFromTheWorldsSeededGeneratorAndMayRepeat) {
  World w;
  std::vector<Object*> pts = {Point(w, "A", {1, 0, 0}), Point(w, "B", {2, 0, 0}),
                              Point(w, "C", {3, 0, 0})};
  Object* owner = w.CreateObject("Owner");
  auto* c = owner->AddComponent<KelRandomAITargetController>();
  c->Initialize(&owner->Tf());
  auto run = [&] {
    // Reseeded for each run on the same controller, so equal sequences show that the draws depend
    // on the generator and not on what was drawn before.
    Random::InitState(42);
    std::vector<Transform*> seq;
    for (int i = 0; i < 30; ++i) seq.push_back(c->GoToNext());
    return seq;
  };
  std::vector<Transform*> first = run();
  EXPECT_EQ(first, run()) << "same seed, same targets";
  // With three points and 30 draws, a sequence without a neighbouring repeat has a chance of
  // (2/3)^29, about 1 in 128,000, and the fixed seed keeps the outcome the same from run to run.
  bool repeated = false;
  for (std::size_t i = 1; i < first.size(); ++i) repeated |= first[i] == first[i - 1];
  EXPECT_TRUE(repeated) << "the point stays in the list";
  EXPECT_EQ(c->RandomTargets().size(), 3u);
}

TEST(SequentialTargets, VisitsEachPointOncePerPassThenRefills) {
  World w;
  std::set<Transform*> all = {&Point(w, "A", {1, 0, 0})->Tf(), &Point(w, "B", {2, 0, 0})->Tf(),
                              &Point(w, "C", {3, 0, 0})->Tf()};
  Object* owner = w.CreateObject("Owner");
  auto* c = owner->AddComponent<KelSequentialRandomAITargetController>();
  c->Initialize(&owner->Tf());
  for (int pass = 0; pass < 3; ++pass) {
    // Three draws can fill a set of three only if none repeats, so equality with `all` proves one
    // visit each. The order within a pass is left open.
    std::set<Transform*> seen;
    for (int i = 0; i < 3; ++i) {
      Transform* t = c->GoToNext();
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(c->Target(), t);
      EXPECT_EQ(c->TargetPosition(), t->Position());
      seen.insert(t);
    }
    EXPECT_EQ(seen, all) << "pass " << pass;
  }
}

TEST(TargetReach, IgnoresHeight) {
  World w;
  Object* owner = w.CreateObject("Owner");
  owner->Tf().SetPosition({2, -1, 5});
  auto* c = owner->AddComponent<KelRandomAITargetController>();
  c->Initialize(&owner->Tf());
  // Owner and goal differ only by 1 in height. A distance in 3D would be 1 and miss the 0.001
  // limit; the horizontal one is 0.
  c->GoToPosition({2, 0, 5});
  EXPECT_TRUE(c->IsReachedToTargetPosition(0.001f));
  // Now exactly 1 away horizontally, which separates "less than" from "at most".
  c->GoToPosition({2, 0, 6});
  EXPECT_FALSE(c->IsReachedToTargetPosition(1.0f)) << "less than, not at most";
  EXPECT_TRUE(c->IsReachedToTargetPosition(1.01f));
}

TEST(TargetReach, BeforeInitializeIsAnError) {
  World w;
  auto* c = w.CreateObject("Owner")->AddComponent<KelRandomAITargetController>();
  // Without Initialize the controller has no owner transform to measure from.
  EXPECT_THROW(c->IsReachedToTargetPosition(1), MissingReferenceError);
}

class Weaving : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the random deflection offsets for each test.
    Random::InitState(7);
    owner_ = w_.CreateObject("Owner");
    target_ = w_.CreateObject("Target");
    target_->Tf().SetPosition({0, 0, 50});
    c_ = owner_->AddComponent<WeaveTo>();
    c_->Initialize(&owner_->Tf());
  }
  World w_;
  Object* owner_ = nullptr;
  Object* target_ = nullptr;
  WeaveTo* c_ = nullptr;
};

TEST_F(Weaving, AlternatesTwoSecondsToTheTargetAndTwoToASpotFiveToTenOff) {
  // GoToNext starts the weaving but has no target to return yet; one is taken up during later
  // ticks.
  EXPECT_EQ(c_->GoToNext(), nullptr);
  Simulate(w_, 0.5);
  EXPECT_EQ(c_->Target(), nullptr) << "waits for a current target";
  c_->current = target_;
  Simulate(w_, 0.1);
  ASSERT_EQ(c_->Target(), &target_->Tf());
  EXPECT_EQ(c_->TargetPosition(), Vec3(0, 0, 50));

  // Samples in the middle of each 2 s stretch, the owner walking on.
  std::vector<bool> deflecting;
  for (int stretch = 0; stretch < 6; ++stretch) {
    // The target was taken up at most 0.1 s before the loop, so the samples fall about 1.1, 3.1,
    // 5.1 s into the weaving, near the middle of successive stretches.
    Simulate(w_, 1);
    deflecting.push_back(c_->IsDeflecting());
    if (c_->IsDeflecting()) {
      // Measured from the owner, not from the target: a deflection is a spot around the walker.
      // Each of x and z has its own offset and sign.
      Vec3 off = c_->TargetPosition() - owner_->Tf().Position();
      for (float d : {off.x, off.z}) {
        EXPECT_GE(std::fabs(d), 5.0f) << "offsets are never inside (-5, 5)";
        EXPECT_LE(std::fabs(d), 10.0f);
      }
      EXPECT_EQ(off.y, 0);
    } else {
      EXPECT_EQ(c_->TargetPosition(), target_->Tf().Position());
    }
    Simulate(w_, 1);
    owner_->Tf().Translate({0, 0, 1}, Space::kWorld);
  }
  EXPECT_EQ(deflecting, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(w_.ErrorCount(), 0);
}

TEST_F(Weaving, TheReachTestUsesTheTargetsCurrentPositionAndEndsTheWeaving) {
  c_->current = target_;
  c_->GoToNext();
  Simulate(w_, 0.1);
  EXPECT_FALSE(c_->IsReachedToTargetPosition(1));
  // Horizontally 0.5 from the owner; the height of 3 does not count. The position taken at the
  // start, (0, 0, 50), would still fail the reach test, so success shows that the live position is
  // read.
  target_->Tf().SetPosition({0.5f, 3, 0});  // moved next to the owner
  EXPECT_TRUE(c_->IsReachedToTargetPosition(1));
  // The stretch under way still ends in a deflection and the return; the
  // check after it ends the weaving.
  Simulate(w_, 4.5);
  EXPECT_EQ(c_->TargetPosition(), Vec3(0.5f, 3, 0));
  // This ends about 10.6 s after the start. Weaving that had gone on would be deflecting again
  // from 10 to 12 s, so the checks below would catch it.
  Simulate(w_, 6);
  EXPECT_EQ(c_->TargetPosition(), Vec3(0.5f, 3, 0)) << "no deflection after the check";
  EXPECT_FALSE(c_->IsDeflecting());
}

TEST_F(Weaving, AMissingTargetAtTheReturnWaitsForTheNextOne) {
  c_->current = target_;
  c_->GoToNext();
  Simulate(w_, 3);  // deflecting
  ASSERT_TRUE(c_->IsDeflecting());
  w_.Destroy(target_);
  // Reaches 5 s, past the return due at 4 s, which finds no target.
  Simulate(w_, 2);
  EXPECT_EQ(c_->Target(), nullptr);
  EXPECT_FALSE(c_->IsReachedToTargetPosition(1));
  EXPECT_EQ(w_.ErrorCount(), 0) << "no object is read through none";
  Object* next = w_.CreateObject("Next");
  next->Tf().SetPosition({9, 0, 9});
  c_->current = next;
  Simulate(w_, 0.1);
  EXPECT_EQ(c_->Target(), &next->Tf());
  EXPECT_EQ(c_->TargetPosition(), Vec3(9, 0, 9));
  // About 3 s after the new target was taken up, inside the first deflection that follows it.
  Simulate(w_, 3);
  EXPECT_TRUE(c_->IsDeflecting()) << "and weaves on";
  EXPECT_EQ(w_.ErrorCount(), 0);
}

TEST_F(Weaving, ANewGoToNextReplacesTheWeaving) {
  c_->current = target_;
  c_->GoToNext();
  Simulate(w_, 1);
  c_->GoToNext();
  Simulate(w_, 1.5);  // 2.5 s after the first, 1.5 s after the second
  // The first weaving, had it kept running, would be inside its 2 to 4 s deflection by now.
  EXPECT_FALSE(c_->IsDeflecting()) << "one weaving, timed from the last call";
  Simulate(w_, 1);
  EXPECT_TRUE(c_->IsDeflecting());
}

}  // namespace
