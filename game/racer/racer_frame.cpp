#include "game/racer/racer_frame.h"

namespace tulvane::brindle {

RacerActions DecideFrame(const RacerSenses& s) {
  if (!s.isInitialized && !s.isLeftRightGrounded) return 0;
  RacerActions a = kInitialize;
  if (!s.isCurlEnabled) return a;
  if (!s.hasParts) return a | kMissingParts;
  a |= s.state != GameState::Jump ? kScraperOn : kScraperOff;
  if (s.isCurlThrowable && s.isMouseUp) return a | kStopLaying | kThrowCurl;
  return a | DecideCurl(s);
}

RacerActions DecideCurl(const RacerSenses& s) {
  const bool jumping = s.state == GameState::Jump;
  RacerActions a = 0;
  // On ground nothing unwinds or lays; the trail ends only where the sides
  // are supported too.
  if (s.isGrounded)
    a |= kStopBoxes | kStopCurl | (s.isLeftRightGrounded ? RacerActions{kStopTrail} : 0);
  a |= jumping ? kNoGravity : kUseGravity;
  if (s.isGrounded && s.isScraperRunning) return a | kIncreaseCurl;
  if (!s.isGrounded && s.isCurlEmpty && !jumping) {
    // Over a gap with nothing left to bridge with.
    a |= kFlyPlowCopy;
    if (s.state == GameState::Success)
      a |= kStopBoxes | kStopTrail | kFinishUnroll;
    else
      a |= kJump | kResetSpiral;
    return a | kDropGravity;
  }
  if (s.isLeftRightGrounded || s.isCurlEmpty) {
    if (s.isCurlRunning && !s.isGrounded && s.isCurlEmpty && jumping)
      a |= kFlyPlowCopy | kJump | kDropGravity;
    return a | kStopLaying;
  }
  a |= kRunBridge;
  if (!s.isGrounded) a |= kDecreaseCurl;
  return a;
}

}  // namespace tulvane::brindle
