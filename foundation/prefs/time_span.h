#pragma once
// A signed time interval in ticks of a tenth of a microsecond, and its
// constant (culture-free) text form:
//   [-][d.]hh:mm:ss[.fffffff]      e.g. "-3.04:05:06.0070000", "00:00:01"

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string>
#include <string_view>

namespace tulvane::data {

using KelTimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// The days only when not zero, the fraction with seven digits only when not
// zero.
std::string KelFormatConstant(KelTimeSpan value);
// Reads [ws][-]{ d | [d.]hh:mm[:ss[.f...]] }[ws], with hours 0-23, minutes
// and seconds 0-59 and one to seven fraction digits; anything else, or a
// span beyond the tick range, is a KelFormatError.
KelTimeSpan KelParseConstant(std::string_view text);

}  // namespace tulvane::data
