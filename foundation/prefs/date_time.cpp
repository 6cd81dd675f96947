/*
 * Keeps a date and time as ticks since 0001-01-01 together with a kind, and converts it to
 * calendar parts, between UTC and local time, and to and from round-trip text. Calendar arithmetic
 * goes through a count of days from 1970, and zone offsets come from the C library. The tick
 * constructor checks the range, and FromParts, the conversions and the parser build their results
 * through it.
 */
#include "foundation/prefs/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "foundation/extensions/format_error.h"
#include "platform/core/error.h"

namespace tulvane::data {
namespace {

// Ticks of 1970-01-01T00:00:00.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kTicksPerMinute = 60 * KelDateTime::kTicksPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, which puts the leap day last. January and February thus
  // belong to the year before: 2024-02-29 counts under 2023.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Division truncates toward zero, so negative years are
  // shifted first to round down.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // The 153 formula gives the days before each month counted from March: 0, 31, 61, 92 and so on.
  // Adding -3 to the unsigned month wraps round to the right value.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01, era 4 gives 584388
  // and doe is 135080, which sum to 719468, so the result is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term keeps the era's final day,
  // 146096, in year 399 rather than 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula: doy 31 gives mp 1 and d 1, which is April 1.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Indices 10 and 11 are January and February, which fall in the next calendar year; the year
  // below adds it back.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month indexes the table, so it must already be 1 to 12.
  return m == 2 && leap ? 29 : kDays[m - 1];
}

Civil CivilOf(std::int64_t ticks) {
  // 719162 is the number of days from 0001-01-01 to 1970-01-01, so tick 0 maps to 0001-01-01.
  return CivilFromDays(ticks / KelDateTime::kTicksPerDay - 719162);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Rounds down where plain division rounds toward zero: -1 over 10 gives -1, not 0. Instants
  // before 1970 need this to fall in the right second.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The zone's offset from UTC, in ticks, at a UTC instant.
std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
  // localtime_r need not read the zone setting itself, so it is refreshed first.
  tzset();
  std::time_t t =
      static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, KelDateTime::kTicksPerSecond));
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return static_cast<std::int64_t>(tm.tm_gmtoff) * KelDateTime::kTicksPerSecond;
}

// The zone's offset at a local wall-clock time (for a time that a change
// of offset skips or repeats, the one the C library picks).
std::int64_t OffsetAtLocal(std::int64_t localTicks) {
  tzset();
  std::int64_t localSeconds = FloorDiv(localTicks - kUnixEpochTicks, KelDateTime::kTicksPerSecond);
  Civil c = CivilOf(localTicks);
  std::int64_t secondOfDay = localTicks % KelDateTime::kTicksPerDay / KelDateTime::kTicksPerSecond;
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = static_cast<int>(secondOfDay / 3600);
  tm.tm_min = static_cast<int>(secondOfDay / 60 % 60);
  tm.tm_sec = static_cast<int>(secondOfDay % 60);
  // A negative value leaves it to mktime to decide whether daylight saving applies.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && localSeconds != -1) return 0;
  // The wall-clock time read as if it were UTC, less the true UTC time, is the offset: 3600
  // seconds for a zone one hour east.
  return (localSeconds - static_cast<std::int64_t>(t)) * KelDateTime::kTicksPerSecond;
}

void CheckRange(std::int64_t ticks) {
  if (ticks < 0 || ticks > KelDateTime::kMaxTicks) throw plat::Error("date and time out of range");
}

void Append2(std::string& s, int v) {
  s += static_cast<char>('0' + v / 10);
  s += static_cast<char>('0' + v % 10);
}

// Reads exactly n digits at pos; -1 if they are not there.
std::int64_t Digits(std::string_view t, std::size_t& pos, std::size_t n) {
  if (pos + n > t.size()) return -1;
  std::int64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = t[pos + i];
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  // The position moves only on success; after a failure it still points at the start of the field.
  pos += n;
  return v;
}

[[noreturn]] void NotADateTime(std::string_view text) {
  throw KelFormatError("'" + std::string(text) + "' is not a date and time in round-trip form");
}

}  // namespace

KelDateTime::KelDateTime(std::int64_t ticks, KelDateTimeKind kind) : ticks_(ticks), kind_(kind) {
  CheckRange(ticks);
}

KelDateTime KelDateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                   std::int64_t fractionTicks, KelDateTimeKind kind) {
  // The month is tested before DaysInMonth uses it, as || stops at the first true condition. A
  // leap second, 60, is refused.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || fractionTicks < 0 || fractionTicks >= kTicksPerSecond)
    throw plat::Error("no such date and time");
  std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 719162;
  std::int64_t ticks =
      days * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * kTicksPerSecond + fractionTicks;
  return KelDateTime(ticks, kind);
}

KelDateTime KelDateTime::UtcNow() {
  // The system clock's own unit varies by platform, so it is cast to ticks; anything finer is cut
  // off.
  auto since = std::chrono::duration_cast<
      std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
      std::chrono::system_clock::now().time_since_epoch());
  return KelDateTime(kUnixEpochTicks + since.count(), KelDateTimeKind::Utc);
}

KelDateTime KelDateTime::Now() {
  return UtcNow().ToLocalTime();
}

int KelDateTime::Year() const {
  return CivilOf(ticks_).year;
}
int KelDateTime::Month() const {
  return CivilOf(ticks_).month;
}
int KelDateTime::Day() const {
  return CivilOf(ticks_).day;
}

// Conversions near the ends of the range stop at the ends.
KelDateTime KelDateTime::ToUniversalTime() const {
  if (kind_ == KelDateTimeKind::Utc) return *this;
  // An unspecified kind is taken as local here but as UTC in ToLocalTime, so either call shifts
  // it.
  return KelDateTime(std::clamp(ticks_ - OffsetAtLocal(ticks_), std::int64_t{0}, kMaxTicks),
                     KelDateTimeKind::Utc);
}

KelDateTime KelDateTime::ToLocalTime() const {
  if (kind_ == KelDateTimeKind::Local) return *this;
  return KelDateTime(std::clamp(ticks_ + OffsetAtUtc(ticks_), std::int64_t{0}, kMaxTicks),
                     KelDateTimeKind::Local);
}

std::string KelFormatRoundTrip(const KelDateTime& v) {
  Civil c = CivilOf(v.Ticks());
  std::string s;
  // The longest form is 27 characters of date, time and fraction plus 6 of offset.
  s.reserve(33);
  Append2(s, c.year / 100);
  Append2(s, c.year % 100);
  s += '-';
  Append2(s, c.month);
  s += '-';
  Append2(s, c.day);
  s += 'T';
  Append2(s, v.Hour());
  s += ':';
  Append2(s, v.Minute());
  s += ':';
  Append2(s, v.Second());
  s += '.';
  std::string fraction = std::to_string(v.FractionTicks());
  // Pads on the left, since the digits are a count of ticks: 1500 becomes 0001500. A fraction of
  // more than seven digits would wrap this unsigned subtraction.
  s.append(7 - fraction.size(), '0');
  s += fraction;
  if (v.Kind() == KelDateTimeKind::Utc) {
    s += 'Z';
  } else if (v.Kind() == KelDateTimeKind::Local) {
    std::int64_t minutes = OffsetAtLocal(v.Ticks()) / kTicksPerMinute;
    s += minutes < 0 ? '-' : '+';
    // The sign is already written, so both parts must be positive: -210 minutes prints as -03:30.
    if (minutes < 0) minutes = -minutes;
    Append2(s, static_cast<int>(minutes / 60));
    s += ':';
    Append2(s, static_cast<int>(minutes % 60));
  }
  return s;
}

KelDateTime KelParseRoundTrip(std::string_view text) {
  std::size_t p = 0;
  auto expect = [&](char ch) {
    if (p >= text.size() || text[p] != ch) NotADateTime(text);
    ++p;
  };
  std::int64_t year = Digits(text, p, 4);
  expect('-');
  std::int64_t month = Digits(text, p, 2);
  expect('-');
  std::int64_t day = Digits(text, p, 2);
  std::int64_t hour = 0, minute = 0, second = 0, fraction = 0;
  // The time may be left out, as may the seconds and the fraction, but each needs the part before
  // it.
  if (p < text.size() && text[p] == 'T') {
    ++p;
    hour = Digits(text, p, 2);
    expect(':');
    minute = Digits(text, p, 2);
    if (p < text.size() && text[p] == ':') {
      ++p;
      second = Digits(text, p, 2);
      if (p < text.size() && text[p] == '.') {
        ++p;
        std::size_t n = 0;
        while (p + n < text.size() && text[p + n] >= '0' && text[p + n] <= '9') ++n;
        if (n == 0 || n > 7) NotADateTime(text);
        fraction = Digits(text, p, n);
        // Scales a short fraction up to ticks: .5 becomes 5000000, half a second.
        for (std::size_t i = n; i < 7; ++i) fraction *= 10;
      }
    }
  }
  // Digits reports a bad field as -1, and the fields read so far are all checked here, before any
  // is used.
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) NotADateTime(text);
  KelDateTimeKind kind = KelDateTimeKind::Unspecified;
  std::int64_t offset = 0;
  if (p < text.size() && text[p] == 'Z') {
    ++p;
    kind = KelDateTimeKind::Utc;
  } else if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    bool negative = text[p] == '-';
    ++p;
    std::int64_t oh = Digits(text, p, 2);
    expect(':');
    std::int64_t om = Digits(text, p, 2);
    if (oh < 0 || om < 0 || oh > 14 || om > 59) NotADateTime(text);
    offset = (oh * 60 + om) * kTicksPerMinute * (negative ? -1 : 1);
    kind = KelDateTimeKind::Local;
  }
  if (p != text.size()) NotADateTime(text);
  KelDateTime parsed;
  try {
    // A time with a written offset is first built as unspecified, because it belongs to that
    // offset and not to this machine's zone. Then 12:00+02:00 becomes 10:00 UTC, which is
    // converted to local time.
    parsed = KelDateTime::FromParts(
        static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
        static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), fraction,
        kind == KelDateTimeKind::Utc ? kind : KelDateTimeKind::Unspecified);
    if (kind != KelDateTimeKind::Local) return parsed;
    return KelDateTime(parsed.Ticks() - offset, KelDateTimeKind::Utc).ToLocalTime();
  } catch (const KelFormatError&) {
    throw;
  } catch (const plat::Error&) {
    // A date that does not exist, such as February 30, or one out of range is reported as a format
    // error like other bad text.
    NotADateTime(text);
  }
}

}  // namespace tulvane::data
