/*
 * Holds the tuning data that the character modules read through shared pointers, so one asset can
 * serve several characters. The movement values are read at each move and a change shows at the
 * next one. The animation names work differently: they have to be hashed by Initialize first, and
 * the modules see only the hashes.
 */
#pragma once
// The settings assets of the character modules: how a character moves, and
// the names (and hashes) of its animator parameters.

#include <string>

#include "framework/character/pav_steer_mode.h"
#include "platform/core/asset.h"

namespace tulvane::hypercasual::character {

// Speeds are per second; the movement module multiplies them by the frame time, so they do not
// depend on the frame rate.
class PavCharacterMovementSettings : public plat::Asset {
  PLAT_ASSET(PavCharacterMovementSettings, plat::Asset)
 public:
  // Differs from PavSteerController, whose default is AllDirections.
  PavSteerMode steerMode = PavSteerMode::Horizontal;
  float speed = 7;              // forward, units per second
  float animationSpeed = 2.5f;  // the move-speed parameter while moving
  float rotationSpeed = 100;    // degrees per second at full steering input

  static void Declare(plat::TypeBuilderFor<PavCharacterMovementSettings> auto& t) {
    // The range 0 to 2 spans the three PavSteerMode values, so a new mode has to widen it.
    t.Field("steerMode", &PavCharacterMovementSettings::steerMode)
        .Range(0, 2)
        .Field("speed", &PavCharacterMovementSettings::speed)
        .Range(0, 1000)
        .Field("animationSpeed", &PavCharacterMovementSettings::animationSpeed)
        .Range(0, 100)
        .Field("rotationSpeed", &PavCharacterMovementSettings::rotationSpeed)
        .Range(0, 36000);
  }
  // The movement module reads through these virtual getters and not the fields, so a subclass can
  // compute a value by overriding one.
  virtual PavSteerMode SteerMode() const { return steerMode; }
  virtual float Speed() const { return speed; }
  virtual float AnimationSpeed() const { return animationSpeed; }
  virtual float RotationSpeed() const { return rotationSpeed; }
};

// The move-speed parameter is a float; the six others are triggers. The
// hashes are 0 until Initialize.
class PavCharacterAnimationParameterSettings : public plat::Asset {
  PLAT_ASSET(PavCharacterAnimationParameterSettings, plat::Asset)
 public:
  // These must match the parameter names in the character's animator, since their hashes are all
  // that reaches it.
  std::string idleParameterName = "Idle";
  std::string deathBackwardParameterName = "DeathBackward";
  std::string deathForwardParameterName = "DeathForward";
  std::string fightIdleParameterName = "FightIdle";
  std::string jumpParameterName = "Jump";
  std::string joyfulJumpParameterName = "JoyfulJump";
  std::string moveSpeedParameterName = "MoveSpeed";

  static void Declare(plat::TypeBuilder<PavCharacterAnimationParameterSettings>& t);

  // The getters do not hash on demand; they return what Initialize last stored.
  int IdleParameterHashId() const { return idle_; }
  int DeathBackwardParameterHashId() const { return deathBackward_; }
  int DeathForwardParameterHashId() const { return deathForward_; }
  int FightIdleParameterHashId() const { return fightIdle_; }
  int JumpParameterHashId() const { return jump_; }
  int JoyfulJumpParameterHashId() const { return joyfulJump_; }
  int MoveSpeedParameterHashId() const { return moveSpeed_; }

  // An override can fill the hashes through the protected setters below, as the fields themselves
  // are private.
  virtual void Initialize();

 protected:
  void SetIdleParameterHashId(int h) { idle_ = h; }
  void SetDeathBackwardParameterHashId(int h) { deathBackward_ = h; }
  void SetDeathForwardParameterHashId(int h) { deathForward_ = h; }
  void SetFightIdleParameterHashId(int h) { fightIdle_ = h; }
  void SetJumpParameterHashId(int h) { jump_ = h; }
  void SetJoyfulJumpParameterHashId(int h) { joyfulJump_ = h; }
  void SetMoveSpeedParameterHashId(int h) { moveSpeed_ = h; }

 private:
  int idle_ = 0, deathBackward_ = 0, deathForward_ = 0, fightIdle_ = 0, jump_ = 0, joyfulJump_ = 0,
      moveSpeed_ = 0;
};

}  // namespace tulvane::hypercasual::character
