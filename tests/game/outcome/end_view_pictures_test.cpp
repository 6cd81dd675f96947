// The game's end-of-level view and level selection drawn headless through
// EGL over the first level: the panel covers the level once it has faded
// in, and the selection shows one button per level. With
// BRINDLE_WRITE_VIEW_PICTURES=<dir> the pictures (end-won.png,
// end-lost.png, level-grid.png) are written there as well.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/level/pav_boot.h"
#include "framework/level/pav_level_manager.h"
#include "framework/views/pav_end_game_view.h"
#include "framework/views/pav_levels_view.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/primitives.h"
#include "platform/screen/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace {
using namespace plat;
using tulvane::hypercasual::PavLevelManager;

constexpr int kW = 270, kH = 480;  // half the phone's 540 x 960

// Averages red, green and blue over the picture and leaves alpha out. Two pixels are 8 entries, so
// the sum is divided by 8 / 4 * 3 = 6. The picture must not be empty, or this divides zero by
// zero.
double MeanBrightness(const PixelImage& img) {
  double sum = 0;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4)
    sum += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2];
  return sum / (img.rgba.size() / 4 * 3.0);
}

class ViewPictures : public ::testing::Test {
 protected:
  // The order matters: the GL renderer needs the context made before it, and the overlay needs the
  // renderer. Preferences are kept in memory and the generator is seeded before the scene loads,
  // so each run draws the same level. The last ten frames let the scene start up before the first
  // picture.
  void SetUp() override {
    std::string error;
    gl_ = EglHeadless::Create(kW, kH, &error);
    ASSERT_TRUE(gl_) << "EGL headless context: " << error;
    Prefs::UseMemory();
    Random::InitState(1);
    RegisterBuiltinMeshes();
    renderer_ = CreateGlRenderer(AssetDatabase::Root() + "/shaders");
    Screen::SetSize(kW, kH);
    tulvane::hypercasual::PavLoadStartScene(0);
    Ui().SetDrawing(true);
    ui_ = std::make_unique<UiOverlay>(*renderer_, *Ui().Drawer());
    Frames(10);
  }
  // The overlay was built on a reference to the renderer, so it goes first; the GL context
  // outlives both as a member.
  void TearDown() override {
    ui_.reset();
    renderer_.reset();
    EXPECT_EQ(world_.ErrorCount(), 0);
    Prefs::UseMemory();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame(1.0f / 60);
      world_.Tick(1.0 / 60);
    }
  }
  // Draws the world as it stands without advancing time. With the variable set, each name is one
  // file, so "level.png" is overwritten by the next test that takes it.
  PixelImage Picture(const char* name) {
    renderer_->Render(world_, kW, kH);
    PixelImage img = renderer_->ReadPixels();
    if (const char* dir = std::getenv("BRINDLE_WRITE_VIEW_PICTURES")) {
      EXPECT_TRUE(img.WritePng(std::string(dir) + "/" + name));
    }
    return img;
  }
  void Result(bool won) {
    // The level's own brightness is measured first, so the later check is relative and does not
    // depend on how bright the level is.
    double level = MeanBrightness(Picture("level.png"));
    PavLevelManager& levels = *PavLevelManager::Instance();
    if (won)
      levels.Win();
    else
      levels.Fail();
    Time::SetTimeScale(0);  // as after a result: the view fades on real time
    // 100 frames of 1/60 s are about 1.7 s, time for the panel to fade in.
    Frames(100);
    EXPECT_LT(MeanBrightness(Picture(won ? "end-won.png" : "end-lost.png")), level - 20)
        << "the dark panel covers the level";
    auto* view = levels.endGameView.Get();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->txtResultMessage->text, won ? "You Won" : "You Lost");
    Time::SetTimeScale(1);
  }

  // Members are destroyed from the last to the first, so even when SetUp stops early the overlay
  // goes before the renderer and the renderer before its context.
  World world_;
  std::unique_ptr<EglHeadless> gl_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiOverlay> ui_;
};

TEST_F(ViewPictures, EndViewAfterAWin) {
  Result(true);
}
TEST_F(ViewPictures, EndViewAfterALoss) {
  Result(false);
}

TEST_F(ViewPictures, LevelSelectionOverTheStartScreen) {
  // The unlocked level is stored before the selection is opened, so that its buttons are built
  // from it. Levels count from 0: with 1 stored, button 1 can be pressed and button 2 cannot.
  Prefs::SetInt("UnlockedMaxLevel", 1);
  PavLevelManager& levels = *PavLevelManager::Instance();
  double level = MeanBrightness(Picture("level.png"));
  levels.ShowLevelSelection();
  Frames(60);
  EXPECT_LT(MeanBrightness(Picture("level-grid.png")), level - 20);
  ASSERT_EQ(levels.levelsView->Levels.size(), levels.levelScenes.size());
  EXPECT_TRUE(levels.levelsView->Levels[1]->btn->interactable);
  EXPECT_FALSE(levels.levelsView->Levels[2]->btn->interactable);
}

}  // namespace
