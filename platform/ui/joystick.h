#pragma once
// An on-screen stick: a drag that starts inside it moves the handle; the axes
// are the handle's offset from the centre over the stick's radius, each in
// [-1, 1] and together no longer than 1. Releasing the pointer centres it.
// The UI system feeds it the primary pointer.

#include "platform/ui/graphic.h"

namespace plat {

class Joystick : public Graphic {
  PLAT_COMPONENT(Joystick, Graphic)
 public:
  // The handle's travel as a fraction of the stick's half size.
  float handleRange = 1;
  // Offsets shorter than this (as a fraction of the radius) read as zero.
  float deadZone = 0;

  static void Declare(TypeBuilderFor<Joystick> auto& t) {
    t.Field("handleRange", &Joystick::handleRange)
        .Range(0, 10000)
        .Field("deadZone", &Joystick::deadZone)
        .Range(0, 1);
  }

  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  Vec2 Direction() const { return axes_; }
  bool Dragging() const { return dragging_; }

  void BeginDrag(Vec2 screenPoint);
  void Drag(Vec2 screenPoint);
  void EndDrag();
  void OnDisable() override { EndDrag(); }

 private:
  Vec2 axes_{0};
  bool dragging_ = false;
};

}  // namespace plat
