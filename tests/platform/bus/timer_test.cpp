/*
 * Steps a World by fixed frames and checks when Timer actions run. Timers are served during Tick,
 * so an action runs on the first frame that has reached its due time, not at the exact moment. A
 * timer follows the scaled game clock unless it is given TimeBase::kReal.
 */
#include "platform/bus/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/bus/timer_system.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace {
using namespace plat;

constexpr double kFrame = 0.1;

void Frames(World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.Tick(kFrame);
}

TEST(Timer, FiresOnceAtItsDueFrame) {
  World w;
  int fired = 0;
  double firedAt = -1;
  auto t = Timer::Once(0.25f, [&] {
    ++fired;
    firedAt = Time::Now();
  });
  Frames(w, 2);  // 0.2 s
  EXPECT_EQ(fired, 0);
  Frames(w, 1);  // 0.3 s: first frame past 0.25
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(firedAt, 0.3, 1e-9);
  Frames(w, 10);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(w.GetSystem<TimerSystem>()->Pending(), 0u);
}

TEST(Timer, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
  World w;
  int game = 0, real = 0;
  auto g = Timer::Once(0.15f, [&] { ++game; });
  auto r = Timer::Once(0.15f, [&] { ++real; }, TimeBase::kReal);
  // Five frames are 0.5 s of real time, but the game clock stands still, so only the real timer
  // reaches 0.15 s. Two frames at scale 1 then add 0.2 s.
  Time::SetTimeScale(0);
  Frames(w, 5);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  Frames(w, 2);
  EXPECT_EQ(game, 1);
}

TEST(Timer, DisposingCancels) {
  World w;
  int fired = 0;
  auto t = Timer::Once(0.1f, [&] { ++fired; });
  t->Dispose();
  Frames(w, 5);
  EXPECT_EQ(fired, 0);
}

TEST(Timer, AnActionMayStartAnotherTimerAndOneThatThrowsIsContained) {
  World w;
  std::vector<double> at;
  Disposable second;
  // Both timers fall due in the first frame, so this one throwing must not keep the other from
  // running.
  auto bad = Timer::Once(0.05f, [] { throw std::runtime_error("boom"); });
  auto first = Timer::Once(0.05f, [&] {
    at.push_back(Time::Now());
    second = Timer::Once(0.0f, [&] { at.push_back(Time::Now()); });
  });
  int errors = w.ErrorCount();
  Frames(w, 3);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 0.1, 1e-9);
  EXPECT_NEAR(at[1], 0.2, 1e-9);  // the next frame, not the same pass
  EXPECT_EQ(w.ErrorCount(), errors + 1);
}

TEST(Timer, DisposingAfterTheWorldIsGoneIsSafe) {
  Disposable t;
  {
    World w;
    t = Timer::Once(1, [] {});
  }
  t->Dispose();
  EXPECT_TRUE(t->IsDisposed());
}
}  // namespace
