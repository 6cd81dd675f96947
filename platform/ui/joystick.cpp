/*
 * Turns pointer positions into stick axes, between a BeginDrag and the EndDrag that zeroes them.
 */
#include "platform/ui/joystick.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"

namespace plat {

PLAT_REGISTER(Joystick);

void Joystick::BeginDrag(Vec2 screenPoint) {
  dragging_ = true;
  Drag(screenPoint);
}

void Joystick::Drag(Vec2 screenPoint) {
  if (!dragging_) return;
  UiPlacement p;
  PlacementOf(Obj(), p);
  // A 200x100 stick with handleRange 0.5 has a radius of (50, 25), so a pointer 30 pixels right of
  // centre reads 0.6.
  Vec2 radius = p.rect.size * 0.5f * std::max(handleRange, 1e-6f);
  if (radius.x <= 0 || radius.y <= 0) {
    axes_ = Vec2(0);
    return;
  }
  Vec2 v = (screenPoint - p.rect.Center()) / radius;
  float len = glm::length(v);
  if (len > 1) v /= len;
  // Compares the length measured before the shortening above.
  if (len < deadZone) v = Vec2(0);
  axes_ = glm::clamp(v, Vec2(-1), Vec2(1));
}

void Joystick::EndDrag() {
  dragging_ = false;
  axes_ = Vec2(0);
}

}  // namespace plat
