/*
 * Pins down the date value used in saved data: its tick count, its three kinds, the text form that
 * must read back unchanged, and the conversion between UTC and local time. Local results depend on
 * the process's time zone, so tests that need one hold a ScopedTimeZone while they format, parse
 * or convert. Bad text raises KelFormatError, while impossible parts or ticks raise plat::Error.
 */
#include "foundation/prefs/date_time.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/extensions/format_error.h"
#include "foundation/prefs/time_zone.h"

namespace prefs_test {
namespace {
using tulvane::data::KelDateTime;
using tulvane::data::KelDateTimeKind;
using tulvane::data::KelFormatRoundTrip;
using tulvane::data::KelParseRoundTrip;
constexpr auto kUtc = KelDateTimeKind::Utc;
constexpr auto kLocal = KelDateTimeKind::Local;
constexpr auto kUnspecified = KelDateTimeKind::Unspecified;

struct FormCase {
  const char* zone;
  KelDateTime value;
  std::string text;
};

// The kind decides the ending: Z for Utc, nothing for Unspecified, and for Local the zone's offset
// on that date, so Central Europe gives +02:00 in July and +01:00 in January.
TEST(KelDateTime, RoundTripFormKeepsTheKind) {
  const FormCase cases[] = {
      {kCentralEurope, KelDateTime::FromParts(2026, 3, 29, 1, 30, 0, 0, kUtc),
       "2026-03-29T01:30:00.0000000Z"},
      {kCentralEurope, KelDateTime::FromParts(1, 1, 1), "0001-01-01T00:00:00.0000000"},
      {kCentralEurope, KelDateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999, kUtc),
       "9999-12-31T23:59:59.9999999Z"},
      {kCentralEurope, KelDateTime::FromParts(2024, 2, 29, 12, 0, 5, 1'234'567),
       "2024-02-29T12:00:05.1234567"},
      {kCentralEurope, KelDateTime::FromParts(2026, 7, 1, 12, 0, 0, 0, kLocal),
       "2026-07-01T12:00:00.0000000+02:00"},
      {kCentralEurope, KelDateTime::FromParts(2026, 1, 15, 8, 0, 0, 5'000'000, kLocal),
       "2026-01-15T08:00:00.5000000+01:00"},
      {kUsEast, KelDateTime::FromParts(2026, 1, 15, 8, 0, 0, 0, kLocal),
       "2026-01-15T08:00:00.0000000-05:00"},
  };
  // The values were built before any zone was set, so a Local value's ticks must hold the
  // wall-clock time as given. The same zone has to stay in force for both directions, or a Local
  // value would come back shifted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(KelFormatRoundTrip(c.value), c.text);
    KelDateTime back = KelParseRoundTrip(c.text);
    EXPECT_EQ(back.Kind(), c.value.Kind());
    EXPECT_EQ(back.Ticks(), c.value.Ticks());
  }
}

TEST(KelDateTime, TicksCountFromTheFirstDayOfYearOne) {
  // 719,162 days lie between 0001-01-01 and 1970-01-01; at 864,000,000,000 ticks of 100 ns a day
  // they give this number.
  EXPECT_EQ(KelDateTime::FromParts(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
  KelDateTime t = KelDateTime::FromParts(2024, 2, 29, 23, 59, 58, 42);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 29);
  EXPECT_EQ(t.Hour(), 23);
  EXPECT_EQ(t.Minute(), 59);
  EXPECT_EQ(t.Second(), 58);
  EXPECT_EQ(t.FractionTicks(), 42);
}

TEST(KelDateTime, AnOffsetWrittenElsewhereReadsAsTheSameInstantInLocalTime) {
  ScopedTimeZone zone(kCentralEurope);
  // 12:00 at +05:00 is 07:00 UTC, which is 09:00 in Central European summer time. The written
  // offset itself is not kept.
  KelDateTime t = KelParseRoundTrip("2026-07-01T12:00:00.0000000+05:00");
  EXPECT_EQ(t.Kind(), kLocal);
  EXPECT_EQ(t, KelDateTime::FromParts(2026, 7, 1, 9, 0, 0, 0, kLocal));
  EXPECT_EQ(t.ToUniversalTime(), KelDateTime::FromParts(2026, 7, 1, 7, 0, 0, 0, kUtc));
}

TEST(KelDateTime, ShorterRoundTripFormsRead) {
  EXPECT_EQ(KelParseRoundTrip("2026-03-29"), KelDateTime::FromParts(2026, 3, 29));
  EXPECT_EQ(KelParseRoundTrip("2026-03-29T01:30Z"),
            KelDateTime::FromParts(2026, 3, 29, 1, 30, 0, 0, kUtc));
  EXPECT_EQ(KelParseRoundTrip("2026-03-29T01:30:15.5"),
            KelDateTime::FromParts(2026, 3, 29, 1, 30, 15, 5'000'000));
}

// Fields need their full width, a T between date and time, and at most seven fraction digits; hour
// 24 is refused too. The last text is well formed, but 23:00 at -05:00 is 04:00 UTC on the next
// day, past the end of year 9999.
TEST(KelDateTime, RefusesTextThatIsNoRoundTripDate) {
  for (const char* text :
       {"", "yesterday", "2026-13-01T00:00:00.0000000", "2026-02-30T00:00:00.0000000",
        "2026-01-01T24:00:00.0000000", "2026-01-01T00:60:00", "2026-1-01T00:00:00",
        "0000-01-01T00:00:00", "2026-01-01T00:00:00.12345678", "2026-01-01T00:00:00.",
        "2026-01-01T00:00:00Zjunk", "2026-01-01T00:00:00+25:00", "2026-01-01 00:00:00",
        "9999-12-31T23:00:00-05:00"}) {
    SCOPED_TRACE(text);
    ScopedTimeZone zone(kCentralEurope);
    EXPECT_THROW(KelParseRoundTrip(text), tulvane::KelFormatError);
  }
}

TEST(KelDateTime, ConvertsBetweenUtcAndLocalTime) {
  ScopedTimeZone zone(kCentralEurope);
  KelDateTime utc = KelDateTime::FromParts(2026, 1, 15, 7, 0, 0, 0, kUtc);
  KelDateTime local = utc.ToLocalTime();
  EXPECT_EQ(local, KelDateTime::FromParts(2026, 1, 15, 8, 0, 0, 0, kLocal));
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(KelDateTime::UtcNow().Kind(), kUtc);
  EXPECT_EQ(KelDateTime::Now().Kind(), kLocal);
  // An Unspecified value is taken as local time. Five ticks minus an offset east of UTC would fall
  // below zero, so the result is held at tick 0 instead of throwing.
  EXPECT_EQ(KelDateTime(5, kUnspecified).ToUniversalTime(), KelDateTime(0, kUtc))
      << "stops at the start";
}

TEST(KelDateTime, RefusesDatesThatDoNotExist) {
  EXPECT_THROW(KelDateTime::FromParts(2025, 2, 29), plat::Error);
  EXPECT_THROW(KelDateTime(-1, kUtc), plat::Error);
  EXPECT_THROW(KelDateTime(KelDateTime::kMaxTicks + 1, kUtc), plat::Error);
}

}  // namespace
}  // namespace prefs_test
