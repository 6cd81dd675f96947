/*
 * Implements the string searches that need a loop or argument checks, the general white space
 * test, and the colour and number text that the rich-text tags are built from. The searches return
 * a byte index, or -1 when nothing is found.
 */
#include "foundation/extensions/kel_string_ext.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#ifdef __EMSCRIPTEN__
#include <fmt/format.h>
#endif

namespace tulvane {

int KelStringExt::IndexOfFirstDigit(std::string_view src) {
  // The cast matters: a negative char passed to isdigit is undefined behaviour.
  for (std::size_t i = 0; i < src.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(src[i]))) return static_cast<int>(i);
  return -1;
}

int KelStringExt::IndexOfFirstLetter(std::string_view src) {
  for (std::size_t i = 0; i < src.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(src[i]))) return static_cast<int>(i);
  return -1;
}

int KelStringExt::IndexOfNth(const std::string* src, char value, int startIndex, int n) {
  if (!src) throw KelArgumentError("value", "Value cannot be null.");
  int length = static_cast<int>(src->size());
  if (startIndex < 0 || startIndex > length)
    throw KelArgumentError(
        "startIndex",
        "Index was out of range. Must be non-negative and less than the size of the collection");
  // Subtracting avoids the overflow that startIndex + n could cause. With length 5 and startIndex
  // 3, n may be 2 but not 3.
  if (n < 0 || length - n < startIndex)
    throw KelArgumentError(
        "n", "n must be positive and count must refer to a location within the string.");
  if (n == 0 || startIndex == length) return -1;
  int seen = 0;
  // In "banana", the second 'a' from index 0 is found at 3.
  for (int i = startIndex; i < length; ++i)
    if ((*src)[i] == value && ++seen == n) return i;
  return -1;
}

bool KelStringExt::IsNullOrWhiteSpace(const std::string* s) {
  // all_of holds for an empty range, so an empty string counts as white space too.
  return !s || std::all_of(s->begin(), s->end(),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

namespace extensions::richtext {

std::string KelStringExt::ToColor(std::string_view s, plat::Vec4 color) {
  auto byte = [](float c) {
    // Clamping keeps each channel to two digits, so the six digits and terminator fit hex; 0.5
    // gives 127.5, rounded to 128, written "80".
    return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
  };
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(color.x), byte(color.y), byte(color.z));
  return Tag("color", std::string("#") + hex, s);
}

std::string KelStringExt::Number(float v) {
#ifdef __EMSCRIPTEN__
  // The browser's libc++ has no float to_chars; fmt's shortest form is the same.
  return fmt::format("{}", v);
#else
  char buf[32];
  // to_chars writes no terminator, so the string is built from the range up to end.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
#endif
}

}  // namespace extensions::richtext
}  // namespace tulvane
