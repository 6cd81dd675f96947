#pragma once
// Collects what is logged from code running in one world, at every level,
// whatever the log itself shows (tests that check a message, an in-game
// console). Made while that world is current; it hears messages logged
// while the world is current, until it is destroyed or the world ends.
//
//   plat::LogCapture log;
//   RunSomething();
//   EXPECT_EQ(log.Messages(plat::LogLevel::kWarning).size(), 1u);

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class World;

enum class LogLevel { kDebug, kInfo, kWarning, kError };

class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  // The messages of one level, in the order they were logged.
  std::vector<std::string> Messages(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  friend struct LogCaptures;
  World* world_ = nullptr;
  std::vector<Entry> entries_;
};

namespace detail {
// Called by the log for every message.
void DeliverToCaptures(LogLevel level, std::string_view message);
}  // namespace detail

}  // namespace plat
