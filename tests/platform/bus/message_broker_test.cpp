/*
 * Pins down how a MessageBroker delivers and how subscriptions end. Subscribe on Receive<T>()
 * returns a Disposable, and Publish calls the handlers of that message type before it returns, so
 * the tests can compare what was recorded straight after publishing. The harder cases change the
 * subscriber list from inside a handler or let a subscription outlive its broker. The
 * CompositeDisposable tests cover the owner that gathers such subscriptions and ends them
 * together.
 */
#include "platform/bus/message_broker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace {
using namespace plat;

struct Ping {
  int n;
};
struct Pong {
  std::string text;
};

TEST(MessageBroker, DeliversByTypeInSubscriptionOrder) {
  MessageBroker b;
  std::vector<std::string> got;
  auto s1 = b.Receive<Ping>().Subscribe([&](const Ping& p) { got.push_back("a" + std::to_string(p.n)); });
  auto s2 = b.Receive<Pong>().Subscribe([&](const Pong& p) { got.push_back("pong " + p.text); });
  auto s3 = b.Receive<Ping>().Subscribe([&](const Ping& p) { got.push_back("b" + std::to_string(p.n)); });
  b.Publish(Ping{1});
  b.Publish(Pong{"x"});
  b.Publish(Ping{2});
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "pong x", "a2", "b2"}));
}

TEST(MessageBroker, PublishingWithNoSubscriberDoesNothing) {
  MessageBroker b;
  b.Publish(Ping{1});
  EXPECT_EQ(b.SubscriberCount<Ping>(), 0u);
}

TEST(MessageBroker, DisposedSubscriptionsGetNothingMore) {
  MessageBroker b;
  int a = 0, c = 0;
  auto sa = b.Receive<Ping>().Subscribe([&](const Ping&) { ++a; });
  auto sc = b.Receive<Ping>().Subscribe([&](const Ping&) { ++c; });
  b.Publish(Ping{});
  sa->Dispose();
  sa->Dispose();  // twice is harmless
  b.Publish(Ping{});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(b.SubscriberCount<Ping>(), 1u);
  EXPECT_TRUE(sa->IsDisposed());
}

TEST(MessageBroker, HandlersMayPublishSubscribeAndDisposeDuringDelivery) {
  MessageBroker b;
  std::vector<std::string> got;
  // Declared before the handlers because the first one captures them by reference. second is
  // filled in only after first has subscribed, which also puts it later in the delivery order.
  Disposable second, late;
  auto first = b.Receive<Ping>().Subscribe([&](const Ping& p) {
    got.push_back("first" + std::to_string(p.n));
    if (p.n == 1) {
      second->Dispose();  // not yet reached in this delivery: it must not run
      late = b.Receive<Ping>().Subscribe([&](const Ping& q) { got.push_back("late" + std::to_string(q.n)); });
      b.Publish(Pong{"nested"});
    }
  });
  second = b.Receive<Ping>().Subscribe([&](const Ping& p) { got.push_back("second" + std::to_string(p.n)); });
  auto pong = b.Receive<Pong>().Subscribe([&](const Pong& p) {
    got.push_back(p.text);
    b.Publish(Ping{9});  // re-entrant publish of the outer type
  });
  b.Publish(Ping{1});
  // Ping 1 reaches first, and the nested Pong publishes Ping 9 before the outer delivery goes on.
  // The inner delivery takes in late, which exists by then, while the outer one leaves it out, so
  // there is late9 but no late1.
  EXPECT_EQ(got, (std::vector<std::string>{"first1", "nested", "first9", "late9"}));
  got.clear();
  b.Publish(Ping{2});
  EXPECT_EQ(got, (std::vector<std::string>{"first2", "late2"}));
}

TEST(MessageBroker, AHandlerMayDisposeItself) {
  MessageBroker b;
  int calls = 0;
  Disposable self;
  self = b.Receive<Ping>().Subscribe([&](const Ping&) {
    ++calls;
    // The subscription ends while its own handler is still running, so the closure must stay alive
    // until the call returns.
    self->Dispose();
  });
  b.Publish(Ping{});
  b.Publish(Ping{});
  EXPECT_EQ(calls, 1);
}

TEST(MessageBroker, DisposingAfterTheBrokerIsGoneIsSafe) {
  Disposable d;
  {
    // The broker dies first here, so the subscription must not reach back into it when disposed.
    MessageBroker b;
    d = b.Receive<Ping>().Subscribe([](const Ping&) {});
  }
  d->Dispose();
  EXPECT_TRUE(d->IsDisposed());
}

TEST(MessageBroker, DefaultIsOneBrokerForTheCurrentWorld) {
  struct OnlyHere {
    int v;
  };
  World a;
  int got = 0;
  auto s = MessageBroker::Default().Receive<OnlyHere>().Subscribe([&](const OnlyHere& m) { got = m.v; });
  MessageBroker::Default().Publish(OnlyHere{5});
  s->Dispose();
  MessageBroker::Default().Publish(OnlyHere{6});
  EXPECT_EQ(got, 5);

  // Another world's broker never hears this one's subscribers.
  auto again =
      MessageBroker::Default().Receive<OnlyHere>().Subscribe([&](const OnlyHere& m) { got = m.v; });
  {
    // While b lives it is the current world, so Default() yields b's broker and message 7 finds no
    // handler. When the block ends, a is current again and 8 gets through.
    World b;
    EXPECT_NE(&MessageBroker::Default(), &a.Local<MessageBroker>());
    MessageBroker::Default().Publish(OnlyHere{7});
  }
  EXPECT_EQ(got, 5);
  MessageBroker::Default().Publish(OnlyHere{8});
  EXPECT_EQ(got, 8);
}

TEST(CompositeDisposable, DisposesEverythingAndLateAdditionsAtOnce) {
  CompositeDisposable c;
  int disposed = 0;
  c.Add(ActionDisposable::Create([&] { ++disposed; }));
  c.Add(ActionDisposable::Create([&] { ++disposed; }));
  EXPECT_EQ(c.Count(), 2u);
  c.Dispose();
  EXPECT_EQ(disposed, 2);
  EXPECT_TRUE(c.IsDisposed());
  auto late = ActionDisposable::Create([&] { ++disposed; });
  // A disposed composite keeps nothing: it disposes the newcomer at once, so an owner that has
  // already ended cannot leave a subscription running.
  c.Add(late);
  EXPECT_TRUE(late->IsDisposed());
  EXPECT_EQ(disposed, 3);
  EXPECT_EQ(c.Count(), 0u);
  c.Dispose();
  EXPECT_EQ(disposed, 3);
}

TEST(CompositeDisposable, RemoveAndClearDisposeWhatTheyDrop) {
  CompositeDisposable c;
  int a = 0, b = 0;
  auto da = ActionDisposable::Create([&] { ++a; });
  c.Add(da);
  c.Add(ActionDisposable::Create([&] { ++b; }));
  // Remove disposes what it takes out and reports whether it was there; the second call finds
  // nothing and a stays at 1.
  EXPECT_TRUE(c.Remove(da));
  EXPECT_FALSE(c.Remove(da));
  EXPECT_EQ(a, 1);
  c.Clear();
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(c.IsDisposed());  // cleared, still usable
  auto again = ActionDisposable::Create([] {});
  c.Add(again);
  EXPECT_FALSE(again->IsDisposed());
}

TEST(CompositeDisposable, EndsBrokerSubscriptions) {
  MessageBroker b;
  CompositeDisposable owner;
  int got = 0;
  owner.Add(b.Receive<Ping>().Subscribe([&](const Ping&) { ++got; }));
  b.Publish(Ping{});
  owner.Dispose();
  b.Publish(Ping{});
  EXPECT_EQ(got, 1);
  EXPECT_EQ(b.SubscriberCount<Ping>(), 0u);
}
}  // namespace
