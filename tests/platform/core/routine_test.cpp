/*
 * Checks how a component's routines and delayed calls advance with the world's frames. Waiter
 * counts how often each kind of wait finishes, and Simulate ticks the world at 60 frames per
 * second, so the expected counts follow from frame arithmetic. The delayed-call tests use Probe,
 * whose Hit is called by name, and FrameLogger, which writes its updates into the same log as the
 * hits.
 */
#include <gtest/gtest.h>

#include "platform/core/probe.h"

#include "platform/core/type_builder.h"

namespace {
using namespace plat;
using plat_test::Probe;
using plat_test::Simulate;

// Counts the frames each kind of wait takes.
class Waiter : public Component {
  PLAT_COMPONENT(Waiter, Component)
 public:
  int gameDone = 0, realDone = 0, ticks = 0, nestedDone = 0;
  bool flag = false;
  int untilDone = 0;
  Routine Game(float s) {
    co_await WaitForSeconds{s};
    ++gameDone;
  }
  Routine Real(float s) {
    co_await WaitForSecondsRealtime{s};
    ++realDone;
  }
  // Counts before it waits, so ticks is 1 as soon as the routine starts and grows by one with each
  // resume.
  Routine Ticker() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine Until() {
    co_await WaitUntil{[this] { return flag; }};
    ++untilDone;
  }
  Routine Inner() {
    co_await WaitForSeconds{0.1f};
  }
  // Two inner waits of 0.1 s in a row: it finishes after about 0.2 s of game time.
  Routine Outer() {
    co_await Inner();
    co_await Inner();
    ++nestedDone;
  }
};

// The second of frames at scale zero adds nothing to the game wait. After it, 24 frames (0.4 s)
// are too few for 0.5 s, and 9 more (0.55 s in all) are enough.
TEST(Routines, GameTimeWaitsFreezeAtTimeScaleZeroButRealTimeOnesDoNot) {
  World w;
  auto* c = w.CreateObject("A")->AddComponent<Waiter>();
  c->StartRoutine(c->Game(0.5f));
  c->StartRoutine(c->Real(0.5f));
  Time::SetTimeScale(0);
  Simulate(w, 1.0);
  EXPECT_EQ(c->gameDone, 0);
  EXPECT_EQ(c->realDone, 1);
  Time::SetTimeScale(1);
  Simulate(w, 0.4);
  EXPECT_EQ(c->gameDone, 0);
  Simulate(w, 0.15);
  EXPECT_EQ(c->gameDone, 1);
}

class StartsInStart : public Waiter {
  PLAT_COMPONENT(StartsInStart, Waiter)
 public:
  void Start() override { StartRoutine(Ticker()); }
};

TEST(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
  World w;
  auto* c = w.CreateObject("A")->AddComponent<Waiter>();
  c->StartRoutine(c->Ticker());
  EXPECT_EQ(c->ticks, 1);
  Simulate(w, 3.0 / 60);
  // One count at the start and one for each of the three frames.
  EXPECT_EQ(c->ticks, 4);

  auto* s = w.CreateObject("B")->AddComponent<StartsInStart>();
  // Start runs within this tick and takes the routine to its first wait; the same tick must not
  // resume it again.
  w.Tick(1.0 / 60);
  EXPECT_EQ(s->ticks, 1) << "no second resume in the frame it started";
  w.Tick(1.0 / 60);
  EXPECT_EQ(s->ticks, 2);
}

TEST(Routines, KeepRunningOnADisabledComponentAndStopWithItsObject) {
  World w;
  Object* o = w.CreateObject("A");
  auto* c = o->AddComponent<Waiter>();
  c->StartRoutine("tick", c->Ticker());
  c->SetEnabled(false);
  Simulate(w, 2.0 / 60);
  // One count at the start and two from the frames run while disabled.
  EXPECT_EQ(c->ticks, 3);
  o->SetActive(false);
  Simulate(w, 2.0 / 60);
  EXPECT_EQ(c->ticks, 3) << "deactivation stops routines";
  o->SetActive(true);
  Simulate(w, 2.0 / 60);
  EXPECT_EQ(c->ticks, 3) << "and they do not come back";
}

TEST(Routines, StopByNameAndDieWithTheirComponent) {
  World w;
  Object* o = w.CreateObject("A");
  auto* c = o->AddComponent<Waiter>();
  c->StartRoutine("a", c->Ticker());
  c->StartRoutine("b", c->Ticker());
  c->StopRoutine("a");
  Simulate(w, 1.0 / 60);
  // Both routines count once on starting, then the one left, "b", counts once more.
  EXPECT_EQ(c->ticks, 3);
  w.Destroy(c);
  Simulate(w, 2.0 / 60);
  // Destroying the component leaves its object in the world; the ticks before this must not resume
  // the routine that went with it.
  EXPECT_EQ(w.ObjectCount(), 1u);
}

TEST(Routines, NestedRoutinesAndPredicates) {
  World w;
  auto* c = w.CreateObject("A")->AddComponent<Waiter>();
  c->StartRoutine(c->Outer());
  c->StartRoutine(c->Until());
  // Nine frames, 0.15 s: past the first inner wait but short of the second.
  Simulate(w, 0.15);
  EXPECT_EQ(c->nestedDone, 0);
  Simulate(w, 0.1);
  EXPECT_EQ(c->nestedDone, 1);
  EXPECT_EQ(c->untilDone, 0);
  c->flag = true;
  w.Tick(1.0 / 60);
  EXPECT_EQ(c->untilDone, 1);
}

TEST(Routines, ThrowingRoutineIsLoggedAndEnds) {
  struct Bad : Component {
    PLAT_COMPONENT(Bad, Component)
   public:
    Routine R() {
      co_await NextFrame{};
      throw Error("bad");
    }
  };
  World w;
  auto* c = w.CreateObject("A")->AddComponent<Bad>();
  c->StartRoutine(c->R());
  // Taken after the routine has reached its wait, so the difference counts what the throw adds.
  // Six frames follow, and an error count of one shows that the routine is not resumed after
  // throwing.
  int before = w.ErrorCount();
  Simulate(w, 0.1);
  EXPECT_EQ(w.ErrorCount() - before, 1);
}

// Logs its frame updates into the probe log, to order them against delayed calls.
class FrameLogger : public Probe {
  PLAT_COMPONENT(FrameLogger, Probe)
 public:
  bool scheduleNow = false;
  // Replaces Probe's Update without calling it, so the updates counter stays at zero here. The
  // request is made from inside Update to see that a zero delay does not run the call within the
  // same frame.
  void Update() override {
    if (log) log->Add(id, "Update");
    if (scheduleNow) {
      scheduleNow = false;
      Invoke("Hit", 0);
    }
  }
};

TEST(DelayedCalls, ZeroDelayRunsBeforeTheNextFrameStep) {
  plat_test::CallLog log;  // outlives the world, whose teardown still logs
  World w;
  auto* c = w.CreateObject("A")->AddComponent<FrameLogger>();
  c->log = &log;
  w.Tick(1.0 / 60);
  c->scheduleNow = true;
  w.Tick(1.0 / 60);
  EXPECT_TRUE(c->IsInvoking("Hit"));
  log.Clear();
  w.Tick(1.0 / 60);
  // The log was cleared after the scheduling frame, so these two entries come from one tick, the
  // delayed call first.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"p.Hit", "p.Update"}));
  EXPECT_FALSE(c->IsInvoking("Hit"));
}

TEST(DelayedCalls, FollowGameTimeKeepRunningWhenDisabledAndStopOnDeactivation) {
  World w;
  Object* o = w.CreateObject("A");
  auto* p = o->AddComponent<Probe>();
  p->Invoke("Hit", 0.5f);
  p->SetEnabled(false);
  Time::SetTimeScale(0);
  Simulate(w, 1);
  EXPECT_EQ(p->hits, 0);
  EXPECT_TRUE(p->IsInvoking("Hit"));
  Time::SetTimeScale(1);
  // 33 frames, 0.55 s of game time, since the second at scale zero did not count towards the
  // delay.
  Simulate(w, 0.55);
  EXPECT_EQ(p->hits, 1);
  p->Invoke("Hit", 0.1f);
  o->SetActive(false);
  EXPECT_FALSE(p->IsInvoking());
  o->SetActive(true);
  // Well past the 0.1 s delay: a call dropped by deactivation does not return with activation.
  Simulate(w, 0.3);
  EXPECT_EQ(p->hits, 1);
}

TEST(DelayedCalls, UnknownMethodIsAnError) {
  World w;
  auto* p = w.CreateObject("A")->AddComponent<Probe>();
  // Probe declares "Hit" as its callable method; a name without a declaration throws at the
  // Invoke, not when the delay ends.
  EXPECT_THROW(p->Invoke("Nope", 0), Error);
}

}  // namespace
