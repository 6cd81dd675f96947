/*
 * Tests whether two times fall in the same calendar unit, not how far apart they are: 10:59 and
 * 11:00 differ in hour. Each test finer than the year first requires the next coarser one to hold,
 * so a change to one carries into all finer ones.
 */
#pragma once
// Calendar comparisons of two times, and the long time stamp.

#include <string>

#include "foundation/prefs/date_time.h"

namespace tulvane {

class KelDateTimeExt {
 public:
  using DateTime = data::KelDateTime;
  static bool IsSameYear(const DateTime& a, const DateTime& b) { return a.Year() == b.Year(); }
  static bool IsSameMonth(const DateTime& a, const DateTime& b) {
    return IsSameYear(a, b) && a.Month() == b.Month();
  }
  static bool IsSameDay(const DateTime& a, const DateTime& b) {
    return IsSameMonth(a, b) && a.Day() == b.Day();
  }
  static bool IsSameHour(const DateTime& a, const DateTime& b) {
    return IsSameDay(a, b) && a.Hour() == b.Hour();
  }
  static bool IsSameMinute(const DateTime& a, const DateTime& b) {
    return IsSameHour(a, b) && a.Minute() == b.Minute();
  }
  static bool IsSameSecond(const DateTime& a, const DateTime& b) {
    return IsSameMinute(a, b) && a.Second() == b.Second();
  }
  static bool IsSameMillisecond(const DateTime& a, const DateTime& b) {
    // Whole milliseconds are compared, at 10'000 ticks each: 10'000 and 19'999 both give 1, 20'000
    // gives 2.
    return IsSameSecond(a, b) && a.FractionTicks() / 10'000 == b.FractionTicks() / 10'000;
  }
  // "yyyyMMddHHmmssfffffff": 21 digits, the fraction in ticks.
  static std::string ToLongTimeStampString(const DateTime& t);
};

}  // namespace tulvane
