#pragma once
// Runs a test in a given time zone (a POSIX TZ rule, so no zone database is
// needed) and puts the old one back.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace prefs_test {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// Central Europe: +01:00 in winter, +02:00 from the last Sunday of March.
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// US east coast: -05:00 in winter.
inline constexpr const char* kUsEast = "EST5EDT,M3.2.0,M11.1.0";

}  // namespace prefs_test
