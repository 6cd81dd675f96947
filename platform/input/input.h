#pragma once
// Pointer and touch input of the current frame, polled by frame callbacks
// (also at time scale 0). The primary pointer is mouse button 0 or the first
// finger down; a touch is never counted twice through a synthetic mouse
// event. Each pointer changes its pressed state at most once a frame: a
// press and a release queued for the same frame are seen in two frames, so
// no press is lost.

#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_state.h"

namespace plat {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::kBegan;
  Vec2 position{0};
  Vec2 deltaPosition{0};  // since the last frame
  float deltaTime = 0;    // unscaled seconds since this touch last changed
};

class Input {
 public:
  // The raw state of the current world that backends and scripts write.
  static InputState& Raw();
  // Called by the app before each World::Tick, with the frame's unscaled time.
  static void BeginFrame(float unscaledDeltaTime);

  static bool PointerDown();  // went down this frame
  static bool PointerHeld();
  static bool PointerReleased();  // went up this frame
  static Vec2 PointerPosition();

  // Mouse buttons 0 to 2; button 0 also follows the primary finger.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition() { return PointerPosition(); }

  static int TouchCount();
  // An error outside [0, TouchCount()).
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();
};

}  // namespace plat
