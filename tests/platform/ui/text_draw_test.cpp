/*
 * Covers rich text from markup to vertices. The parser tests compare the styled runs made from
 * tagged strings, including tags that must stay as literal text. The drawing tests run frames with
 * drawing on and count vertices, which shows what was drawn without comparing pixels. The last one
 * places a label in the world and checks its projection through the main camera.
 */
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include "platform/render/camera.h"
#include "platform/ui/ui_fixture.h"

namespace ui_test {
namespace {
using namespace plat;

TEST(RichTextParse, TagsBecomeStyledRuns) {
  const Vec4 white{1, 1, 1, 1};
  auto runs =
      ParseRichText("x<b>2</b> <color=#FF0000>red <size=10>small</size></color>", white, 20, false);
  // A run ends wherever the style changes, so the lone space between the tags is a run of its own.
  // The nested size tag replaces 20 with 10 but keeps the red around it.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (TextRun{"x", white, 20, false}));
  EXPECT_EQ(runs[1], (TextRun{"2", white, 20, true}));
  EXPECT_EQ(runs[2], (TextRun{" ", white, 20, false}));
  EXPECT_EQ(runs[3], (TextRun{"red ", Vec4(1, 0, 0, 1), 20, false}));
  EXPECT_EQ(runs[4], (TextRun{"small", Vec4(1, 0, 0, 1), 10, false}));
}

TEST(RichTextParse, UnknownMalformedAndStrayTagsStayAsText) {
  struct Case {
    const char* in;
    const char* plain;
  };
  // An opening tag that is never closed still applies and vanishes from the text. In the last case
  // the innermost open tag is size, so the closing b does not match and stays as text.
  for (const Case& c :
       {Case{"a<i>b</i>", "a<i>b</i>"}, Case{"<color=#12>x", "<color=#12>x"},
        Case{"</b>x", "</b>x"}, Case{"<size=abc>x", "<size=abc>x"}, Case{"1 < 2", "1 < 2"},
        Case{"<b>open", "open"}, Case{"<b><size=5>x</b></size>", "x</b>"}}) {
    std::string plain;
    for (auto& r : ParseRichText(c.in, Vec4(1), 10, false)) plain += r.text;
    EXPECT_EQ(plain, c.plain) << c.in;
  }
  auto alpha = ParseRichText("<color=#00FF0080>g</color>", Vec4(1), 10, false);
  ASSERT_EQ(alpha.size(), 1u);
  // The last two of eight hex digits are alpha: 80 is 128, giving 128 / 255 or about 0.502.
  EXPECT_NEAR(alpha[0].color.w, 128.0f / 255, 1e-5f);
}

class Drawing : public UiWorld {};

TEST_F(Drawing, DrawDataHoldsOneQuadPerVisibleGlyphAndRectangles) {
  Ui().SetDrawing(true);
  Object* label = Element("Level", {0, 300}, {300, 80});
  auto* text = label->AddComponent<Text>();
  text->text = "Level 1";
  Frame();
  ImDrawData* d = Ui().DrawData();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->TotalVtxCount, 6 * 4) << "six glyphs; the space draws nothing";
  // A quad is two triangles, hence 6 indices for its 4 vertices.
  EXPECT_EQ(d->TotalIdxCount, 6 * 6);

  Object* panel = Element("Panel", {0, 0}, {100, 100});
  panel->AddComponent<Image>();
  // Added next to the Text on the same object; both draw, giving 8 glyph quads and one image quad,
  // 36 vertices.
  auto* rich = label->AddComponent<RichText>();
  rich->text = "x<b>2</b>";
  Frame();
  d = Ui().DrawData();
  EXPECT_EQ(d->TotalVtxCount, (6 + 2) * 4 + 4) << "glyphs of both labels and the image's rectangle";

  // A fully transparent group draws nothing; hiding the object removes it.
  auto* g = label->AddComponent<CanvasGroup>();
  g->alpha = 0;
  panel->SetActive(false);
  Frame();
  EXPECT_EQ(Ui().DrawData()->TotalVtxCount, 0);
}

TEST_F(Drawing, WorldSpaceLabelFollowsItsObjectThroughTheMainCamera) {
  Object* cam = world_.CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  Object* sign = world_.CreateObject("Sign");
  // Straight ahead of the camera, which is left at its default position, so the label lands in the
  // middle of the 540x960 screen.
  sign->Tf().SetPosition({0, 0, 10});
  Object* labelObj = world_.CreateObject("Label", &sign->Tf());
  auto* label = labelObj->AddComponent<WorldSpaceLabel>();
  labelObj->AddComponent<RichText>()->text = "x2";
  Frame();
  ScreenRect r = label->GetScreenRect();
  EXPECT_NEAR(r.Center().x, 270, 1e-2f);
  EXPECT_NEAR(r.Center().y, 480, 1e-2f);

  sign->Tf().SetPosition({2, 0, 10});
  // No frame runs after the move, so the rectangle has to be worked out from the current position.
  EXPECT_GT(label->GetScreenRect().Center().x, 270);
  sign->Tf().SetPosition({0, 0, -10});
  EXPECT_FALSE(label->Visible()) << "behind the camera";
  Ui().SetDrawing(true);
  Frame();
  EXPECT_EQ(Ui().DrawData()->TotalVtxCount, 0);
}

}  // namespace
}  // namespace ui_test
