#pragma once
// Four-way swipes from every touch. With detectSwipeOnlyAfterRelease false a
// long drag raises a swipe each time the finger gets more than
// minDistanceForSwipe pixels from the reference point, which then moves to
// the finger; with it true a swipe is judged once, when the finger lifts.
// Equal distances count as horizontal.
//
// In scene files "Input.KelSwipeDetector"; the vector-and-duration detector
// of the same name is tulvane::KelSwipeDetector.

#include "foundation/input/kel_swipe_data.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace tulvane::input {

class KelSwipeDetector : public plat::Component {
 public:
  using Super [[maybe_unused]] = plat::Component;
  static constexpr const char* TypeName() { return "Input.KelSwipeDetector"; }
  const plat::TypeInfo& Type() const override { return plat::TypeOf<KelSwipeDetector>(); }

  bool detectSwipeOnlyAfterRelease = false;
  float minDistanceForSwipe = 20;
  plat::Vec2 fingerDownPosition{0};  // the finger's latest position
  plat::Vec2 fingerUpPosition{0};    // where the current swipe began

  // Starts with one empty handler, so raising it never fails.
  plat::Event<const KelSwipeData&> OnSwipe;

  KelSwipeDetector() {
    OnSwipe.Add([](const KelSwipeData&) {});
  }
  static void Declare(plat::TypeBuilder<KelSwipeDetector>& t);

  void Update() override;

  virtual void DetectSwipe();
  virtual void InvokeOnSwipe(KelSwipeDirection direction);
  virtual bool IsSwipeAvailable();
  virtual float VerticalMovementDistance();
  virtual float HorizontalMovementDistance();
  virtual bool IsVerticalSwipe();
};

// The direction of a movement of (dx, dy) pixels past the minimum, None
// when it is not past it on either axis.
KelSwipeDirection SwipeDirectionOf(float dx, float dy, float minDistance);

}  // namespace tulvane::input
