/*
 * Checks that a scenario result stops game time one second later, and that destroying the
 * controller cancels or undoes the stop. Each test puts result events on the message bus, moves
 * its own world forward in ticks of 1/60 s and reads the global time scale. The helper that makes
 * a controller also ticks once, so that it is listening before the first event goes out.
 */
#include <gtest/gtest.h>

#include "foundation/singletons/message_bus.h"
#include "framework/scenario/kel_scenario_events.h"
#include "framework/scenario/pav_scenario_controller.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace scenario_test {
namespace {
using namespace plat;
using namespace tulvane;
using namespace tulvane::hypercasual;

class ScenarioFixture : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0); }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) w.Tick(1.0 / 60);
  }
  PavScenarioController* Controller() {
    Object* o = w.CreateObject("Scenario");
    auto* c = o->AddComponent<PavScenarioController>();
    w.Tick(1.0 / 60);  // its first frame: subscribed
    return c;
  }
  World w;
};

TEST_F(ScenarioFixture, PausesOneSecondAfterTheFirstResult) {
  PavScenarioController* c = Controller();
  EXPECT_FALSE(c->IsCompleted());
  KelMessageBus::Publish(KelScenarioFailedEvent{});
  EXPECT_TRUE(c->IsCompleted());
  Run(0.5);
  // A second result half way must not restart the wait. The 30 + 27 ticks come to 0.95 s and 6
  // more to 1.05 s, when a restarted wait would still have 0.45 s to go.
  KelMessageBus::Publish(KelScenarioSucceededEvent{});
  Run(0.45);
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "not before the second is up";
  Run(0.1);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(ScenarioFixture, LeavingTheSceneBeforeThePauseKeepsTheGameRunning) {
  PavScenarioController* c = Controller();
  KelMessageBus::Publish(KelScenarioSucceededEvent{});
  Run(0.5);
  w.Destroy(&c->Obj());
  // Brings the total to 2 s, so a pause left pending by the destroyed controller would have struck
  // by now.
  Run(1.5);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ScenarioFixture, DestroyingAPausedControllerUnfreezesTheGame) {
  PavScenarioController* c = Controller();
  KelMessageBus::Publish(KelScenarioFailedEvent{});
  Run(1.1);
  ASSERT_EQ(Time::TimeScale(), 0.0f);
  w.Destroy(&c->Obj());
  w.Tick(1.0 / 60);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ScenarioFixture, WithoutAControllerResultsChangeNothing) {
  KelMessageBus::Publish(KelScenarioFailedEvent{});
  KelMessageBus::Publish(KelScenarioSucceededEvent{});
  Run(2);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(ScenarioEvents, DefaultsAsMade) {
  KelScenarioSucceededEvent e;
  EXPECT_EQ(e.NextScene, 0);
  EXPECT_FALSE(e.Position.has_value());
}

}  // namespace
}  // namespace scenario_test
