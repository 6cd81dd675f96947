/*
 * Holds the tuning numbers that the movement controller reads afresh each frame through virtual
 * getters, so a changed value takes effect without a restart of the racer.
 */
#pragma once
// Walking speed, walk-animation speed and turning rate of a kind of racer.

#include "platform/core/asset.h"

namespace tulvane::brindle {

class PlayerMovementSettings : public plat::Asset {
  PLAT_ASSET(PlayerMovementSettings, plat::Asset)
 public:
  // All three start at zero: a racer whose asset leaves them unset stands still and does not turn.
  float speed = 0;
  float animationSpeed = 0;
  float rotationSpeed = 0;
  static void Declare(plat::TypeBuilderFor<PlayerMovementSettings> auto& t) {
    t.Field("speed", &PlayerMovementSettings::speed)
        .Range(0, 1000)
        .Field("animationSpeed", &PlayerMovementSettings::animationSpeed)
        .Range(0, 100)
        .Field("rotationSpeed", &PlayerMovementSettings::rotationSpeed)
        .Range(0, 36000);
  }
  virtual float RotationSpeed() const { return rotationSpeed; }
  virtual float Speed() const { return speed; }
  virtual float AnimationSpeed() const { return animationSpeed; }
  // Writes to the asset itself, so the change reaches every racer holding the same settings
  // object.
  virtual void SetAnimationSpeed(float v) { animationSpeed = v; }
};

}  // namespace tulvane::brindle
