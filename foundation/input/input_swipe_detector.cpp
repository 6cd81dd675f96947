/*
 * Turns touches into four-way swipe events. Update writes touch positions into a reference point
 * and a latest point; DetectSwipe compares the two, raises OnSwipe through InvokeOnSwipe and moves
 * the reference. Both points belong to the detector rather than to a single touch.
 */
#include "foundation/input/input_swipe_detector.h"

#include <cmath>

#include "platform/core/type_builder.h"
#include "platform/input/input.h"

namespace tulvane::input {

PLAT_REGISTER(KelSwipeDetector);

const char* ToString(KelSwipeDirection direction) {
  switch (direction) {
    case KelSwipeDirection::Up:
      return "Up";
    case KelSwipeDirection::Down:
      return "Down";
    case KelSwipeDirection::Left:
      return "Left";
    case KelSwipeDirection::Right:
      return "Right";
    case KelSwipeDirection::None:
      break;
  }
  return "None";
}

KelSwipeDirection SwipeDirectionOf(float dx, float dy, float minDistance) {
  // The test is inclusive and by axis, not by length: with a minimum of 20, a move of exactly 20
  // is no swipe, nor is (15, 15), though it is about 21 long.
  if (std::fabs(dy) <= minDistance && std::fabs(dx) <= minDistance) return KelSwipeDirection::None;
  // Screen y grows upward, so a positive dy is Up. For example (-30, 25) gives Left.
  if (std::fabs(dy) > std::fabs(dx))
    return dy > 0 ? KelSwipeDirection::Up : KelSwipeDirection::Down;
  return dx > 0 ? KelSwipeDirection::Right : KelSwipeDirection::Left;
}

void KelSwipeDetector::Declare(plat::TypeBuilder<KelSwipeDetector>& t) {
  t.Field("detectSwipeOnlyAfterRelease", &KelSwipeDetector::detectSwipeOnlyAfterRelease)
      .Field("minDistanceForSwipe", &KelSwipeDetector::minDistanceForSwipe)
      .Range(0, 100000);
}

void KelSwipeDetector::Update() {
  for (const plat::Touch& touch : plat::Input::Touches()) {
    // Resetting both points keeps a new touch from being measured against the end of the last one.
    if (touch.phase == plat::TouchPhase::kBegan)
      fingerUpPosition = fingerDownPosition = touch.position;
    if (!detectSwipeOnlyAfterRelease && touch.phase == plat::TouchPhase::kMoved) {
      fingerDownPosition = touch.position;
      DetectSwipe();
    }
    // After swipes raised during the drag, only the distance since the last of them counts here.
    if (touch.phase == plat::TouchPhase::kEnded) {
      fingerDownPosition = touch.position;
      DetectSwipe();
    }
  }
}

void KelSwipeDetector::DetectSwipe() {
  float dy = fingerDownPosition.y - fingerUpPosition.y;
  float dx = fingerDownPosition.x - fingerUpPosition.x;
  KelSwipeDirection direction = SwipeDirectionOf(dx, dy, minDistanceForSwipe);
  if (direction == KelSwipeDirection::None) return;
  InvokeOnSwipe(direction);
  // The reference moves only after a swipe, so small steps add up: at a minimum of 20, steps of 8
  // pixels raise one on the third, at 24.
  fingerUpPosition = fingerDownPosition;
}

void KelSwipeDetector::InvokeOnSwipe(KelSwipeDirection direction) {
  KelSwipeData data;
  data.Direction = direction;
  data.StartPosition = fingerDownPosition;
  data.EndPosition = fingerUpPosition;
  OnSwipe(data);
}

bool KelSwipeDetector::IsSwipeAvailable() {
  return VerticalMovementDistance() > minDistanceForSwipe ||
         HorizontalMovementDistance() > minDistanceForSwipe;
}

float KelSwipeDetector::VerticalMovementDistance() {
  return std::fabs(fingerDownPosition.y - fingerUpPosition.y);
}

float KelSwipeDetector::HorizontalMovementDistance() {
  return std::fabs(fingerDownPosition.x - fingerUpPosition.x);
}

bool KelSwipeDetector::IsVerticalSwipe() {
  return VerticalMovementDistance() > HorizontalMovementDistance();
}

}  // namespace tulvane::input
