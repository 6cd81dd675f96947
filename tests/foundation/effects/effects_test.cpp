// The effect components over a few frames of a world.

#include <gtest/gtest.h>

#include "foundation/effects/kel_continuous_effects.h"
#include "foundation/effects/kel_effects_player.h"
#include "foundation/effects/kel_target_position_follower.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"

namespace {
using namespace plat;
using namespace tulvane;

// Steps the world by sixtieths of a second, and after each test requires that the components
// raised no errors in it.
class EffectsTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Tick(1.0 / 60);
  }
  World w;
};

TEST_F(EffectsTest, FadeOutAndInRepeatsUntilStopped) {
  Object* o = w.CreateObject("Blink");
  auto* group = o->AddComponent<CanvasGroup>();
  auto* fade = o->AddComponent<KelContinuousCanvasGroupFadeInOutEffect>();
  // 31 frames rather than 30 take the time just past the half second.
  Frames(31);  // 0.5 s: faded out
  EXPECT_NEAR(group->alpha, 0, 0.05f);
  Frames(30);  // 1 s: back in
  EXPECT_NEAR(group->alpha, 1, 0.05f);
  Frames(30);  // and out again: the cycle repeats
  EXPECT_NEAR(group->alpha, 0, 0.1f);
  fade->StopEffect();
  // Taken after the stop, so the 20 frames that follow must leave exactly this value.
  float held = group->alpha;
  Frames(20);
  EXPECT_FLOAT_EQ(group->alpha, held) << "paused";
  // Destroying the object in mid-cycle and running on shows that nothing still reaches for the
  // group; an error would be caught in TearDown.
  w.Destroy(o);
  Frames(2);
}

TEST_F(EffectsTest, EffectsPlayerShowsItsEffectWhereAsked) {
  Object* effect = w.CreateObject("Confetti");
  // Starts inactive, so that finding it active below proves PlayAt switched it on.
  effect->SetActive(false);
  auto* player = w.CreateObject("Player")->AddComponent<KelEffectsPlayer>();
  player->effects = effect;
  player->PlayAt({1, 2, 3});
  EXPECT_TRUE(effect->ActiveSelf());
  EXPECT_EQ(effect->Tf().Position(), Vec3(1, 2, 3));
}

TEST_F(EffectsTest, RotaterTurnsPerFrameAndFollowerClosesIn) {
  Object* spin = w.CreateObject("Spin");
  spin->AddComponent<KelContinuousRotater>();
  // 18 frames of 5 degrees make 90. The turn is counted in frames, not in seconds.
  Frames(18);
  EXPECT_NEAR(spin->Tf().LocalEulerAngles().z, 90, 0.01f) << "5 degrees a frame";

  Object* target = w.CreateObject("Target");
  target->Tf().SetPosition({10, 0, 0});
  auto* follower = w.CreateObject("Camera")->AddComponent<KelTargetPositionFollower>();
  follower->target = target;
  follower->ResetCamera();
  EXPECT_EQ(follower->Offset(), Vec3(0, 9.1f, -7.5f));
  // Three seconds are enough to come within 0.01 of the target's position plus the offset: (10, 0,
  // 0) + (0, 9.1, -7.5).
  Frames(180);
  EXPECT_NEAR(glm::distance(follower->Tf().Position(), Vec3(10, 9.1f, -7.5f)), 0, 0.01f);
  follower->SetCamera();
  EXPECT_EQ(follower->Offset(), Vec3(1, 9.1f, -12.5f));
}

TEST_F(EffectsTest, LogViewerInvokerRemovesTheViewerWhenTheSceneStarts) {
  Object* viewer = w.CreateObject("Reporter");
  Object* invokerObject = w.CreateObject("Invoker");
  auto* invoker = invokerObject->AddComponent<KelLogViewerInvoker>();
  invoker->reporter = viewer;
  // The raw pointers would dangle once the objects are destroyed, while a Ref then yields null.
  // The invoker is expected to remove its own object too.
  Ref<Object> v = viewer, i = invokerObject;
  Frames(2);
  EXPECT_FALSE(v.Get());
  EXPECT_FALSE(i.Get());
}

}  // namespace
