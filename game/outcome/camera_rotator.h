#pragma once
// Spins its object about the vertical axis, `speed` degrees a second of
// game time, keeping its other two angles.

#include "platform/core/world.h"

namespace tulvane::brindle {

class CameraRotator : public plat::Component {
  PLAT_COMPONENT(CameraRotator, plat::Component)
 public:
  float speed = 5;

  static void Declare(plat::TypeBuilderFor<CameraRotator> auto& t) {
    t.Field("speed", &CameraRotator::speed).Range(-36000, 36000);
  }
  void Update() override;
};

}  // namespace tulvane::brindle
