/*
 * Checks the message bus, which passes a published value to the subscribers of its type in the
 * current world. A subscription ends when its owner disposes of it or when its world goes away.
 */
#include "foundation/singletons/message_bus.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"

namespace singletons_test {
namespace {
using tulvane::KelMessageBus;

struct ScenarioFailed {
  int level;
};
struct ScenarioSucceeded {
  int level;
};

TEST(KelMessageBus, PublishingWithoutSubscribersDoesNothing) {
  plat::World w;
  EXPECT_NO_THROW(KelMessageBus::Publish(ScenarioFailed{1}));
  EXPECT_EQ(plat::MessageBroker::Default().SubscriberCount<ScenarioFailed>(), 0u);
}

TEST(KelMessageBus, DeliversByTypeUntilTheOwnerDisposes) {
  plat::World w;
  std::vector<int> failed;
  int succeeded = 0;
  plat::CompositeDisposable owner;
  owner.Add(KelMessageBus::OnEvent<ScenarioFailed>().Subscribe(
      [&](const ScenarioFailed& e) { failed.push_back(e.level); }));
  owner.Add(KelMessageBus::OnEvent<ScenarioSucceeded>().Subscribe(
      [&](const ScenarioSucceeded&) { ++succeeded; }));
  KelMessageBus::Publish(ScenarioFailed{3});
  KelMessageBus::Publish(ScenarioFailed{4});
  // Ends both subscriptions at once, so the level 5 published next is not recorded.
  owner.Dispose();
  KelMessageBus::Publish(ScenarioFailed{5});
  EXPECT_EQ(failed, (std::vector<int>{3, 4}));
  EXPECT_EQ(succeeded, 0);
}

TEST(KelMessageBus, AWorldsSubscribersHearOnlyThatWorld) {
  int heard = 0;
  {
    plat::World first;
    // The subscription is not kept by an owner, so it is the end of the world at the closing brace
    // that stops it.
    KelMessageBus::OnEvent<ScenarioFailed>().Subscribe([&](const ScenarioFailed&) { ++heard; });
  }
  plat::World second;
  KelMessageBus::Publish(ScenarioFailed{1});
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace singletons_test
