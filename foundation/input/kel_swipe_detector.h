#pragma once
// Swipe vectors and durations from the first touch (or, when a game calls
// MouseDetection itself, from the mouse). Vectors point from where the swipe
// ended back to where it began. A touch that begins over the UI is ignored
// until it ends.
//
// The four-way detector of the same name is tulvane::input::KelSwipeDetector
// (foundation/input/input_swipe_detector.h); in scene files this one is
// "KelSwipeDetector" and that one "Input.KelSwipeDetector".

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace tulvane {

class KelSwipeDetector : public plat::Component {
  PLAT_COMPONENT(KelSwipeDetector, plat::Component)
 public:
  bool isTouchUI = false;
  float touchTimeStart = 0;
  plat::Vec2 startPos{0};

  plat::Event<plat::Vec2> OnSwipeStarted;
  plat::Event<plat::Vec2, float> OnSwipe;        // vector, duration in seconds
  plat::Event<plat::Vec2, float> OnSwipeUpdate;  // while the mouse button is held

  void Update() override { TouchDetection(); }

  virtual void TouchDetection();
  // Not run by the frame step.
  virtual void MouseDetection();
  // Whether a ray from the main camera through the screen point first hits
  // this object's own collider.
  virtual bool IsHitObjectOnPosition(plat::Vec2 position);

 private:
  void Begin(plat::Vec2 position);
};

}  // namespace tulvane
