/*
 * Checks how anchors, pivots, canvas scale and parent scale turn into screen rectangles. The
 * parameterized suite lays out the same elements at several screen sizes and compares pixel
 * rectangles with canvas units times the expected scale. The remaining tests cover the
 * width/height match setting and moving an element between scaled parents. Rectangles are read
 * straight after a change, without running a frame.
 */
#include <gtest/gtest.h>

#include "param_names.h"
#include "platform/screen/screen.h"
#include "platform/ui/ui_fixture.h"

namespace ui_test {
namespace {
using namespace plat;

struct ScreenCase {
  const char* name;
  int width, height;
  float scale;  // canvas scale with width and height matched evenly
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class Layout : public UiWorld, public ::testing::WithParamInterface<ScreenCase> {};

// A bottom bar stretched across the screen with a button centred in it, and a
// corner badge anchored top right: they keep their places on every screen.
TEST_P(Layout, AnchoredElementsHoldTheirPlacesAcrossScreens) {
  const ScreenCase c = GetParam();
  // Replaces the 540x960 set by the fixture; the canvas that already exists must pick up the new
  // size.
  Screen::SetSize(c.width, c.height);
  EXPECT_NEAR(canvas_->ScaleFactor(), c.scale, 1e-4f);

  // The anchors set below span the full width, so a size of 0 in x means no extra beyond them.
  // With the pivot at the bottom edge the bar rises 120 units from y 0.
  Object* bar = Element("Bar", {0, 0}, {0, 120});
  auto* br = bar->GetComponent<RectTransform>();
  br->anchorMin = {0, 0};
  br->anchorMax = {1, 0};
  br->pivot = {0.5f, 0};
  Object* play = Element("Play", {0, 0}, {200, 80}, bar);
  Object* badge = Element("Badge", {-10, -10}, {50, 50});
  auto* bd = badge->GetComponent<RectTransform>();
  // With anchor and pivot both in the top right corner, the offset of -10 is the gap from the
  // badge's corner to the screen's. At 1080x1920 and scale 2 that corner lies at (1060, 1900).
  bd->anchorMin = bd->anchorMax = bd->pivot = {1, 1};

  const float s = c.scale;
  ScreenRect r = br->GetScreenRect();
  EXPECT_NEAR(r.min.x, 0, 1e-3f);
  EXPECT_NEAR(r.min.y, 0, 1e-3f);
  EXPECT_NEAR(r.size.x, c.width, 1e-3f);
  EXPECT_NEAR(r.size.y, 120 * s, 1e-3f);

  ScreenRect p = play->GetComponent<RectTransform>()->GetScreenRect();
  EXPECT_NEAR(p.Center().x, c.width * 0.5f, 1e-3f);
  // Half the bar's height of 120 units: at scale 2 the centre is 120 pixels up.
  EXPECT_NEAR(p.Center().y, 60 * s, 1e-3f);
  EXPECT_NEAR(p.size.x, 200 * s, 1e-3f);

  ScreenRect b = bd->GetScreenRect();
  EXPECT_NEAR(b.Max().x, c.width - 10 * s, 1e-3f);
  EXPECT_NEAR(b.Max().y, c.height - 10 * s, 1e-3f);
  EXPECT_TRUE(bd->ContainsScreenPoint(b.Center()));
  EXPECT_FALSE(bd->ContainsScreenPoint(b.min - Vec2(1)));
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(ScreenCase{"SmallPortrait", 540, 960, 1},
                                           ScreenCase{"LargePortrait", 1080, 1920, 2},
                                           // log-space halfway between 1920/540 and 1080/960
                                           ScreenCase{"Landscape", 1920, 1080, 2.0f}),
                         test_names::ByName());

TEST_F(UiWorld, MatchingWidthOrHeightPicksTheAxisThatScales) {
  Screen::SetSize(1920, 1080);
  // 0 scales by width alone, 1920 / 540 or about 3.56; 1 scales by height alone, 1080 / 960 =
  // 1.125.
  canvas_->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas_->ScaleFactor(), 1920.0f / 540, 1e-4f);
  canvas_->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas_->ScaleFactor(), 1080.0f / 960, 1e-4f);
}

TEST_F(UiWorld, ReparentingKeepsTheElementsScaleOnScreen) {
  Object* a = Element("A", {0, 0}, {300, 300});
  a->Tf().SetLocalScale({2, 2, 1});
  Object* item = Element("Item", {0, 0}, {40, 40}, a);
  ScreenRect before = item->GetComponent<RectTransform>()->GetScreenRect();
  EXPECT_NEAR(before.size.x, 80, 1e-3f);

  Object* b = Element("B", {0, 0}, {100, 100});
  b->Tf().SetLocalScale({0.5f, 0.5f, 1});
  item->GetComponent<RectTransform>()->SetParent(b->GetComponent<RectTransform>());
  EXPECT_EQ(item->Tf().Parent(), &b->Tf());
  EXPECT_NEAR(item->GetComponent<RectTransform>()->GetScreenRect().size.x, 80, 1e-3f);
  // To stay 80 pixels wide under a parent scaled by 0.5, the 40-unit item needs a local scale of
  // 80 / (40 * 0.5) = 4.
  EXPECT_NEAR(item->Tf().LocalScale().x, 4, 1e-4f);

  // Passing false keeps the local scale of 4 instead of the size on screen, so under the parent
  // scaled by 2 the width becomes 40 * 4 * 2 = 320.
  item->GetComponent<RectTransform>()->SetParent(a->GetComponent<RectTransform>(), false);
  EXPECT_NEAR(item->GetComponent<RectTransform>()->GetScreenRect().size.x, 320, 1e-3f);
}

}  // namespace
}  // namespace ui_test
