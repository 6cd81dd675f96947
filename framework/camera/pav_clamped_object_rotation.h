#pragma once
// Turns its object by dragging the pointer (mouse or touch): moving up tilts
// it forward (lowers x), moving sideways turns it about y, within angle
// limits; roll is always 0.
//
// The turn is sensitivity x pixels x kReferenceFrameTime degrees: what a
// frame of 1/60 s gives when the pixel movement is scaled by the frame time,
// but the same at every frame rate. Scaling by the frame's own time would
// turn the object twice as far for the same drag at 30 fps as at 60, since
// the pixels of a frame already grow with its length.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tulvane::hypercasual::cam {

class PavClampedObjectRotationWithTouchAndMouse : public plat::Component {
  PLAT_COMPONENT(PavClampedObjectRotationWithTouchAndMouse, plat::Component)
 public:
  static constexpr float kReferenceFrameTime = 1.0f / 60.0f;

  float sensitivityX = 5;
  float sensitivityY = 5;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;  // degrees
  plat::Vec3 delta{0};                           // the last pointer movement, pixels
  plat::Vec3 lastPos{0};                         // the last pointer position, pixels

  static void Declare(plat::TypeBuilder<PavClampedObjectRotationWithTouchAndMouse>& t);

  void Update() override;

  // Limits an angle reported in [0, 360) to [from, to], where `from` may be
  // negative: an angle past 180 counts as on the wrapped side.
  static float ClampAngle(float angle, float from, float to);
};

}  // namespace tulvane::hypercasual::cam
