/*
 * Checks the event queue through what it holds and what its file holds: pushes and removals
 * survive a reopening, a full queue loses its oldest events, and a damaged file is moved aside
 * while its readable events are carried over. The tests open a queue with a path and a capacity,
 * push small events made by one helper, and compare the ids in order.
 */
#include "foundation/analytics/event_queue.h"

#include <gtest/gtest.h>

#include "analytics_fixture.h"
#include "platform/core/log_capture.h"
#include "platform/core/world.h"

namespace {
using namespace analytics_test;

KelAnalyticsEvent Event(const std::string& id) {
  return {id, json{{"id", id}, {"kind", "design"}}.dump()};
}

// Front does not remove what it returns, so a test can call this and go on using the same queue.
std::vector<std::string> QueuedIds(const KelEventQueue& q) {
  std::vector<std::string> ids;
  for (auto& e : q.Front(q.Size())) ids.push_back(e.id);
  return ids;
}

using Strings = std::vector<std::string>;

TEST(EventQueue, WhatIsPushedIsThereAfterReopeningAndRemovalsStick) {
  DataFolder data;
  {
    // The inner scope destroys this queue before a second one opens the same file.
    KelEventQueue q;
    q.Open(data.Queue().string(), 10);
    for (auto id : {"a", "b", "c", "d"}) q.Push(Event(id));
    q.Remove({"b", "zz"});
  }
  KelEventQueue q;
  q.Open(data.Queue().string(), 10);
  EXPECT_EQ(QueuedIds(q), (Strings{"a", "c", "d"}));
  EXPECT_EQ(q.Front(2).size(), 2u);
  q.Remove({"a", "c", "d"});
  EXPECT_TRUE(q.Empty());
  EXPECT_EQ(ReadText(data.Queue()), "");
}

TEST(EventQueue, PastItsCapacityTheOldestAreDroppedAndCounted) {
  DataFolder data;
  {
    KelEventQueue q;
    q.Open(data.Queue().string(), 3);
    for (auto id : {"a", "b", "c", "d", "e"}) q.Push(Event(id));
    EXPECT_EQ(q.DroppedCount(), 2u);
    EXPECT_EQ(QueuedIds(q), (Strings{"c", "d", "e"}));
  }
  KelEventQueue q;
  q.Open(data.Queue().string(), 2);  // a smaller cap than the file holds
  EXPECT_EQ(QueuedIds(q), (Strings{"d", "e"}));
  // The count belongs to the queue object: opening drops c, which gives 1, and the two drops of
  // the earlier queue are not carried over.
  EXPECT_EQ(q.DroppedCount(), 1u);
}

TEST(EventQueue, ACorruptQueueIsSetAsideAndItsGoodEventsKept) {
  DataFolder data;
  // Three bad lines: an array, an object without an id, and the first 9 characters of c's line,
  // which hold its id but lack the closing brace.
  const std::string bad = Event("a").line + "\n[1,2]\n" + Event("b").line + "\n{\"kind\":\"no id\"}\n" +
                          Event("c").line.substr(0, 9);  // torn by a crash mid-write
  WriteText(data.Queue(), bad);
  plat::World w;
  plat::LogCapture log;
  KelEventQueue q;
  q.Open(data.Queue().string(), 10);
  auto errors = log.Messages(plat::LogLevel::kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("holds 3 bad lines; set aside as"), std::string::npos) << errors[0];
  EXPECT_EQ(QueuedIds(q), (Strings{"a", "b"}));
  ASSERT_FALSE(q.SetAsidePath().empty());
  EXPECT_EQ(ReadText(q.SetAsidePath()), bad);
  q.Push(Event("d"));
  // The queue file was started afresh with the rescued a and b, so d comes third.
  EXPECT_EQ(Ids(ReadJsonLines(data.Queue())), (Strings{"a", "b", "d"}));
}

TEST(EventQueue, WithoutAPathItLivesInMemory) {
  KelEventQueue q;
  q.Open("", 2);
  for (auto id : {"a", "b", "c"}) q.Push(Event(id));
  // The capacity counts in memory as well: three pushes against a cap of 2 drop a.
  EXPECT_EQ(QueuedIds(q), (Strings{"b", "c"}));
  EXPECT_EQ(q.DroppedCount(), 1u);
}

}  // namespace
