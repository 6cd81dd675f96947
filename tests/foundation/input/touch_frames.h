#pragma once
// Drives a world frame by frame with touches written into its raw input.

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace touch_frames {

inline void Frame(plat::World& w, double dt = 1.0 / 60) {
  plat::Input::BeginFrame(static_cast<float>(dt));
  w.Tick(dt);
}
inline void Down(plat::Vec2 p, int id = 0) {
  plat::Input::Raw().PointerDown(p, plat::PointerSource::kTouch, id);
}
inline void Move(plat::Vec2 p, int id = 0) {
  plat::Input::Raw().PointerMove(p, plat::PointerSource::kTouch, id);
}
inline void Up(plat::Vec2 p, int id = 0) {
  plat::Input::Raw().PointerUp(p, plat::PointerSource::kTouch, id);
}

}  // namespace touch_frames
