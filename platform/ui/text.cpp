/*
 * Turns label strings into the styled runs that the drawer lays out. A plain label gives one run;
 * a rich one goes through ParseRichText, which keeps a stack of styles and cuts the text wherever
 * the top of that stack changes. The anchor conversions serve scene files and share one name
 * table.
 */
#include "platform/ui/text.h"

#include <cstdlib>

#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(Text);
PLAT_REGISTER(RichText);

namespace {
// Ordered as the TextAnchor values, because both conversions use the enum value as the index.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes out only on success. "#FF8000" gives 255/255, 128/255 and 0, and alpha stays 1 without
// the last two digits.
bool ParseColor(std::string_view v, Vec4& out) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
    int hi = HexDigit(v[i + 1]), lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Vec4(c[0], c[1], c[2], c[3]);
  return true;
}

// Copied because strtof needs a terminated string. The end check rejects trailing characters, as
// in "24px", and !(f > 0) also rejects NaN.
bool ParseSize(std::string_view v, float& out) {
  if (v.empty()) return false;
  std::string s(v);
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !(f > 0)) return false;
  out = f;
  return true;
}

struct Style {
  Vec4 color;
  float size;
  bool bold;
  char tag;  // 'b', 'c', 's': what opened this style
};
}  // namespace

const char* TextAnchorName(TextAnchor a) {
  return kAnchorNames[static_cast<int>(a)];
}

bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
  for (int i = 0; i < 9; ++i) {
    if (name == kAnchorNames[i]) {
      out = static_cast<TextAnchor>(i);
      return true;
    }
  }
  return false;
}

void FieldTraits<TextAnchor>::Read(TextAnchor& v, const Json& j, FieldReader&) {
  if (!j.is_string() || !ParseTextAnchor(j.get<std::string>(), v))
    throw FieldError("expected an alignment such as \"MiddleCenter\" or \"UpperLeft\", got " +
                     j.dump());
}
Json FieldTraits<TextAnchor>::Write(const TextAnchor& v, FieldWriter&) {
  return TextAnchorName(v);
}

std::vector<TextRun> ParseRichText(std::string_view text, Vec4 color, float fontSize, bool bold) {
  std::vector<Style> stack{{color, fontSize, bold, 0}};
  std::vector<TextRun> runs;
  std::string pending;
  // Must run before the stack changes, so pending text gets the style it was read under. Equal
  // neighbours merge: "a<b></b>b" gives the single run "ab".
  auto flush = [&] {
    if (pending.empty()) return;
    const Style& s = stack.back();
    if (!runs.empty() && runs.back().color == s.color && runs.back().fontSize == s.size &&
        runs.back().bold == s.bold) {
      runs.back().text += pending;
    } else {
      runs.push_back({pending, s.color, s.size, s.bold});
    }
    pending.clear();
  };
  // Closes only the innermost style: in "<b><size=20>x</b>" the top is 's', so "</b>" stays as
  // text. The size check keeps the label's own style at the bottom.
  auto close = [&](char tag) {
    if (stack.size() <= 1 || stack.back().tag != tag) return false;
    flush();
    stack.pop_back();
    return true;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, end - i - 1);
        bool done = false;
        // Starts from the current style and changes one property, so nested tags combine.
        Style next = stack.back();
        if (tag == "b") {
          next.bold = true;
          next.tag = 'b';
          done = true;
        } else if (tag.substr(0, 6) == "color=" && ParseColor(tag.substr(6), next.color)) {
          next.tag = 'c';
          done = true;
        } else if (tag.substr(0, 5) == "size=" && ParseSize(tag.substr(5), next.size)) {
          next.tag = 's';
          done = true;
        }
        if (done) {
          flush();
          stack.push_back(next);
          i = end + 1;
          continue;
        }
        if ((tag == "/b" && close('b')) || (tag == "/color" && close('c')) ||
            (tag == "/size" && close('s'))) {
          i = end + 1;
          continue;
        }
      }
    }
    // Only one character is taken, so a tag right after a stray '<' is still found: "<<b>" keeps
    // the first '<' and then opens bold.
    pending += text[i++];
  }
  flush();
  return runs;
}

std::vector<TextRun> Text::Runs() const {
  if (text.empty()) return {};
  return {TextRun{text, color, fontSize, bold}};
}

// Parsed again on each call, so field changes show in the next one.
std::vector<TextRun> RichText::Runs() const {
  return ParseRichText(text, color, fontSize, bold);
}

std::string RichText::PlainText() const {
  std::string out;
  for (const TextRun& r : Runs()) out += r.text;
  return out;
}

}  // namespace plat
