#pragma once
// A calendar date and time to a tenth of a microsecond (a tick), with its
// kind: a UTC time, a local time of this machine's time zone, or a time of
// unspecified kind. Dates run from 0001-01-01 to 9999-12-31 in the
// proleptic Gregorian calendar.
//
// The round-trip text form keeps the kind:
//   2026-03-29T01:30:00.0000000Z        UTC
//   2026-03-29T03:30:00.0000000+02:00   local (the zone's offset at that time)
//   2026-03-29T03:30:00.0000000         unspecified

#include <cstdint>
#include <string>
#include <string_view>

namespace tulvane::data {

enum class KelDateTimeKind { Unspecified, Utc, Local };

class KelDateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 9999-12-31T23:59:59.9999999
  static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

  // 0001-01-01T00:00:00, unspecified.
  constexpr KelDateTime() = default;
  // Ticks since 0001-01-01T00:00:00; outside 0..kMaxTicks is a plat::Error.
  KelDateTime(std::int64_t ticks, KelDateTimeKind kind);
  // A plat::Error for a date or time that does not exist.
  static KelDateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0, std::int64_t fractionTicks = 0,
                               KelDateTimeKind kind = KelDateTimeKind::Unspecified);
  static KelDateTime UtcNow();
  static KelDateTime Now();

  std::int64_t Ticks() const { return ticks_; }
  KelDateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond)); }
  int Minute() const {
    return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond));
  }
  int Second() const { return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond); }
  // Ticks within the second, 0 to 9 999 999.
  std::int64_t FractionTicks() const { return ticks_ % kTicksPerSecond; }

  // A local or unspecified time is taken as local; a UTC one is kept. The
  // result stops at the ends of the range.
  KelDateTime ToUniversalTime() const;
  // A UTC or unspecified time is taken as UTC; a local one is kept.
  KelDateTime ToLocalTime() const;

  // The same ticks and the same kind.
  friend bool operator==(const KelDateTime&, const KelDateTime&) = default;

 private:
  std::int64_t ticks_ = 0;
  KelDateTimeKind kind_ = KelDateTimeKind::Unspecified;
};

// The round-trip form ("o"): yyyy-MM-ddTHH:mm:ss.fffffff, then "Z", the
// local offset or nothing.
std::string KelFormatRoundTrip(const KelDateTime& value);
// Reads the round-trip form (the fraction may have one to seven digits or
// be left out with the seconds, the time may be left out); a time with an
// offset becomes local time. Anything else is a KelFormatError.
KelDateTime KelParseRoundTrip(std::string_view text);

}  // namespace tulvane::data
