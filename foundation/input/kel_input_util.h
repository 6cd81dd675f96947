#pragma once
// Steering axes from the first finger's drag.
//
// The value of a frame is the length of the finger's movement since the last
// frame (in pixels) times the seconds since the touch last changed, times the
// steering speed, with the sign of the movement's x (or y). Two things follow
// and are kept on purpose, since games tune their steering speed against
// them: a mostly vertical drag with a tiny sideways part steers as hard as a
// sideways drag of the same length; and the value depends on the frame rate
// (a drag of 10 px a frame gives 10 x 1/60 x 3 = 0.5 at 60 fps with a speed of
// 3, and 10 x 1/30 x 3 = 1 at 30 fps for the same finger).

#include "platform/input/input.h"

namespace tulvane {

class KelInputUtil {
 public:
  // In [-1, 1]; 0 without a touch, or when the first touch did not move
  // along that axis this frame.
  static float GetCrossPlatformHorizontalAxis(float steeringSpeedForMobile);
  static float GetCrossPlatformVerticalAxis(float steeringSpeedForMobile);
  // Unclamped.
  static float ConvertTouchToAxisX(const plat::Touch& touch, float steeringSpeedForMobile);
  static float ConvertTouchToAxisY(const plat::Touch& touch, float steeringSpeedForMobile);
};

}  // namespace tulvane
