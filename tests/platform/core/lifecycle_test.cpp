/*
 * Follows components through their callbacks by way of Probe, which writes entries such as a.Awake
 * into the shared log and counts its updates. Creation callbacks run at once, or at EndBatch
 * inside a batch. Start waits for the first frame in which the component is enabled. Destroy marks
 * an object now and leaves its callbacks to the end of the frame. Tick advances one frame, while
 * Simulate covers a span of seconds.
 */
#include <gtest/gtest.h>

#include "platform/core/probe.h"

#include "platform/core/type_builder.h"

namespace {
using namespace plat;
using plat_test::CallLog;
using plat_test::Probe;
using plat_test::Simulate;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::SetDefaultLog(w, &log); }
  // The batch holds back Awake until the id is set. Without it Awake would run inside AddComponent
  // and be logged under the default id, p.
  Probe* AddProbe(Object* o, std::string id) {
    w.BeginBatch();
    auto* p = o->AddComponent<Probe>();
    p->id = std::move(id);
    w.EndBatch();
    return p;
  }
  // Declared before the world so that it is destroyed after it; the probes are given a pointer to
  // this log.
  CallLog log;
  World w;
};

TEST_F(LifecycleTest, CreationInsideAddThenStartBeforeFirstFrameThenDestroyAtEndOfFrame) {
  Object* o = w.CreateObject("A");
  Probe* p = AddProbe(o, "a");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  w.Tick(1.0 / 60);
  EXPECT_EQ(log.calls.back(), "a.Start");
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(p->lateUpdates, 1);
  log.Clear();
  w.Destroy(o);
  EXPECT_TRUE(log.calls.empty()) << "destruction callbacks wait for the end of the frame";
  // The reference already reads as none, although OnDisable and OnDestroy are still to come.
  EXPECT_FALSE(Ref<Probe>(p));
  w.Tick(1.0 / 60);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, LoadedBatchRunsCreationAfterAllObjectsExist) {
  struct Finder : Component {
    PLAT_COMPONENT(Finder, Component)
   public:
    Object* seen = nullptr;
    void Awake() override { seen = GetWorld().Find("Later"); }
  };
  w.BeginBatch();
  Object* a = w.CreateObject("First");
  auto* f = a->AddComponent<Finder>();
  w.CreateObject("Later");
  // Awake runs here, when both objects exist. Without the batch it would have run in AddComponent
  // and found no Later.
  w.EndBatch();
  EXPECT_NE(f->seen, nullptr);
}

TEST_F(LifecycleTest, StartRunsWhenADisabledComponentIsFirstEnabled) {
  Object* o = w.CreateObject("A");
  w.BeginBatch();
  auto* p = o->AddComponent<Probe>();
  p->SetEnabled(false);
  w.EndBatch();
  Simulate(w, 0.5);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"p.Awake"}));
  EXPECT_EQ(p->updates, 0);
  p->SetEnabled(true);
  EXPECT_EQ(log.calls.back(), "p.OnEnable");
  w.Tick(1.0 / 60);
  EXPECT_EQ(log.calls.back(), "p.Start");
  EXPECT_EQ(p->updates, 1);
  p->SetEnabled(false);
  p->SetEnabled(true);
  Simulate(w, 0.1);
  // Switching the component off and on again must not bring a second Start.
  EXPECT_EQ(log.Count("p.Start"), 1);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
  Object* parent = w.CreateObject("Parent");
  parent->SetActive(false);
  Object* child = w.CreateObject("Child", &parent->Tf());
  Probe* p = AddProbe(child, "c");
  Simulate(w, 0.2);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child's own flag is untouched; its parent keeps it inactive. That holds back even Awake,
  // which a merely disabled component does get.
  EXPECT_TRUE(child->ActiveSelf());
  parent->SetActive(true);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  w.Tick(1.0 / 60);
  EXPECT_EQ(p->updates, 1);
  parent->SetActive(false);
  EXPECT_EQ(log.calls.back(), "c.OnDisable");
  Simulate(w, 0.2);
  EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, ErrorInACallbackEndsOnlyThatCallback) {
  struct Thrower : Component {
    PLAT_COMPONENT(Thrower, Component)
   public:
    int reached = 0;
    void Update() override {
      ++reached;
      throw Error("boom");
    }
  };
  Object* o = w.CreateObject("A");
  auto* t = o->AddComponent<Thrower>();
  Probe* p = AddProbe(w.CreateObject("B"), "b");
  int before = w.ErrorCount();
  Simulate(w, 3.0 / 60);
  // A component that throws stays in the update round: three frames give three calls and three
  // errors, and the probe misses none.
  EXPECT_EQ(t->reached, 3);
  EXPECT_EQ(p->updates, 3);
  EXPECT_EQ(w.ErrorCount() - before, 3);
}

// Counts its frame updates into a counter that outlives it.
class Counter : public Component {
  PLAT_COMPONENT(Counter, Component)
 public:
  int* sink = nullptr;
  void Update() override { ++*sink; }
};

TEST_F(LifecycleTest, DestroyingFromInsideCallbacksIsSafe) {
  struct Killer : Component {
    PLAT_COMPONENT(Killer, Component)
   public:
    std::vector<Object*> victims;
    void Update() override {
      for (Object* v : victims) GetWorld().Destroy(v);
      // The object destroys itself in mid-call, which works because it is only marked until the
      // frame ends.
      GetWorld().Destroy(&Obj());
    }
  };
  int victimUpdates = 0;
  // Created before the victims, so that its Update comes ahead of theirs.
  Object* k = w.CreateObject("Killer");
  auto* killer = k->AddComponent<Killer>();
  for (int i = 0; i < 5; ++i) {
    Object* v = w.CreateObject("V" + std::to_string(i));
    v->AddComponent<Counter>()->sink = &victimUpdates;
    AddProbe(v, "v" + std::to_string(i));
    killer->victims.push_back(v);
  }
  w.Tick(1.0 / 60);
  EXPECT_EQ(victimUpdates, 0) << "victims marked before their turn get no frame call";
  EXPECT_EQ(w.ObjectCount(), 0u);
  EXPECT_EQ(log.Count("v0.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  Object* o = w.CreateObject("A");
  w.Destroy(o, 0.5f);
  Simulate(w, 0.45);
  EXPECT_TRUE(Ref<Object>(o));
  Time::SetTimeScale(0);
  Simulate(w, 2);
  EXPECT_TRUE(Ref<Object>(o)) << "frozen at time scale 0";
  Time::SetTimeScale(1);
  // 0.45 s had passed before the freeze, so 0.1 s more crosses the 0.5 s delay.
  Simulate(w, 0.1);
  EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, QuitReachesEveryAwakeComponent) {
  AddProbe(w.CreateObject("A"), "a");
  auto* b = AddProbe(w.CreateObject("B"), "b");
  b->SetEnabled(false);
  w.Quit();
  EXPECT_EQ(log.Count("a.OnApplicationQuit"), 1);
  EXPECT_EQ(log.Count("b.OnApplicationQuit"), 1);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  auto* p = AddProbe(w.CreateObject("A"), "a");
  Simulate(w, 1.0);
  // 50 steps in a second make a step of 0.02 s of game time; a second at half scale adds 25,
  // giving 75.
  EXPECT_EQ(p->fixedUpdates, 50);
  Time::SetTimeScale(0);
  Simulate(w, 1.0);
  EXPECT_EQ(p->fixedUpdates, 50);
  Time::SetTimeScale(0.5f);
  Simulate(w, 1.0);
  EXPECT_EQ(p->fixedUpdates, 75);
}

}  // namespace
