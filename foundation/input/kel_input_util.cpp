/*
 * Turns a touch's movement into a signed steering value, raw for a given touch or clamped for the
 * first one, with each axis supplying the component that sets the sign.
 */
#include "foundation/input/kel_input_util.h"

#include <algorithm>

namespace tulvane {
namespace {
float Convert(const plat::Touch& touch, float along, float speed) {
  // Zero counts as positive, so the unclamped functions give a nonzero value even for a drag
  // straight along the other axis; ClampedAxis returns 0 before it gets here.
  float sign = along < 0 ? -1.0f : 1.0f;
  return glm::length(touch.deltaPosition) * touch.deltaTime * sign * speed;
}

template <class Axis>
float ClampedAxis(float speed, Axis along) {
  if (plat::Input::TouchCount() == 0) return 0;
  const plat::Touch& touch = plat::Input::GetTouch(0);
  if (along(touch.deltaPosition) == 0) return 0;
  if (glm::length(touch.deltaPosition) == 0) return 0;
  return std::clamp(Convert(touch, along(touch.deltaPosition), speed), -1.0f, 1.0f);
}
}  // namespace

float KelInputUtil::ConvertTouchToAxisX(const plat::Touch& touch, float steeringSpeedForMobile) {
  return Convert(touch, touch.deltaPosition.x, steeringSpeedForMobile);
}

float KelInputUtil::ConvertTouchToAxisY(const plat::Touch& touch, float steeringSpeedForMobile) {
  return Convert(touch, touch.deltaPosition.y, steeringSpeedForMobile);
}

float KelInputUtil::GetCrossPlatformHorizontalAxis(float steeringSpeedForMobile) {
  return ClampedAxis(steeringSpeedForMobile, [](plat::Vec2 d) { return d.x; });
}

float KelInputUtil::GetCrossPlatformVerticalAxis(float steeringSpeedForMobile) {
  return ClampedAxis(steeringSpeedForMobile, [](plat::Vec2 d) { return d.y; });
}

}  // namespace tulvane
