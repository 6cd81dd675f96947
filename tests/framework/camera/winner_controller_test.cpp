/*
 * Pointer taps here pass through the screen and camera onto box colliders, and the outcome is read
 * back from the level-end panel and the analytics file. Setup boots into Level0 and only then adds
 * the camera and blocks, so a test starts with a level that has no result yet. The inherited
 * teardown also fails a test if a callback raised an unexpected error.
 */
#include <gtest/gtest.h>

#include "framework/camera/pav_winner_controller.h"
#include "framework/level/level_fixture.h"
#include "platform/screen/screen.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace level_test {
namespace {
using tulvane::hypercasual::cam::PavWinnerController;

// A level with a camera looking at two tappable blocks: the player's (wins)
// and an opponent's (loses), beside the boot scene's configured manager.
class WinnerControl : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Screen::SetSize(540, 960);
    Build({"Menu", "Level0", "Level1"});
    Boot();
    ASSERT_EQ(ActiveName(), "Level0");
    Object* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->Tf().SetPosition({0, 0, -10});
    camera_ = cam->AddComponent<Camera>();
    player_ = Block("Player Block", {-2, 0, 0}, true);
    opponent_ = Block("Opponent Block", {2, 0, 0}, false);
    Frame();
  }
  Object* Block(const char* name, Vec3 at, bool isPlayer) {
    Object* o = w.CreateObject(name);
    o->Tf().SetPosition(at);
    o->AddComponent<BoxCollider>();
    o->AddComponent<PavWinnerController>()->isPlayer = isPlayer;
    return o;
  }
  Vec2 OnScreen(Object* o) const { return Vec2(camera_->WorldToScreenPoint(o->Tf().Position())); }
  // Press and release get a frame each, so the release arrives as a later event than the press.
  // Passing two different points makes a press that ends somewhere else.
  void Tap(Vec2 down, Vec2 up) {
    Input::Raw().PointerDown(down);
    Frame();
    Input::Raw().PointerUp(up);
    Frame();
  }
  bool PanelShown() const { return Levels().levelEndCanvas->ActiveSelf(); }
  bool NextShown() const { return Levels().nextButton->Obj().ActiveSelf(); }
  bool RetryShown() const { return Levels().restartButton->Obj().ActiveSelf(); }

  Camera* camera_ = nullptr;
  Object* player_ = nullptr;
  Object* opponent_ = nullptr;
};

TEST_F(WinnerControl, TappingThePlayersObjectWinsTheLevelOnItsPanel) {
  Tap(OnScreen(player_), OnScreen(player_));
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(RetryShown());
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Progression(Events()[0]), "2 Level-0") << "a complete event, the SDK's code 2";
  EXPECT_EQ(PavLevelManager::Instance(), &Levels()) << "the boot scene's manager, not a new one";
}

TEST_F(WinnerControl, TappingTheOpponentsObjectLosesIt) {
  Tap(OnScreen(opponent_), OnScreen(opponent_));
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(RetryShown());
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Progression(Events()[0]), "3 Level-0");
}

// Covers a press in the corner released on the player, the reverse, and a slide from one block to
// the other. One check at the end is enough, since a click counted in between would leave the
// panel shown and an event written.
TEST_F(WinnerControl, APressOffTheObjectOrAReleaseOffItIsNoClick) {
  Tap({5, 5}, OnScreen(player_));
  Tap(OnScreen(player_), {5, 5});
  Tap(OnScreen(player_), OnScreen(opponent_));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace level_test
