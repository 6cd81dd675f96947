/*
 * Adds speed times the frame's duration to the local yaw, so the turn rate does not depend on
 * frame rate.
 */
#include "game/outcome/camera_rotator.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(CameraRotator);

void CameraRotator::Update() {
  plat::Vec3 e = Tf().LocalEulerAngles();
  e.y += plat::Time::DeltaTime() * speed;
  Tf().SetLocalEulerAngles(e);
}

}  // namespace tulvane::brindle
