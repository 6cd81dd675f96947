/*
 * Turns enum values into text and back, working from a KelEnumInfo name table instead of the
 * enum's type. Writing tries an exact name, then for flags a split into named parts, and falls
 * back to the decimal number. Parsing sends text that starts with a sign or digit to the number
 * reader and matches anything else name by name. Table values are compared through Bits, so the
 * copies of the sign bit above the underlying width play no part.
 */
#include "foundation/extensions/enum_names.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace tulvane {
namespace {

// Values compared and combined as bits of the underlying width.
std::uint64_t Bits(const KelEnumInfo& type, std::int64_t v) {
  auto u = static_cast<std::uint64_t>(v);
  // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined. For one
  // byte, -1 becomes 0xFF.
  return type.bytes >= 8 ? u : u & ((std::uint64_t{1} << (8 * type.bytes)) - 1);
}

std::string Decimal(const KelEnumInfo& type, std::int64_t v) {
  return type.isSigned ? std::to_string(v) : std::to_string(static_cast<std::uint64_t>(v));
}

const KelEnumName* Named(const KelEnumInfo& type, std::int64_t v) {
  for (const auto& n : type.names)
    if (Bits(type, n.value) == Bits(type, v)) return &n;
  return nullptr;
}

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

[[noreturn]] void NotAValue(const KelEnumInfo& type, std::string_view text) {
  throw KelFormatError("'" + std::string(text) + "' is not a value of " +
                       std::string(type.typeName));
}

std::int64_t ParseNumber(const KelEnumInfo& type, std::string_view text) {
  std::string_view digits = text;
  // from_chars takes no leading plus, so one is dropped here.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty() || digits[0] == '+') NotAValue(type, text);
  const char* end = digits.data() + digits.size();
  if (type.isSigned) {
    std::int64_t v = 0;
    auto r = std::from_chars(digits.data(), end, v);
    // The range of the underlying width: one byte gives -128 to 127.
    std::int64_t lo = type.bytes >= 8 ? std::numeric_limits<std::int64_t>::min()
                                      : -(std::int64_t{1} << (8 * type.bytes - 1));
    std::int64_t hi = type.bytes >= 8 ? std::numeric_limits<std::int64_t>::max()
                                      : (std::int64_t{1} << (8 * type.bytes - 1)) - 1;
    // r.ptr short of the end means trailing characters, as in "12x".
    if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi) NotAValue(type, text);
    return v;
  }
  std::uint64_t v = 0;
  auto r = std::from_chars(digits.data(), end, v);
  std::uint64_t hi = type.bytes >= 8 ? std::numeric_limits<std::uint64_t>::max()
                                     : (std::uint64_t{1} << (8 * type.bytes)) - 1;
  if (r.ec != std::errc() || r.ptr != end || v > hi) NotAValue(type, text);
  return static_cast<std::int64_t>(v);
}

}  // namespace

std::string KelEnumToString(const KelEnumInfo& type, std::int64_t value) {
  if (const KelEnumName* n = Named(type, value)) return std::string(n->name);
  std::uint64_t bits = Bits(type, value);
  if (!type.isFlags || bits == 0) return Decimal(type, value);
  // The largest flags first, so that a named combination takes its bits
  // before its parts do; written smallest first.
  std::vector<const KelEnumName*> byValue;
  for (const auto& n : type.names)
    if (Bits(type, n.value) != 0) byValue.push_back(&n);
  // Stable, so of two names with one value the first declared comes first and takes the bits.
  std::stable_sort(byValue.begin(), byValue.end(), [&](const KelEnumName* a, const KelEnumName* b) {
    return Bits(type, a->value) > Bits(type, b->value);
  });
  std::uint64_t left = bits;
  std::vector<std::string_view> parts;
  for (const KelEnumName* n : byValue) {
    std::uint64_t f = Bits(type, n->value);
    // A flag counts only if all its bits are still left. With Hats 1, Boots 2, All 3 and Gloves 4,
    // the value 7 takes Gloves, then All, and is written "All, Gloves".
    if ((left & f) == f) {
      left &= ~f;
      parts.push_back(n->name);
      if (left == 0) break;
    }
  }
  // Bits that no name covers discard the names found so far: without Gloves, 5 is written "5", not
  // "Hats".
  if (left != 0) return Decimal(type, value);
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!out.empty()) out += ", ";
    out += *it;
  }
  return out;
}

std::int64_t KelEnumParse(const KelEnumInfo& type, std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) NotAValue(type, text);
  if (t[0] == '-' || t[0] == '+' || (t[0] >= '0' && t[0] <= '9')) return ParseNumber(type, t);
  std::uint64_t bits = 0;
  std::size_t parts = 0;
  while (true) {
    auto comma = t.find(',');
    // An empty part, as after the comma in "Hats,", matches no name and is refused.
    std::string_view part = Trim(t.substr(0, comma));
    const KelEnumName* match = nullptr;
    for (const auto& n : type.names)
      if (n.name == part) {
        match = &n;
        break;
      }
    if (!match) NotAValue(type, text);
    bits |= Bits(type, match->value);
    ++parts;
    if (comma == std::string_view::npos) break;
    t.remove_prefix(comma + 1);
  }
  if (parts > 1 && !type.isFlags) NotAValue(type, text);
  if (parts == 1) {
    // A single name keeps its own value (a negative one included).
    for (const auto& n : type.names)
      if (Bits(type, n.value) == bits) return n.value;
  }
  // Copies the sign bit upwards again, since Bits cut it off: one-byte flags 0x80 and 0x01 combine
  // to 0x81, returned as -127.
  if (type.isSigned && type.bytes < 8 && (bits >> (8 * type.bytes - 1)) & 1)
    return static_cast<std::int64_t>(bits | ~((std::uint64_t{1} << (8 * type.bytes)) - 1));
  return static_cast<std::int64_t>(bits);
}

}  // namespace tulvane
