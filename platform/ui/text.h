#pragma once
// Text labels. A plain label draws its text in one style; a rich-text label
// reads <b>, <color=#RRGGBB[AA]> and <size=N> tags (nested, each closed by
// </b>, </color>, </size>) into styled runs. Font sizes are in canvas units.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/ui/graphic.h"

namespace plat {

enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};
// Scene files name anchors: "UpperLeft" ... "LowerRight".
const char* TextAnchorName(TextAnchor a);
bool ParseTextAnchor(std::string_view name, TextAnchor& out);

template <>
struct FieldTraits<TextAnchor> {
  static void Read(TextAnchor& v, const Json& j, FieldReader&);
  static Json Write(const TextAnchor& v, FieldWriter&);
};

struct TextRun {
  std::string text;
  Vec4 color{1};
  float fontSize = 0;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Tags that are not one of the three, or are malformed, stay as text; a
// closing tag with nothing open to close stays as text too.
std::vector<TextRun> ParseRichText(std::string_view text, Vec4 color, float fontSize, bool bold);

class Text : public Graphic {
  PLAT_COMPONENT(Text, Graphic)
 public:
  std::string text;
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::kMiddleCenter;
  bool bold = false;

  static void Declare(TypeBuilderFor<Text> auto& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Range(0, 1000)
        .Field("alignment", &Text::alignment)
        .Range(0, 8)
        .Field("bold", &Text::bold);
  }

  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  // The styled pieces to draw, in order.
  virtual std::vector<TextRun> Runs() const;
};

class RichText : public Text {
  PLAT_COMPONENT(RichText, Text)
 public:
  std::vector<TextRun> Runs() const override;
  // The text without its tags.
  std::string PlainText() const;
};

}  // namespace plat
