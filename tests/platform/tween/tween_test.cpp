/*
 * Runs tweens and sequences on a real world and checks where they stand after an exact number of
 * frames. Time moves only through Tick, mostly in steps of 1/60 s, so expected values can be
 * worked out from the frame count. Tweens read and write transforms or local variables, and
 * callbacks count or record completions. The handles returned by the tween functions serve to
 * pause, kill or restart; a tween whose handle is dropped keeps running.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include "expect_vec.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace {
using namespace plat;
using plat_test::ExpectNear;

// At this step 15 frames make 0.25 s and 30 make 0.5 s, so the durations used below end on whole
// frames.
constexpr double kFrame = 1.0 / 60.0;

class Tweens : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Tick(kFrame);
  }
  World world_;
};

// The plow-copy move: up and aside in 0.25 s, then scale, turn the shortest
// way and move locally, all together, for 0.2 s.
TEST_F(Tweens, SequenceAppendsThenJoinsAndLandsOnTimeAtItsEndValues) {
  // The parent is moved and turned so that world and local space differ; mixing up Move and
  // LocalMove would then give wrong positions.
  Object* racer = world_.CreateObject("Racer");
  racer->Tf().SetPosition({10, 0, 5});
  racer->Tf().SetRotation(Euler(0, 90, 0));
  Object* copy = world_.CreateObject("PlowCopy", &racer->Tf());
  Transform& tf = copy->Tf();
  tf.SetLocalPosition({0, 0.5f, 1});
  tf.SetLocalRotation(Euler(0, 10, 0));

  const Vec3 start = tf.Position();
  const Vec3 up = start + 4.0f * tf.Up() + tf.Right();
  const Quat startRot = Euler(0, 10, 0);
  const Quat endRot = Euler(-105, 180, 0);
  int completions = 0;

  Sequence s = Sequence::Create();
  // Append starts a part when the previous ones end; Join starts it together with the part
  // appended last. The scale, turn and local move therefore all begin at 0.25 s, and the length is
  // 0.25 + 0.2 = 0.45 s, as joined parts of equal length add nothing.
  s.Append(Tween::Move(tf, up, 0.25f));
  s.Append(Tween::Scale(tf, 0.5f, 0.2f));
  s.Join(Tween::LocalRotate(tf, Vec3(-105, 180, 0), 0.2f));
  s.Join(Tween::LocalMove(tf, {0.03f, 0.75f, 0.25f}, 0.2f));
  s.OnComplete([&] { ++completions; });
  EXPECT_FLOAT_EQ(s.Duration(), 0.45f);

  Frames(14);  // 0.233 s: still rising, nothing else has moved
  EXPECT_GT(glm::distance(tf.Position(), up), 1e-3f);
  EXPECT_GT(tf.Position().y, start.y + 3.0f);  // eased out: most of the way
  ExpectNear(tf.LocalScale(), Vec3(1));
  Frames(1);  // 0.25 s
  ExpectNear(tf.Position(), up);
  ExpectNear(tf.LocalScale(), Vec3(1));
  EXPECT_LT(AngleBetween(tf.LocalRotation(), startRot), 1e-2f);

  Frames(6);  // 0.35 s: half way through the joined part
  Vec3 sc = tf.LocalScale();
  EXPECT_GT(sc.x, 0.5f + 1e-3f);
  // Half way in time the default ease has covered 1 - 0.5^2 = 0.75 of the way, so the scale going
  // from 1 to 0.5 stands near 0.625.
  EXPECT_LT(sc.x, 0.75f);  // ease-out: past the middle value
  float total = AngleBetween(startRot, endRot);
  float done = AngleBetween(startRot, tf.LocalRotation());
  float left = AngleBetween(tf.LocalRotation(), endRot);
  EXPECT_LE(total, 180.0f);
  // The two angles add up to the total only if the rotation lies on the direct arc between start
  // and end; any detour makes the sum larger.
  EXPECT_NEAR(done + left, total, 0.05f);  // on the short arc
  EXPECT_GT(done, total * 0.5f);
  EXPECT_EQ(completions, 0);

  Frames(5);  // 0.433 s
  EXPECT_GT(AngleBetween(tf.LocalRotation(), endRot), 1e-2f);
  EXPECT_EQ(completions, 0);
  Frames(1);  // 0.45 s
  ExpectNear(tf.LocalScale(), Vec3(0.5f));
  EXPECT_LT(AngleBetween(tf.LocalRotation(), endRot), 1e-2f);
  ExpectNear(tf.LocalPosition(), {0.03f, 0.75f, 0.25f});
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s.IsActive());

  // Further frames must neither complete the sequence again nor move the object from its end
  // values.
  Frames(30);
  EXPECT_EQ(completions, 1);
  ExpectNear(tf.LocalPosition(), {0.03f, 0.75f, 0.25f});
}

TEST_F(Tweens, ABigStepStillRunsEveryPartInOrder) {
  Object* o = world_.CreateObject("O");
  Transform& tf = o->Tf();
  std::vector<std::string> order;
  Sequence s = Sequence::Create();
  s.Append(Tween::Move(tf, {0, 4, 0}, 0.25f).OnComplete([&] { order.push_back("move"); }));
  s.AppendCallback([&] { order.push_back("callback"); });
  s.Append(Tween::LocalMove(tf, {1, 4, 0}, 0.2f).OnComplete([&] { order.push_back("local"); }));
  s.OnComplete([&] { order.push_back("sequence"); });
  // Raises the clock's limit on a single step to 1 s, so that one tick covers the whole 0.45 s
  // sequence.
  world_.GetClock().maximumDeltaTime = 1.0f;
  world_.Tick(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"move", "callback", "local", "sequence"}));
  // The object has no parent, so its local and world positions are the same.
  ExpectNear(tf.Position(), {1, 4, 0});
}

TEST_F(Tweens, UnscaledTweensRunAtTimeScaleZero) {
  float alpha = 1;
  bool faded = false;
  Object* o = world_.CreateObject("O");
  // SetUpdate(true) makes this tween follow unscaled time, so it finishes its 0.25 s while the
  // time scale is 0. The move below lacks it and has to wait without being lost.
  Tween fade = Tween::Float([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.25f)
                   .SetUpdate(true)
                   .OnComplete([&] { faded = true; });
  Tween scaled = Tween::Move(o->Tf(), {5, 0, 0}, 0.25f);
  Time::SetTimeScale(0);
  Frames(15);
  EXPECT_TRUE(faded);
  EXPECT_FLOAT_EQ(alpha, 0.0f);
  ExpectNear(o->Tf().Position(), Vec3(0));
  EXPECT_TRUE(scaled.IsPlaying());
  Time::SetTimeScale(1);
  // The move needs its full 0.25 s from here, since no scaled time passed during the first 15
  // frames.
  Frames(15);
  ExpectNear(o->Tf().Position(), {5, 0, 0});
}

TEST_F(Tweens, DefaultEaseIsAGentleEaseOut) {
  float a = 0, b = 0;
  Tween::Float([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
  Tween::Float([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::kLinear);
  Frames(30);
  EXPECT_NEAR(a, 0.75f, 1e-3f);  // 1 - (1 - t)^2 at t = 0.5
  EXPECT_NEAR(b, 0.5f, 1e-3f);
}

TEST_F(Tweens, ADestroyedTargetStopsQuietly) {
  Object* a = world_.CreateObject("A");
  Object* b = world_.CreateObject("B");
  bool aDone = false, seqDone = false;
  Tween ta = Tween::Move(a->Tf(), {1, 0, 0}, 0.5f).OnComplete([&] { aDone = true; });
  Sequence s = Sequence::Create();
  s.Append(Tween::Scale(b->Tf(), 2.0f, 0.1f));
  s.Append(Tween::LocalMove(b->Tf(), {3, 0, 0}, 0.5f));
  s.OnComplete([&] { seqDone = true; });
  // After about 0.167 s the single move is a third through, and the sequence has finished its
  // scale and is inside its second part, so both targets are lost in mid-motion.
  Frames(10);
  int errors = world_.ErrorCount();
  world_.Destroy(a);
  world_.Destroy(b);
  Frames(60);
  EXPECT_FALSE(aDone);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_EQ(world_.ErrorCount(), errors);
  EXPECT_FALSE(seqDone);  // a sequence with a lost part stops quietly too
  EXPECT_FALSE(s.IsActive());
  // Dead tweens must also leave the system, not just report themselves inactive.
  EXPECT_EQ(world_.GetSystem<TweenSystem>()->ActiveCount(), 0u);
  ta.Kill(true);         // harmless on a dead tween
}

TEST_F(Tweens, PauseKillAndRestart) {
  float v = 0;
  int done = 0;
  // Runs evenly from the current value of v to 10 in 0.5 s. From 0 that is 20 per second, so 6
  // frames, or 0.1 s, give 2.
  auto make = [&] {
    return Tween::Float([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f)
        .SetEase(Ease::kLinear)
        .OnComplete([&] { ++done; });
  };
  Tween t = make();
  Frames(6);  // 0.1 s
  EXPECT_NEAR(v, 2.0f, 1e-3f);
  t.Pause();
  Frames(30);
  EXPECT_NEAR(v, 2.0f, 1e-3f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Frames(6);
  EXPECT_NEAR(v, 4.0f, 1e-3f);
  t.Kill();  // without completing: stays where it is
  Frames(60);
  EXPECT_NEAR(v, 4.0f, 1e-3f);
  EXPECT_EQ(done, 0);
  t.Restart();  // a killed tween stays dead
  Frames(6);
  EXPECT_NEAR(v, 4.0f, 1e-3f);

  v = 0;
  Tween k = make();
  Frames(3);
  k.Kill(true);  // jumps to the end and completes once
  EXPECT_FLOAT_EQ(v, 10.0f);
  EXPECT_EQ(done, 1);
  k.Kill(true);
  EXPECT_EQ(done, 1);

  v = 1;
  // Without this the tween would be dead after completing, and Restart has no effect on a dead
  // one.
  Tween r = make().SetAutoKill(false);
  Frames(30);
  EXPECT_FLOAT_EQ(v, 10.0f);
  EXPECT_EQ(done, 2);
  r.Restart();  // back to where it started from
  EXPECT_FLOAT_EQ(v, 1.0f);
  Frames(15);
  // Restart goes back to the start value 1 that was read on the first play, so half way is 1 + 9 *
  // 0.5 = 5.5.
  EXPECT_NEAR(v, 5.5f, 1e-3f);
  Frames(15);
  EXPECT_EQ(done, 3);
}

TEST_F(Tweens, LoopsRestartOrGoBackAndForth) {
  float a = 0, b = 0;
  int aDone = 0, calls = 0;
  Tween::Float([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.5f)
      .SetEase(Ease::kLinear)
      .SetLoops(2)
      .OnComplete([&] { ++aDone; });
  // A loop count of -1 never ends, and yoyo plays every second round backwards: at 0.75 s it is
  // half way down, and at 1.0 s back at 0.
  Tween::Float([&] { return b; }, [&](float x) { b = x; }, 1.0f, 0.5f)
      .SetEase(Ease::kLinear)
      .SetLoops(-1, LoopType::kYoyo);
  Sequence s = Sequence::Create();
  // Each round lasts 0.25 s, so the three callbacks fall at 0.25, 0.5 and 0.75 s, all within the
  // first 45 frames.
  s.AppendInterval(0.25f).AppendCallback([&] { ++calls; });
  s.SetLoops(3);
  Frames(45);  // 0.75 s
  EXPECT_NEAR(a, 0.5f, 1e-3f);  // second play, half way
  EXPECT_NEAR(b, 0.5f, 1e-3f);  // coming back
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(calls, 3);
  Frames(15);  // 1.0 s
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(aDone, 1);
  EXPECT_NEAR(b, 0.0f, 1e-3f);
  Frames(60);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(b, 0.0f, 1e-3f);  // still going, two plays later
}

TEST_F(Tweens, KillAllStopsTheTweensOfAnObject) {
  Object* a = world_.CreateObject("A");
  Object* b = world_.CreateObject("B");
  Tween::Move(a->Tf(), {1, 0, 0}, 1);
  Tween::Scale(a->Tf(), 3.0f, 1);
  Tween tb = Tween::Move(b->Tf(), {1, 0, 0}, 1);
  Frames(1);
  // Returns how many tweens it stopped. With true they jump to their end values first, hence the
  // exact position and scale expected after a single frame.
  EXPECT_EQ(Tween::KillAll(*a, true), 2);
  ExpectNear(a->Tf().Position(), {1, 0, 0});
  ExpectNear(a->Tf().LocalScale(), Vec3(3));
  EXPECT_TRUE(tb.IsPlaying());
}
}  // namespace
