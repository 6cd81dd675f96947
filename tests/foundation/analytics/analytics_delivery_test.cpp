// The service against a loopback collector: batches, retries, a server
// that hangs, a process killed with events queued.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "analytics_fixture.h"

namespace {
using namespace analytics_test;
using Strings = std::vector<std::string>;

// For comparisons where the order of arrival is not part of what is tested.
Strings Sorted(Strings v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(AnalyticsDelivery, EventsOfAFrameArriveInBatchesWithTheirLines) {
  DataFolder data;
  Collector c;
  ASSERT_TRUE(c.Start());
  auto settings = FastSettings();
  // Three events then have to travel as two and one.
  settings->batchSize = 2;
  plat::World w;
  KelAnalyticsService* s = AddService(w, data.Path(), c.Url(), settings);
  w.Tick(kFrame);
  s->SetUserId("u-1");
  s->LevelSuccess(0);
  s->LevelFail(1);
  s->NewDesignEvent("third", 1.5f);
  // The collector records a batch on a server thread, before its answer gets back to the service.
  // Arrival therefore does not yet mean an empty queue, which is waited for separately further
  // down.
  ASSERT_TRUE(TickUntil(w, [&] { return c.Events().size() == 3; }));
  auto bodies = c.Bodies();
  ASSERT_EQ(bodies.size(), 2u) << "two batches of at most two";
  EXPECT_EQ(bodies[0].at("events").size(), 2u);
  EXPECT_EQ(bodies[1].at("events").size(), 1u);
  EXPECT_EQ(bodies[0].size(), 1u) << "the body holds the events only";
  for (auto& t : c.ContentTypes()) EXPECT_EQ(t, "application/json");
  // What arrives is what the events file holds, field for field.
  EXPECT_EQ(c.Events(), ReadJsonLines(data.Events()));
  auto first = c.Events()[0];
  EXPECT_EQ(first.at("kind"), "progression");
  EXPECT_EQ(first.at("status"), 2);
  EXPECT_EQ(first.at("progression"), "Level-0");
  EXPECT_EQ(first.at("userId"), "u-1");
  EXPECT_TRUE(TickUntil(w, [&] { return s->Sdk().QueuedCount() == 0; }));
  EXPECT_EQ(ReadText(data.Queue()), "") << "delivered events leave the queue file";
  EXPECT_EQ(s->Sdk().DeliveredCount(), 3u);
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(AnalyticsDelivery, AServerAnswering500ThenDownIsRetriedUntilItIsBack) {
  DataFolder data;
  auto failing = std::make_unique<Collector>(500);
  ASSERT_TRUE(failing->Start());
  // Kept because the replacement collector must listen on the same port: the service goes on using
  // the URL it was given at the start.
  const int port = failing->Port();
  const std::string url = failing->Url();
  plat::World w;
  KelAnalyticsService* s = AddService(w, data.Path(), url);
  w.Tick(kFrame);
  s->LevelFail(0);
  s->LevelFail(1);
  // The collector counts a request before looking at its status, so refused batches count here
  // although their events are not kept.
  ASSERT_TRUE(TickUntil(w, [&] { return failing->Requests() >= 3; })) << "retried after a 500";
  failing.reset();  // the server goes down
  // A baseline, so that the attempts answered with 500 do not satisfy the wait that follows.
  int before = s->Sdk().FailedAttempts();
  ASSERT_TRUE(TickUntil(w, [&] { return s->Sdk().FailedAttempts() >= before + 3; }))
      << "retried while nobody listens";
  s->LevelSuccess(1);  // made while the server is down
  // Neither a 500 nor a refused connection takes an event off the queue.
  EXPECT_EQ(s->Sdk().QueuedCount(), 3u);
  Collector back;
  ASSERT_TRUE(back.Start(port));
  ASSERT_TRUE(TickUntil(w, [&] { return s->Sdk().QueuedCount() == 0; }));
  auto got = Ids(back.Events());
  // Exactly three ids means that the retries delivered nothing twice.
  EXPECT_EQ(got.size(), 3u) << "each event once";
  EXPECT_EQ(Sorted(got), Sorted(Ids(ReadJsonLines(data.Events()))));
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(AnalyticsDelivery, PastTheQueueCapacityTheOldestAreDroppedAndTheRestArrive) {
  DataFolder data;
  // Nobody listens here until the collector starts below, so all five events meet the queue limit
  // before one can be delivered.
  const int port = plat_test::UnusedPort();
  auto settings = FastSettings();
  settings->queueCapacity = 3;
  plat::World w;
  KelAnalyticsService* s = AddService(
      w, data.Path(), "http://127.0.0.1:" + std::to_string(port) + "/collect", settings);
  w.Tick(kFrame);
  for (int i = 0; i < 5; ++i) s->LevelStart(i);
  // Five events into room for three: Level-0 and Level-1 give way.
  EXPECT_EQ(s->Sdk().DroppedCount(), 2u);
  Collector c;
  ASSERT_TRUE(c.Start(port));
  ASSERT_TRUE(TickUntil(w, [&] { return s->Sdk().QueuedCount() == 0; }));
  Strings texts;
  for (auto& e : c.Events()) texts.push_back(e.at("progression"));
  EXPECT_EQ(texts, (Strings{"Level-2", "Level-3", "Level-4"}));
}

TEST(AnalyticsDelivery, FramesRunOnWhileTheServerHoldsTheRequestOpen) {
  DataFolder data;
  // Declared before the collector, so it is destroyed after it: a handler may still be waiting on
  // the gate while the collector stops.
  plat_test::Gate gate;
  Collector c;
  c.hold = &gate;
  ASSERT_TRUE(c.Start());
  plat::World w;
  KelAnalyticsService* s = AddService(w, data.Path(), c.Url());
  w.Tick(kFrame);
  s->LevelFail(0);
  w.Tick(kFrame);
  // Without this wait the frames below could run before a request is open, and prove nothing.
  ASSERT_TRUE(gate.AwaitWaiter()) << "the batch reached the server";
  for (int frame = 0; frame < 300; ++frame) {
    // Adds events at frames 0, 50, 100, 150, 200 and 250. With the one made before the loop that
    // is the 7 lines expected in the events file, written although nothing has been answered.
    if (frame % 50 == 0) s->LevelFail(frame);
    w.Tick(kFrame);
  }
  // Had a frame waited on the network, the gate would have given up by now.
  EXPECT_EQ(gate.Waiting(), 1) << "300 frames ran while the request was held";
  // One frame after setup, one after the first event and the 300 of the loop.
  EXPECT_EQ(w.GetClock().frameCount, 302u);
  EXPECT_EQ(ReadJsonLines(data.Events()).size(), 7u);
  gate.Open();
  ASSERT_TRUE(TickUntil(w, [&] { return s->Sdk().QueuedCount() == 0; }));
  EXPECT_EQ(Sorted(Ids(c.Events())), Sorted(Ids(ReadJsonLines(data.Events()))));
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(AnalyticsDelivery, QuitDoesNotWaitLongForAHangingServerAndKeepsTheEventsQueued) {
  DataFolder data;
  plat_test::Gate gate;
  Collector c;
  c.hold = &gate;
  ASSERT_TRUE(c.Start());
  {
    // The inner scope destroys the world and the service before the queue file is read, as at the
    // end of a real run.
    plat::World w;
    KelAnalyticsService* s = AddService(w, data.Path(), c.Url());
    w.Tick(kFrame);
    s->LevelSuccess(3);
    w.Tick(kFrame);
    ASSERT_TRUE(gate.AwaitWaiter());
    // FastSettings allows 0.1 s of waiting at quit but 20 s for a request, so a quit that sat out
    // the request would be told apart by the gate.
    w.Quit();
    EXPECT_EQ(gate.Waiting(), 1) << "quit returned while the server still held the request";
  }
  EXPECT_EQ(Ids(ReadJsonLines(data.Queue())), Ids(ReadJsonLines(data.Events())))
      << "the undelivered event waits for the next run";
  // Releases the handler still held in the gate before the collector is stopped.
  gate.Open();
}

TEST(AnalyticsDelivery, AQueueCorruptedBetweenRunsIsSetAsideAndNewEventsArrive) {
  DataFolder data;
  // One readable event followed by a line that is not JSON: the first must survive the second.
  WriteText(data.Queue(), "{\"id\":\"kept-1\",\"kind\":\"design\"}\n\x01garbage\n");
  Collector c;
  ASSERT_TRUE(c.Start());
  plat::World w;
  KelAnalyticsService* s = AddService(w, data.Path(), c.Url());
  w.Tick(kFrame);
  EXPECT_EQ(FilesStartingWith(data.Path(), "queue.jsonl.corrupt-").size(), 1u);
  s->LevelSuccess(5);
  ASSERT_TRUE(TickUntil(w, [&] { return c.Events().size() == 2; }));
  // The event saved from the old queue goes out ahead of the new one.
  EXPECT_EQ(c.Events()[0].at("id"), "kept-1");
  EXPECT_EQ(c.Events()[1].at("progression"), "Level-5");
}

// A child process queues events for a server that is down and is killed
// with SIGKILL while it retries; the next run delivers them.
TEST(AnalyticsDelivery, EventsQueuedByAKilledProcessArriveAfterARestartUnchanged) {
  DataFolder data;
  const int port = plat_test::UnusedPort();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
  // The child writes one byte once its events are queued, which tells the parent when it may kill
  // it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    // Built after the fork, because a fork carries over only the calling thread; whatever threads
    // the service uses must start in the child.
    plat::World w;
    KelAnalyticsService* s = AddService(w, data.Path(), url);
    w.Tick(kFrame);
    for (int i = 0; i < 5; ++i) s->LevelFail(i);
    for (int i = 0; i < 10; ++i) w.Tick(kFrame);
    // _exit skips destructors, so a failing child does not delete the data folder the parent still
    // needs. Its code also differs from death by SIGKILL, which is asserted below.
    if (::write(ready[1], "q", 1) != 1) ::_exit(3);
    for (;;) {  // retrying until killed
      w.Tick(kFrame);
      ::usleep(1000);
    }
  }
  ::close(ready[1]);
  // Waits 10 s at most. Both write ends are closed if the child dies early, so the read returns 0
  // instead of blocking and `queued` stays false.
  pollfd p{ready[0], POLLIN, 0};
  char byte = 0;
  bool queued = ::poll(&p, 1, 10000) == 1 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked only after the kill and the wait, so that a failed assertion leaves no child running.
  ASSERT_TRUE(queued) << "the child did not queue its events";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  Strings made = Ids(ReadJsonLines(data.Events()));
  ASSERT_EQ(made.size(), 5u);
  // SIGKILL runs no cleanup, so the queue file has to be complete from the moment the events were
  // made.
  EXPECT_EQ(Ids(ReadJsonLines(data.Queue())), made);
  Collector c;
  ASSERT_TRUE(c.Start(port));
  plat::World w;
  KelAnalyticsService* s = AddService(w, data.Path(), url);
  // Five arrivals alone would not show that the service has taken the answer in and emptied its
  // queue.
  ASSERT_TRUE(TickUntil(w, [&] { return c.Events().size() >= 5 && s->Sdk().QueuedCount() == 0; }));
  // Compared unsorted on purpose: the restart must keep the order as well.
  EXPECT_EQ(Ids(c.Events()), made) << "all of them, in order, with the ids they were made with";
  EXPECT_EQ(c.Events(), ReadJsonLines(data.Events()));
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
