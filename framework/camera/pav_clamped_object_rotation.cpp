/*
 * Adds each frame's pointer movement to the object's world angles while the pointer is held, then
 * limits them.
 */
#include "framework/camera/pav_clamped_object_rotation.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"

namespace tulvane::hypercasual::cam {

PLAT_REGISTER(PavClampedObjectRotationWithTouchAndMouse);

void PavClampedObjectRotationWithTouchAndMouse::Declare(
    plat::TypeBuilder<PavClampedObjectRotationWithTouchAndMouse>& t) {
  using C = PavClampedObjectRotationWithTouchAndMouse;
  t.Field("sensitivityX", &C::sensitivityX)
      .Range(-10000, 10000)
      .Field("sensitivityY", &C::sensitivityY)
      .Range(-10000, 10000)
      .Field("minX", &C::minX)
      .Range(-360, 360)
      .Field("maxX", &C::maxX)
      .Range(-360, 360)
      .Field("minY", &C::minY)
      .Range(-360, 360)
      .Field("maxY", &C::maxY)
      .Range(-360, 360);
}

float PavClampedObjectRotationWithTouchAndMouse::ClampAngle(float angle, float from, float to) {
  // With limits -30 to 45, an angle of -10 becomes 350 and stays, 320 is raised to 330, and 60 is
  // cut to 45. Above 180 only the lower limit is applied.
  if (angle < 0) angle += 360;
  if (angle > 180) return std::max(angle, from + 360);
  // std::clamp needs its low bound not above its high one, so reversed limits give `from`.
  return std::clamp(angle, from, std::max(from, to));
}

void PavClampedObjectRotationWithTouchAndMouse::Update() {
  plat::Vec3 pointer(plat::Input::PointerPosition(), 0);
  // Starts the drag here; otherwise the distance from the previous drag's end would turn the
  // object at once.
  if (plat::Input::PointerDown()) lastPos = pointer;
  if (!plat::Input::PointerHeld()) return;
  delta = pointer - lastPos;
  plat::Vec3 euler = Tf().EulerAnglesWorld();
  float x = ClampAngle(euler.x - kReferenceFrameTime * delta.y * sensitivityY, minX, maxX);
  // At sensitivity 5, a drag of 12 pixels turns the object 12 x 5 / 60 = 1 degree.
  float y = ClampAngle(euler.y + kReferenceFrameTime * delta.x * sensitivityX, minY, maxY);
  Tf().SetEulerAnglesWorld({x, y, 0});
  lastPos = pointer;
}

}  // namespace tulvane::hypercasual::cam
