/*
 * Checks the constant text form of KelTimeSpan, a signed 64-bit count of 100 ns ticks: full forms
 * go both ways, shorter forms are read, and malformed or overflowing text throws.
 */
#include "foundation/prefs/time_span.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/extensions/format_error.h"

namespace prefs_test {
namespace {
using tulvane::data::KelFormatConstant;
using tulvane::data::KelParseConstant;
using tulvane::data::KelTimeSpan;
using namespace std::chrono_literals;

// The two limits differ by one tick in size, ...5807 against ...5808, so the smallest value cannot
// be handled by negating it and formatting the result.
TEST(KelTimeSpan, ConstantFormWritesDaysAndFractionsOnlyWhenThere) {
  const struct {
    KelTimeSpan value;
    std::string text;
  } cases[] = {
      {KelTimeSpan(0), "00:00:00"},
      {1s, "00:00:01"},
      {KelTimeSpan(1), "00:00:00.0000001"},
      {-(72h + 4h + 5min + 6s + 7ms), "-3.04:05:06.0070000"},
      {24h, "1.00:00:00"},
      {-1500ms, "-00:00:01.5000000"},
      {KelTimeSpan(std::numeric_limits<std::int64_t>::max()), "10675199.02:48:05.4775807"},
      {KelTimeSpan(std::numeric_limits<std::int64_t>::min()), "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KelFormatConstant(c.value), c.text);
    EXPECT_EQ(KelParseConstant(c.text), c.value);
  }
}

TEST(KelTimeSpan, ShorterConstantFormsRead) {
  // A lone number means days, two parts mean hours and minutes, and "3.04:05" is 3 days and 4
  // hours, or 76h, plus 5min. Outer spaces are accepted.
  const struct {
    const char* text;
    KelTimeSpan value;
  } cases[] = {
      {"5", 5 * 24h},          {"1:02", 1h + 2min},     {" 00:00:01 ", 1s},
      {"-0:00:01.5", -1500ms}, {"3.04:05", 76h + 5min}, {"00:00:00.1", 100ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KelParseConstant(c.text), c.value);
  }
}

// Hours stop at 23, minutes and seconds at 59, and the fraction at seven digits.
// "10675199.02:48:05.4775808" is one tick too large, though the same digits are valid after a
// minus sign.
TEST(KelTimeSpan, RefusesTextThatIsNoConstantSpan) {
  for (const char* text : {"", "  ", "abc", "24:00:00", "00:60:00", "00:00:60", "1.2.3",
                           "00:00:00.12345678", "01:02:03.", "1:", "- 1", "10675200.00:00:00",
                           "10675199.02:48:05.4775808", "1.00:00:00junk", "+1"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(KelParseConstant(text), tulvane::KelFormatError);
  }
}

}  // namespace
}  // namespace prefs_test
