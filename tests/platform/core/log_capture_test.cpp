/*
 * Checks that a LogCapture records what is logged in the world it was made in, whatever the level,
 * and outlives that world without trouble.
 */
#include "platform/core/log_capture.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {
using namespace plat;

TEST(LogCapture, HearsEveryLevelOfItsOwnWorldOnly) {
  World a;
  LogCapture inA;
  {
    // The newer world is current, so this message must stay out of inA, whose count below is 4 and
    // not 5.
    World b;
    LogCapture inB;
    Log::Info("from b");
    ASSERT_EQ(inB.Entries().size(), 1u);
    EXPECT_EQ(inB.Entries()[0].message, "from b");
  }
  // Information and debug messages are caught although the log shows only
  // warnings and errors.
  Log::Debug("d");
  Log::Info("i");
  Log::Warning("w");
  Log::Error("e");
  ASSERT_EQ(inA.Entries().size(), 4u);
  EXPECT_EQ(inA.Entries()[0].level, LogLevel::kDebug);
  EXPECT_EQ(inA.Messages(LogLevel::kInfo), std::vector<std::string>{"i"});
  EXPECT_EQ(inA.Messages(LogLevel::kWarning), std::vector<std::string>{"w"});
  EXPECT_EQ(inA.Messages(LogLevel::kError), std::vector<std::string>{"e"});
}

TEST(LogCapture, OutlivingItsWorldIsHarmless) {
  auto w = std::make_unique<World>();
  LogCapture log;
  Log::Info("kept");
  w.reset();
  // With its world gone the capture hears nothing more but keeps what it had.
  Log::Info("no world now");
  EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
