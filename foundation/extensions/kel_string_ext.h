#pragma once
// Plain string tests and searches, character tests, and in
// tulvane::extensions::richtext the markup of the rich-text labels.
//
// "Whitespace" in the names below is the space character alone (a tab or a
// line break does not count), except in IsNullOrWhiteSpace, which takes
// white space in the general sense. A missing string is a null pointer.

#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/core/math.h"

namespace tulvane {

// A bad argument, with the name of the argument it concerns.
class KelArgumentError : public plat::Error {
 public:
  KelArgumentError(std::string paramName, const std::string& message)
      : plat::Error(message + " (Parameter '" + paramName + "')"),
        paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class KelCharExt {
 public:
  static bool IsWhitespace(char c) { return c == ' '; }
  static bool IsNotWhitespace(char c) { return !IsWhitespace(c); }
};

class KelStringExt {
 public:
  // The line break of this platform.
  static constexpr std::string_view kNewLine = "\n";

  static std::string AppendNewLineEnd(std::string_view src) {
    return std::string(src) + std::string(kNewLine);
  }
  static std::string AppendNewLineStart(std::string_view src) {
    return std::string(kNewLine) + std::string(src);
  }
  static int IndexOfFirstDigit(std::string_view src);
  static int IndexOfFirstLetter(std::string_view src);
  // The n-th occurrence (1 is the first) of `value` at or after startIndex;
  // -1 when there is none or startIndex is at the end. KelArgumentError for
  // a missing src, a startIndex outside [0, length] or an n below 0 or
  // reaching past the end.
  static int IndexOfNth(const std::string* src, char value, int startIndex, int n);
  static int IndexOfNth(const std::string* src, char value, int n) {
    return IndexOfNth(src, value, 0, n);
  }
  static int IndexOfNth(const std::string& src, char value, int n) {
    return IndexOfNth(&src, value, 0, n);
  }
  static int IndexOfNth(const std::string& src, char value, int startIndex, int n) {
    return IndexOfNth(&src, value, startIndex, n);
  }

  static bool IsEmpty(std::string_view s) { return s.empty(); }
  static bool IsNotEmpty(std::string_view s) { return !s.empty(); }
  static bool IsWhitespace(std::string_view s) { return s == " "; }
  static bool IsNotWhitespace(std::string_view s) { return !IsWhitespace(s); }
  static bool IsEmptyOrWhitespace(std::string_view s) { return IsEmpty(s) || IsWhitespace(s); }
  static bool IsNotEmptyOrWhitespace(std::string_view s) { return !IsEmptyOrWhitespace(s); }
  static bool IsBlank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
  }
  static bool IsNotBlank(std::string_view s) { return !IsBlank(s); }
  static bool IsNullOrBlank(const std::string* s) { return !s || IsBlank(*s); }
  static bool IsNotNullOrBlank(const std::string* s) { return !IsNullOrBlank(s); }
  static bool IsNullOrEmpty(const std::string* s) { return !s || s->empty(); }
  static bool IsNotNullOrEmpty(const std::string* s) { return !IsNullOrEmpty(s); }
  static bool IsNullOrWhiteSpace(const std::string* s);
  static bool IsNotNullOrWhiteSpace(const std::string* s) { return !IsNullOrWhiteSpace(s); }
};

namespace extensions::richtext {

class KelStringExt {
 public:
  static std::string ToBold(std::string_view s) { return Wrap("b", s); }
  static std::string ToItalic(std::string_view s) { return Wrap("i", s); }
  static std::string ToUnderline(std::string_view s) { return Wrap("u", s); }
  static std::string ToSubscript(std::string_view s) { return Wrap("sub", s); }
  static std::string ToSuperscript(std::string_view s) { return Wrap("sup", s); }
  // "<color=#RRGGBB>" in upper-case hexadecimal; alpha is not written.
  static std::string ToColor(std::string_view s, plat::Vec4 color);
  static std::string ToColor(std::string_view s, std::string_view text) {
    return Tag("color", text, s);
  }
  static std::string ToPosition(std::string_view s, float number) {
    return Tag("pos", Number(number), s);
  }
  static std::string ToPosition(std::string_view s, std::string_view text) {
    return Tag("pos", text, s);
  }
  static std::string ToSize(std::string_view s, float v) { return Tag("size", Number(v), s); }
  static std::string ToSize(std::string_view s, int v) { return Tag("size", std::to_string(v), s); }
  static std::string ToSize(std::string_view s, std::string_view text) {
    return Tag("size", text, s);
  }
  static std::string ToSizeIncrement(std::string_view s, float v) {
    return Tag("size", "+" + Number(v), s);
  }
  static std::string ToSizeIncrement(std::string_view s, int v) {
    return Tag("size", "+" + std::to_string(v), s);
  }
  static std::string ToSizeIncrement(std::string_view s, std::string_view t) {
    return Tag("size", "+" + std::string(t), s);
  }
  static std::string ToSizeDecrement(std::string_view s, float v) {
    return Tag("size", "-" + Number(v), s);
  }
  static std::string ToSizeDecrement(std::string_view s, int v) {
    return Tag("size", "-" + std::to_string(v), s);
  }
  static std::string ToSizeDecrement(std::string_view s, std::string_view t) {
    return Tag("size", "-" + std::string(t), s);
  }
  static std::string ToSizePercent(std::string_view s, float v) {
    return Tag("size", Number(v) + "%", s);
  }
  static std::string ToSizePercent(std::string_view s, int v) {
    return Tag("size", std::to_string(v) + "%", s);
  }
  static std::string ToSizePercent(std::string_view s, std::string_view t) {
    return Tag("size", std::string(t) + "%", s);
  }
  static std::string ToLineFeed(std::string_view s) { return std::string(s) + "\n"; }
  static std::string ToTab(std::string_view s) { return std::string(s) + "\t"; }

 private:
  static std::string Wrap(std::string_view tag, std::string_view s) {
    return "<" + std::string(tag) + ">" + std::string(s) + "</" + std::string(tag) + ">";
  }
  static std::string Tag(std::string_view tag, std::string_view value, std::string_view s) {
    return "<" + std::string(tag) + "=" + std::string(value) + ">" + std::string(s) + "</" +
           std::string(tag) + ">";
  }
  // The shortest text that reads back as the same float ("1.5", "12").
  static std::string Number(float v);
};

}  // namespace extensions::richtext
}  // namespace tulvane
