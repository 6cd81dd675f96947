#pragma once
// Walks the racer forward at its settings' speed and turns it by the
// steering value; at the finish, walks the user's racer to the unroll
// target and then straight on.

#include <memory>

#include "game/racer/player_movement_settings.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

class PlayerCharacterAnimationController;
class PlayerController;
class SuccessFail;

class PlayerMovementController : public plat::Component {
  PLAT_COMPONENT(PlayerMovementController, plat::Component)
 public:
  std::shared_ptr<PlayerMovementSettings> settings;
  plat::Ref<PlayerCharacterAnimationController> playerAnim;
  float horizontal = 0;
  float speedMultiplier = 0;
  bool isControlledByUser = false;
  plat::Ref<plat::Object> unrollTarget;
  bool isUnrolling = false;

  static void Declare(plat::TypeBuilder<PlayerMovementController>& t);

  void Start() override;
  void Update() override;
  void OnDisable() override { pressSeen_ = false; }

  float Horizontal() const { return horizontal; }
  void SetHorizontal(float h) { horizontal = h; }
  float Speed() const { return speedMultiplier; }
  void SetSpeed(float s) { speedMultiplier = s; }
  const std::shared_ptr<PlayerMovementSettings>& Settings() const { return settings; }
  void SetSettings(std::shared_ptr<PlayerMovementSettings> s) { settings = std::move(s); }
  bool IsControlledByUser() const { return isControlledByUser; }
  bool IsMouseUp() const { return isMouseUp_; }
  void SetIsMouseUp(bool v) { isMouseUp_ = v; }

  virtual void GoToUnrollTarget(plat::Object* target);
  virtual void StopUnrolling();

  // Distance walked along the ground since start, for run summaries.
  float DistanceWalked() const { return distanceWalked_; }

 private:
  void Walk(float steering);
  bool isMouseUp_ = false;
  // A lift counts only for a press this racer saw begin: the tap on the
  // start button, which switches the racer on, is not a throw.
  bool pressSeen_ = false;
  float distanceWalked_ = 0;
  plat::Ref<SuccessFail> successFail_;
  plat::Ref<PlayerController> playerController_;
};

// Steering from horizontal drags of the primary pointer.
class PlayerMovementJoystickInput : public plat::Component {
  PLAT_COMPONENT(PlayerMovementJoystickInput, plat::Component)
 public:
  float screenSideMarginRatio = 0.1f;
  plat::Ref<plat::Object> joystick;
  plat::Ref<PlayerMovementController> playerMovementController;
  float firstTouchX = 0;

  static void Declare(plat::TypeBuilder<PlayerMovementJoystickInput>& t);
  void Start() override;
  void Update() override;
  void OnDisable() override { pressSeen_ = false; }

 private:
  // Steering follows only a press that began while this input listened.
  bool pressSeen_ = false;
};

}  // namespace tulvane::brindle
