/*
 * Character movement, steering and animation are stepped here at sixty frames a second, then
 * judged by position, yaw and animator parameters. The first fixture puts the modules on one root
 * object with the animator on a child, and the world's ticks carry input through movement to the
 * animator. The parameterised cases switch the movement module off and call it by hand, once a
 * frame. The steering fixture tests its controller alone, mostly by starting an input frame and
 * calling Steer directly, with no world tick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/character/pav_character_animation_controller.h"
#include "framework/character/pav_character_controller.h"
#include "framework/character/pav_character_input_controller.h"
#include "framework/character/pav_character_movement_controller.h"
#include "framework/character/pav_steer_controller.h"
#include "param_names.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace {
using namespace plat;
using namespace tulvane::hypercasual::character;

// Input starts its frame before the world ticks, so callbacks in the tick see this frame's input.
// Both get the same time step.
void Frame(World& w, double dt = 1.0 / 60) {
  Input::BeginFrame(static_cast<float>(dt));
  w.Tick(dt);
}
// Rounds to whole frames, so 0.5 seconds is 30 frames and 1 second is 60. Plain truncation could
// lose a frame when the product lands just under a whole number.
void Simulate(World& w, double seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) Frame(w);
}

// A character assembled from the modules, its animator on a child "Model".
class Character : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = w_.CreateObject("Character");
    Object* model = w_.CreateObject("Model", &root_->Tf());
    anim_ = model->AddComponent<Animator>();
    anim_->SetController(
        AssetDatabase::Load<AnimatorController>("animation/character_modules_controller.json"));
    animation_ = root_->AddComponent<PavCharacterAnimationController>();
    // Must be set before the first frame, which is when the parameter hashes are filled in. Until
    // then they read 0.
    animation_->parameterSettings = std::make_shared<PavCharacterAnimationParameterSettings>();
    input_ = root_->AddComponent<PavCharacterInputController>();
    movement_ = root_->AddComponent<PavContinuousCharacterMovementController>();
    settings_ = std::make_shared<PavCharacterMovementSettings>();
    movement_->settings = settings_;
    controller_ = root_->AddComponent<PavCharacterController>();
  }
  World w_;
  Object* root_ = nullptr;
  Animator* anim_ = nullptr;
  PavCharacterAnimationController* animation_ = nullptr;
  PavCharacterInputController* input_ = nullptr;
  PavContinuousCharacterMovementController* movement_ = nullptr;
  PavCharacterController* controller_ = nullptr;
  std::shared_ptr<PavCharacterMovementSettings> settings_;
};

TEST_F(Character, TheRootFindsItsModulesAndInitialisesTheHashes) {
  EXPECT_EQ(controller_->AnimationController(), animation_);
  EXPECT_EQ(controller_->InputController(), input_);
  EXPECT_EQ(controller_->MovementController(), movement_);
  EXPECT_EQ(animation_->parameterSettings->MoveSpeedParameterHashId(), 0) << "0 until initialised";
  Frame(w_);
  EXPECT_EQ(animation_->parameterSettings->MoveSpeedParameterHashId(),
            Animator::StringToHash("MoveSpeed"));
  EXPECT_EQ(animation_->parameterSettings->DeathForwardParameterHashId(),
            Animator::StringToHash("DeathForward"));
  EXPECT_EQ(animation_->Animator(), anim_) << "found among the children";
}

TEST_F(Character, WithDefaultsAndNoInputRunsSevenUnitsASecondAtMoveSpeedTwoAndAHalf) {
  Simulate(w_, 1);
  // Each frame adds 7/60, about 0.117, so the sum of sixty float steps needs some tolerance.
  EXPECT_NEAR(root_->Tf().Position().z, 7, 1e-3);
  EXPECT_NEAR(root_->Tf().Position().x, 0, 1e-5);
  EXPECT_FLOAT_EQ(anim_->GetFloat("MoveSpeed"), 2.5f);
  EXPECT_EQ(w_.ErrorCount(), 0);
}

// The position is compared only when the yaw is 0, so turning cases leave it empty.
struct MoveCase {
  const char* name;
  PavSteerMode mode;
  float h, v;
  Vec3 position;  // after 1 s
  float yaw;      // degrees after 1 s
  bool animates;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class Moving : public Character, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moving, BySteerMode) {
  const MoveCase& c = GetParam();
  settings_->steerMode = c.mode;
  settings_->rotationSpeed = 0;  // straight lines, so the positions are exact
  if (c.yaw != 0) settings_->rotationSpeed = 90;
  // With the module off, the Move calls in the loop are the only driver. Left on, it would also
  // run by itself, as in the default test above, and the distances would no longer match one call
  // a frame.
  movement_->SetEnabled(false);
  Frame(w_);
  for (int i = 0; i < 60; ++i) {
    // The horizontal value goes both to the input module and into Move, so the two sources agree.
    input_->SetHorizontalAxisValue(c.h);
    movement_->Move(c.h, c.mode == PavSteerMode::AllDirections ? c.v : 0);
    Frame(w_);
  }
  if (c.yaw == 0) {
    EXPECT_NEAR(glm::distance(root_->Tf().Position(), c.position), 0, 1e-3);
  }
  EXPECT_NEAR(root_->Tf().EulerAnglesWorld().y, c.yaw, 1e-2);
  EXPECT_FLOAT_EQ(anim_->GetFloat("MoveSpeed"), c.animates ? 2.5f : 0.0f);
}

// Full speed is 7, so a vertical value of -0.5 over one second ends at z = -3.5, while a stick at
// rest still runs forward to 7. When turning at 90 degrees a second, an axis of 1 gives a yaw of
// 90, and -0.5 gives -45, which reads back as 315.
INSTANTIATE_TEST_SUITE_P(
    Cases, Moving,
    ::testing::Values(
        MoveCase{
            "BackwardsAtHalfSpeed", PavSteerMode::AllDirections, 0, -0.5f, {0, 0, -3.5f}, 0, true},
        MoveCase{
            "ForwardWithTheStickAtRest", PavSteerMode::AllDirections, 0, 0, {0, 0, 7}, 0, true},
        MoveCase{"TurnsRightByRotationSpeed", PavSteerMode::Horizontal, 1, 0, {}, 90, true},
        MoveCase{"TurnsLeftByRotationSpeed", PavSteerMode::Horizontal, -0.5f, 0, {}, 315, true}),
    test_names::ByName{});

TEST_F(Character, VerticalModeDoesNothingAtAllNotEvenTheAnimation) {
  settings_->steerMode = PavSteerMode::Vertical;
  Simulate(w_, 1);
  EXPECT_EQ(root_->Tf().Position(), Vec3(0));
  EXPECT_EQ(anim_->GetFloat("MoveSpeed"), 0);
}

TEST_F(Character, AfterADeathAnimationMoveTouchesNeitherTheObjectNorTheAnimator) {
  // This frame fills in the parameter hashes that the death animation needs. It also moves the
  // character, so the reference position is taken after it.
  Frame(w_);
  animation_->PlayDeathForwardAnimation();
  EXPECT_TRUE(animation_->IsDeath());
  EXPECT_EQ(anim_->GetFloat("MoveSpeed"), 0);
  EXPECT_TRUE(anim_->IsTriggerSet("DeathForward"));
  Vec3 at = root_->Tf().Position();
  // 0.25 is a marker: running writes 2.5 and stopping writes 0, so finding it unchanged after
  // thirty frames shows that nothing wrote the parameter.
  anim_->SetFloat("MoveSpeed", 0.25f);
  Simulate(w_, 0.5);
  EXPECT_EQ(root_->Tf().Position(), at);
  EXPECT_EQ(anim_->GetFloat("MoveSpeed"), 0.25f);
  EXPECT_EQ(anim_->CurrentStateName(), "DeathForward");
}

TEST_F(Character, PlayAnimationsStopMovementAndFireTheirTrigger) {
  Frame(w_);
  for (auto [play, trigger] :
       std::initializer_list<std::pair<void (PavCharacterAnimationController::*)(), const char*>>{
           {&PavCharacterAnimationController::PlayIdleAnimation, "Idle"},
           {&PavCharacterAnimationController::PlayFightIdleAnimation, "FightIdle"},
           {&PavCharacterAnimationController::PlayJumpAnimation, "Jump"},
           {&PavCharacterAnimationController::PlayJoyfulJumpAnimation, "JoyfulJump"}}) {
    // Moving first gives the play call a speed to clear. Without it, the zero checked below could
    // be left over from the previous round.
    animation_->Move(2);
    (animation_->*play)();
    EXPECT_EQ(anim_->GetFloat("MoveSpeed"), 0) << trigger;
    EXPECT_TRUE(anim_->IsTriggerSet(trigger)) << trigger;
    // No frame runs inside the loop to consume the trigger, so it is cleared by hand before the
    // next round.
    anim_->ResetTrigger(trigger);
  }
  EXPECT_FALSE(animation_->IsDeath());
}

// Each frame adds exactly one error: the first for the missing settings, the second for the
// missing animator once settings exist. The errors are counted by the world and do not reach the
// test as exceptions, and the object never moves.
TEST(CharacterModules, MissingSettingsOrAnimatorAreErrorsOfTheCallback) {
  World w;
  Object* o = w.CreateObject("Bare");
  auto* movement = o->AddComponent<PavContinuousCharacterMovementController>();
  o->AddComponent<PavCharacterInputController>();
  Frame(w);
  EXPECT_EQ(w.ErrorCount(), 1) << "no settings";
  movement->settings = std::make_shared<PavCharacterMovementSettings>();
  auto* animation = o->AddComponent<PavCharacterAnimationController>();
  animation->parameterSettings = std::make_shared<PavCharacterAnimationParameterSettings>();
  Frame(w);
  EXPECT_EQ(w.ErrorCount(), 2) << "an animation module without an animator";
  EXPECT_EQ(o->Tf().Position(), Vec3(0));
}

class Steering : public ::testing::Test {
 protected:
  void SetUp() override {
    steer_ = w_.CreateObject("Steered")->AddComponent<PavSteerController>();
    // At sixty frames a second these give 6/60 = 0.1 units and 90/60 = 1.5 degrees a step at full
    // axis. The expectations below are built on those steps.
    steer_->currentSpeed = 6;
    steer_->rotateSpeed = 90;
    Frame(w_);
  }
  Vec3 Pos() const { return steer_->Tf().Position(); }
  World w_;
  PavSteerController* steer_ = nullptr;
};

TEST_F(Steering, HorizontalUsesTheDragAxisAndIgnoresThePassedValue) {
  steer_->steerMode = PavSteerMode::Horizontal;
  Input::Raw().PointerDown({500, 500}, PointerSource::kTouch);
  // The press needs a frame of its own, so that the next move counts as a drag of a touch already
  // held.
  Frame(w_);
  Input::Raw().PointerMove({510, 500}, PointerSource::kTouch);  // axis 10 x 1/60 x 3 = 0.5
  // Begins an input frame without ticking the world, so the Steer call below is the only thing
  // that turns the object. The expected turn is 0.5 x 1.5 = 0.75 degrees.
  Input::BeginFrame(1.0f / 60);
  steer_->Steer(-1, 0);
  EXPECT_NEAR(steer_->Tf().EulerAnglesWorld().y, 1.0f / 60 * 0.5f * 90, 1e-3)
      << "turned right, not left";
}

TEST_F(Steering, HorizontalWithoutATouchUsesThePassedValue) {
  steer_->steerMode = PavSteerMode::Horizontal;
  Input::BeginFrame(1.0f / 60);
  steer_->Steer(-1, 0);
  // One step of -1.5 degrees reads back as 358.5, because the angle is reported in the range from
  // 0 to 360.
  EXPECT_NEAR(steer_->Tf().EulerAnglesWorld().y, 360 - 90.0f / 60, 1e-3);
}

TEST_F(Steering, NotRotatableSlidesDiagonallyWithoutTurning) {
  steer_->steerMode = PavSteerMode::Horizontal;
  steer_->isRotatable = false;
  Input::BeginFrame(1.0f / 60);
  steer_->Steer(1, 0);
  // The sideways and forward steps are 0.1 each and are not scaled down to a common length, so the
  // diagonal is about 0.14 long.
  EXPECT_NEAR(Pos().x, 0.1f, 1e-5);
  EXPECT_NEAR(Pos().z, 0.1f, 1e-5);
  EXPECT_EQ(steer_->Tf().Rotation(), Identity());
}

TEST_F(Steering, AllDirectionsFacesAndMovesAlongTheWorldDirection) {
  steer_->steerMode = PavSteerMode::AllDirections;
  // Facing backwards, the object's own right is world -x. Ending at +0.1 with a yaw of 90
  // therefore shows that the input was taken along world axes.
  steer_->Tf().SetEulerAnglesWorld({0, 180, 0});  // world axes, not its own
  Input::BeginFrame(1.0f / 60);
  steer_->Steer(1, 0);
  EXPECT_NEAR(Pos().x, 0.1f, 1e-5);
  EXPECT_NEAR(Pos().z, 0, 1e-5);
  EXPECT_NEAR(steer_->Tf().EulerAnglesWorld().y, 90, 1e-3);
  steer_->steerMode = PavSteerMode::Vertical;
  steer_->Steer(1, 1);
  EXPECT_NEAR(Pos().x, 0.1f, 1e-5) << "vertical steers nothing";
}

}  // namespace
