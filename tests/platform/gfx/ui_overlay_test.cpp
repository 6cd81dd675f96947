// Draws the start screen headless through EGL with the UI overlay and checks
// the read-back pixels inside the elements' own screen rectangles: the
// button's face colour, light text on it and on the panel, and the sky once
// the Start button has hidden the panel.

#include <gtest/gtest.h>

#include <cstdlib>

#include "param_names.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_draw.h"

namespace plat {
namespace {

std::string ShaderDir() {
  const char* env = std::getenv("BRINDLE_ASSETS");
  return std::string(env ? env : BRINDLE_DEFAULT_ASSET_DIR) + "/shaders";
}

// The renderer's clear colour: what shows where the scene has no camera.
const Vec4 kSky{0.55f, 0.75f, 0.95f, 1};
const Vec4 kButton{0.18f, 0.68f, 0.36f, 1};

bool Near(Vec4 a, Vec4 b, float tolerance = 0.03f) {
  return glm::all(glm::lessThanEqual(glm::abs(Vec3(a) - Vec3(b)), Vec3(tolerance)));
}

std::string Str(Vec4 c) {
  return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

// A screen size in points and how many framebuffer pixels one point has
// (2 for a high-density window).
struct Screenful {
  const char* name;
  int width, height, pixelsPerPoint;
  friend void PrintTo(const Screenful& c, std::ostream* os) { *os << c.name; }
};

class UiOverlayDraw : public ::testing::TestWithParam<Screenful> {
 protected:
  void SetUp() override {
    const Screenful s = GetParam();
    std::string error;
    gl_ = EglHeadless::Create(s.width * s.pixelsPerPoint, s.height * s.pixelsPerPoint, &error);
    // No skip: the machine is meant to have Mesa's surfaceless EGL.
    ASSERT_TRUE(gl_) << "EGL headless context: " << error;
    renderer_ = CreateGlRenderer(ShaderDir());
    Screen::SetSize(s.width, s.height);
    SceneManager::LoadBuildList();
    int index = SceneManager::BuildIndexByName("StartScreen");
    ASSERT_GE(index, 0);
    SceneManager::LoadScene(index);
    Ui().SetDrawing(true);
    overlay_ = std::make_unique<UiOverlay>(*renderer_, *Ui().Drawer());
    Frame();
    panel_ = &world_.Find("Canvas")->Tf().Find("StartPanel")->Obj();
    button_ = panel_->Tf().Find("StartButton")->Obj().GetComponent<RectTransform>();
    label_ = button_->Tf().Find("Label")->Obj().GetComponent<RectTransform>();
    level_ = panel_->Tf().Find("LevelLabel")->Obj().GetComponent<RectTransform>();
  }
  void TearDown() override { overlay_.reset(); }

  void Frame() {
    Input::BeginFrame(1.0f / 60);
    world_.Tick(1.0 / 60);
  }
  PixelImage Draw() {
    const Screenful s = GetParam();
    int w = s.width * s.pixelsPerPoint, h = s.height * s.pixelsPerPoint;
    gl_->Resize(w, h);
    renderer_->Render(world_, w, h);
    return renderer_->ReadPixels();
  }
  // The pixel under a screen point (bottom-left origin, in points).
  Vec4 At(const PixelImage& img, Vec2 point) const {
    const int k = GetParam().pixelsPerPoint;
    int x = static_cast<int>(point.x * k), y = static_cast<int>(point.y * k);
    return img.At(x, img.height - 1 - y);
  }
  // Samples a rectangle on a grid of points inset from its edges by `inset`
  // (a fraction of its size); counts those within `tolerance` of `colour`.
  template <typename Pred>
  static int Count(const ScreenRect& r, float inset, int steps, Pred pred) {
    int n = 0;
    for (int i = 0; i <= steps; ++i)
      for (int j = 0; j <= steps; ++j) {
        Vec2 f = Vec2(inset) + Vec2(i, j) / static_cast<float>(steps) * (1 - 2 * inset);
        if (pred(r.min + f * r.size)) ++n;
      }
    return n;
  }

  World world_;
  std::unique_ptr<EglHeadless> gl_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiOverlay> overlay_;
  Object* panel_ = nullptr;
  RectTransform *button_ = nullptr, *label_ = nullptr, *level_ = nullptr;
};

TEST_P(UiOverlayDraw, ButtonFaceAndTextShowThenTheSkyOnceHidden) {
  PixelImage img = Draw();
  ASSERT_EQ(img.width, GetParam().width * GetParam().pixelsPerPoint);
  const ScreenRect button = button_->GetScreenRect();
  ASSERT_GT(button.size.x, 20);

  // The face: a band along the bottom edge and the corners hold no text.
  for (Vec2 f : {Vec2(0.05f, 0.1f), Vec2(0.95f, 0.1f), Vec2(0.05f, 0.9f), Vec2(0.95f, 0.9f),
                 Vec2(0.5f, 0.06f)}) {
    Vec4 c = At(img, button.min + f * button.size);
    EXPECT_TRUE(Near(c, kButton)) << "button at " << f.x << "," << f.y << ": " << Str(c);
  }
  // Just outside the face: the panel, dark and translucent over the sky.
  const Vec4 panel = Vec4(0.08f, 0.1f, 0.16f, 1) * 0.85f + kSky * 0.15f;
  Vec4 below = At(img, button.min + Vec2(button.size.x * 0.5f, -6));
  EXPECT_TRUE(Near(below, panel)) << Str(below);

  // Text: white glyphs on the face and on the panel, covering part of the
  // label's rectangle, not all of it (a missing atlas draws no glyphs or
  // solid blocks).
  auto white = [&](Vec2 p) { return Near(At(img, p), Vec4(1), 0.1f); };
  for (RectTransform* text : {label_, level_}) {
    const ScreenRect r = text->GetScreenRect();
    int lit = Count(r, 0.02f, 60, white);
    EXPECT_GT(lit, 61 * 61 / 100) << text->Obj().Name();
    EXPECT_LT(lit, 61 * 61 / 2) << text->Obj().Name();
  }
  // The glyphs sit in the label's middle (centred), not along an edge: the
  // label's top and bottom fifths on the button are face colour.
  const ScreenRect label = label_->GetScreenRect();
  auto face = [&](Vec2 p) { return Near(At(img, p), kButton); };
  ScreenRect top{label.min + Vec2(0, label.size.y * 0.82f), {label.size.x, label.size.y * 0.16f}};
  ScreenRect bottom{label.min + Vec2(0, label.size.y * 0.02f),
                    {label.size.x, label.size.y * 0.16f}};
  EXPECT_EQ(Count(top, 0.02f, 20, face), 21 * 21);
  EXPECT_EQ(Count(bottom, 0.02f, 20, face), 21 * 21);

  // Pressing Start hides the panel: the sky shows where it was.
  Vec2 at = button.Center();
  Input::Raw().PointerDown(at);
  Frame();
  Input::Raw().PointerUp(at);
  Frame();
  ASSERT_FALSE(panel_->ActiveSelf());
  PixelImage after = Draw();
  auto sky = [&](Vec2 p) { return Near(At(after, p), kSky); };
  EXPECT_EQ(Count(button, 0.02f, 20, sky), 21 * 21);
  EXPECT_EQ(Count(level_->GetScreenRect(), 0.02f, 20, sky), 21 * 21);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiOverlayDraw,
                         ::testing::Values(Screenful{"Portrait", 540, 960, 1},
                                           Screenful{"Landscape", 960, 540, 1},
                                           Screenful{"HighDensityPortrait", 540, 960, 2}),
                         test_names::ByName());

}  // namespace
}  // namespace plat
