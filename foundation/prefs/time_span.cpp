/*
 * Writes time spans as [-][d.]hh:mm:ss[.fffffff] and reads that form back to the same tick count.
 * Both directions work on an unsigned magnitude and treat the sign apart, because the most
 * negative span has no positive counterpart in 64 signed bits. The reader is laxer than the
 * writer: it takes surrounding whitespace, days alone, missing seconds and short fractions. Input
 * that breaks the form or leaves the range ends in NotATimeSpan, which throws.
 */
#include "foundation/prefs/time_span.h"

#include <limits>

#include "foundation/extensions/format_error.h"

namespace tulvane::data {
namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::uint64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::uint64_t kTicksPerDay = 24 * kTicksPerHour;

// Needs v below 100, or the first character is no digit; the remainders passed in keep to that.
void Append2(std::string& s, std::uint64_t v) {
  s += static_cast<char>('0' + v / 10);
  s += static_cast<char>('0' + v % 10);
}

[[noreturn]] void NotATimeSpan(std::string_view text) {
  throw KelFormatError("'" + std::string(text) + "' is not a time span in constant form");
}

}  // namespace

std::string KelFormatConstant(KelTimeSpan value) {
  std::int64_t ticks = value.count();
  // The magnitude, also of the most negative span.
  std::uint64_t m =
      ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  std::string s;
  if (ticks < 0) s += '-';
  if (std::uint64_t days = m / kTicksPerDay; days != 0) {
    s += std::to_string(days);
    s += '.';
  }
  Append2(s, m % kTicksPerDay / kTicksPerHour);
  s += ':';
  Append2(s, m % kTicksPerHour / kTicksPerMinute);
  s += ':';
  Append2(s, m % kTicksPerMinute / kTicksPerSecond);
  if (std::uint64_t fraction = m % kTicksPerSecond; fraction != 0) {
    std::string f = std::to_string(fraction);
    s += '.';
    // Leading zeros give the fraction its place value: 5 ticks become ".0000005".
    s.append(7 - f.size(), '0');
    s += f;
  }
  return s;
}

KelTimeSpan KelParseConstant(std::string_view text) {
  const char* ws = " \t\r\n\f\v";
  auto b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) NotATimeSpan(text);
  std::string_view t = text.substr(b, text.find_last_not_of(ws) - b + 1);
  std::size_t p = 0;
  bool negative = false;
  if (t[p] == '-') {
    negative = true;
    ++p;
  }
  // A run of 1..maxDigits digits.
  auto number = [&](std::size_t maxDigits) -> std::uint64_t {
    std::size_t n = 0;
    std::uint64_t v = 0;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
      if (++n > maxDigits) NotATimeSpan(text);
      v = v * 10 + static_cast<std::uint64_t>(t[p] - '0');
      ++p;
    }
    if (n == 0) NotATimeSpan(text);
    return v;
  };
  // Days or hours, not known until the next character is seen. Eight digits suffice, as the
  // largest span has 10,675,199 whole days.
  std::uint64_t first = number(8);
  std::uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  if (p == t.size()) {
    days = first;  // a number alone is days
  } else {
    if (t[p] == '.') {
      days = first;
      ++p;
      hours = number(2);
    } else {
      hours = first;
      if (hours > 99) NotATimeSpan(text);
    }
    if (p >= t.size() || t[p] != ':') NotATimeSpan(text);
    ++p;
    minutes = number(2);
    if (p < t.size() && t[p] == ':') {
      ++p;
      seconds = number(2);
      if (p < t.size() && t[p] == '.') {
        ++p;
        std::size_t start = p;
        fraction = number(7);
        // Scales to ticks: ".5" reads as 5 and becomes 5,000,000.
        for (std::size_t i = p - start; i < 7; ++i) fraction *= 10;
      }
    }
    // Rejects "24:00" as well as trailing text; a full day is "1.00:00".
    if (p != t.size() || hours > 23 || minutes > 59 || seconds > 59) NotATimeSpan(text);
  }
  // A negative span reaches one tick further, to a magnitude of 2^63.
  std::uint64_t limit = negative
                            ? std::uint64_t{1} << 63
                            : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Tested before multiplying, since 99,999,999 days in ticks would wrap even 64 unsigned bits.
  if (days > limit / kTicksPerDay) NotATimeSpan(text);
  std::uint64_t m = days * kTicksPerDay;
  std::uint64_t rest =
      hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond + fraction;
  // Compared by subtraction so that the sum cannot pass the limit unnoticed.
  if (rest > limit - m) NotATimeSpan(text);
  m += rest;
  return KelTimeSpan(negative ? static_cast<std::int64_t>(0 - m) : static_cast<std::int64_t>(m));
}

}  // namespace tulvane::data
