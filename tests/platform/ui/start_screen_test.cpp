/*
 * Loads the real start screen through the build list and plays it at three screen sizes. One test
 * checks the label and the drawn vertex count, then presses and releases the button at its
 * computed position and watches the panel disappear. The other runs the content checker over the
 * scene file itself. The screen size is set before the scene loads, and a frame runs before draw
 * data is read.
 */
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include "param_names.h"
#include "platform/input/input.h"
#include "platform/scene/loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"
#include "platform/ui/ui.h"

namespace {
using namespace plat;

// The demo start screen from the build list: a level label and a Start
// button; pressing it hides the start panel, on any screen size.
struct ScreenSize {
  const char* name;
  Vec2 size;
  friend void PrintTo(const ScreenSize& c, std::ostream* os) { *os << c.name; }
};

class StartScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(StartScreen, PressingStartHidesThePanel) {
  World w;
  const Vec2 screen = GetParam().size;
  Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  SceneManager::LoadBuildList();
  int index = SceneManager::BuildIndexByName("StartScreen");
  ASSERT_GE(index, 0);
  SceneManager::LoadScene(index);
  // Turned on before the first tick, so that tick yields the draw data examined below.
  Ui().SetDrawing(true);
  auto tick = [] {
    Input::BeginFrame(1.0f / 60);
    World::Get().Tick(1.0 / 60);
  };
  tick();
  Object* panel = &w.Find("Canvas")->Tf().Find("StartPanel")->Obj();
  auto* level = panel->Tf().Find("LevelLabel")->Obj().GetComponent<Text>();
  EXPECT_EQ(level->GetText(), "Level 1");
  ImDrawData* d = Ui().DrawData();
  ASSERT_NE(d, nullptr);
  // Each face and each visible glyph is a quad of 4 vertices, and the space draws none: 8 + 44 =
  // 52.
  EXPECT_EQ(d->TotalVtxCount, 2 * 4 + (6 + 5) * 4)
      << "panel and button faces, 'Level 1' and 'Start'";

  auto* button = panel->Tf().Find("StartButton")->Obj().GetComponent<RectTransform>();
  // Taking the point from the laid-out rectangle lets the same press work at every size.
  Vec2 at = button->GetScreenRect().Center();
  EXPECT_LT(at.y, screen.y * 0.5f) << "the button sits in the lower half";
  Input::Raw().PointerDown(at);
  tick();
  // The press alone must leave the panel showing; the action runs on release.
  EXPECT_TRUE(panel->ActiveSelf());
  Input::Raw().PointerUp(at);
  tick();
  EXPECT_FALSE(panel->ActiveSelf());
  // One more frame produces fresh draw data. The label and button are children of the panel, so
  // hiding it leaves no vertices.
  tick();
  EXPECT_EQ(Ui().DrawData()->TotalVtxCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, StartScreen,
                         ::testing::Values(ScreenSize{"SmallPortrait", {540, 960}},
                                           ScreenSize{"LargePortrait", {1080, 1920}},
                                           ScreenSize{"Landscape", {1920, 1080}}),
                         test_names::ByName());

TEST(StartScreenFile, PassesTheContentCheck) {
  auto errors = CheckFile(AssetDatabase::Root() + "/scenes/start_screen.json");
  // The first error is printed on failure; the inner check avoids indexing an empty list.
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
}

}  // namespace
