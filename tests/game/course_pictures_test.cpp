// The test course drawn headless through EGL, the autopilot's recorded race
// replayed, every frame drawn as in a run: the frames below must look like
// the reference pictures in tests/data/course_pictures/ (taken from the
// renderer before its draws were batched), within a small tolerance for
// edges that rasterise a pixel apart, and no frame may take more than 30
// draw calls. BRINDLE_WRITE_COURSE_PICTURES=<dir>
// writes the pictures there instead of comparing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"

namespace {
using namespace plat;

constexpr int kW = 180, kH = 320;  // a third of the phone's 540 x 960, same shape
// The opening (blocks just placed), scraping, bridging, throws, the finish.
constexpr long kFrames[] = {20, 240, 600, 1000, 1400, 1800};

struct Difference {
  double meanAbs = 0;   // over all channels, 0-255
  double farShare = 0;  // share of pixels with a channel more than 48 apart
};

Difference Compare(const PixelImage& a, const PixelImage& b) {
  Difference d;
  std::size_t pixels = a.rgba.size() / 4, far = 0;
  double sum = 0;
  for (std::size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int diff = std::abs(int(a.rgba[p * 4 + c]) - int(b.rgba[p * 4 + c]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    far += worst > 48;
  }
  d.meanAbs = sum / (pixels * 3.0);
  d.farShare = static_cast<double>(far) / pixels;
  return d;
}

TEST(CoursePictures, AutopilotRaceLooksAsBefore) {
  std::string error;
  auto gl = EglHeadless::Create(kW, kH, &error);
  ASSERT_TRUE(gl) << "EGL headless context: " << error;
  const char* writeDir = std::getenv("BRINDLE_WRITE_COURSE_PICTURES");
  const std::string refDir = BRINDLE_TEST_DATA "/course_pictures";

  World world;
  Random::InitState(1);  // the application's default seed
  RegisterBuiltinMeshes();
  auto renderer = CreateGlRenderer(AssetDatabase::Root() + "/shaders");
  SceneManager::LoadSceneFile("scenes/test_course.json");
  Ui().SetDrawing(true);
  UiOverlay ui(*renderer, *Ui().Drawer());
  InputSession input;
  input.Play(std::string(BRINDLE_TEST_DATA "/course_autopilot.json"));

  long frame = 0;
  int worstDraws = 0;
  for (long shot : kFrames) {
    while (frame < shot) {
      world.Tick(input.BeginFrame(1.0 / 60));
      ++frame;
      renderer->Render(world, kW, kH);
      worstDraws = std::max(worstDraws, renderer->Stats().drawCalls);
    }
    PixelImage img = renderer->ReadPixels();
    std::string name = "frame_" + std::to_string(shot) + ".png";
    if (writeDir) {
      std::filesystem::create_directories(writeDir);
      ASSERT_TRUE(img.WritePng(std::string(writeDir) + "/" + name));
      continue;
    }
    PixelImage ref = PixelImage::ReadPng(refDir + "/" + name);
    ASSERT_FALSE(ref.Empty()) << "no reference picture " << refDir << "/" << name;
    ASSERT_EQ(ref.width, img.width);
    ASSERT_EQ(ref.height, img.height);
    Difference d = Compare(img, ref);
    // A racer is about 0.3% of the picture: one missing fails.
    EXPECT_LT(d.meanAbs, 0.5) << name;
    EXPECT_LT(d.farShare, 0.001) << name;
    if (d.meanAbs >= 0.5 || d.farShare >= 0.001)
      img.WritePng((std::filesystem::temp_directory_path() / ("brindle_" + name)).string());
  }
  EXPECT_EQ(world.ErrorCount(), 0);
  // Every frame of the race, UI included, in at most 30 draw calls.
  EXPECT_LE(worstDraws, 30);
  if (writeDir) GTEST_SKIP() << "pictures written to " << writeDir;
}

}  // namespace
