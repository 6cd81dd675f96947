#pragma once
// Raw pointer input as a window backend or a script writes it: a queue of
// events. Input::BeginFrame turns the queue into the state of one frame;
// nothing else ever consumes it. The screen size is in platform/screen.

#include <vector>

#include "platform/core/math.h"

namespace plat {

enum class PointerSource { kMouse, kTouch };
enum class PointerEventType { kDown, kMove, kUp, kCancel };

struct PointerEvent {
  PointerEventType type = PointerEventType::kMove;
  PointerSource source = PointerSource::kMouse;
  int id = 0;        // mouse button, or finger id
  Vec2 position{0};  // pixels, origin at the bottom left of the screen
  // A mouse event a backend made up from a touch; dropped, since touches
  // drive the primary pointer themselves.
  bool synthetic = false;

  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

class InputState {
 public:
  void Push(const PointerEvent& e) { queued_.push_back(e); }
  void PointerDown(Vec2 p, PointerSource s = PointerSource::kMouse, int id = 0) {
    Push({PointerEventType::kDown, s, id, p});
  }
  void PointerMove(Vec2 p, PointerSource s = PointerSource::kMouse, int id = 0) {
    Push({PointerEventType::kMove, s, id, p});
  }
  void PointerUp(Vec2 p, PointerSource s = PointerSource::kMouse, int id = 0) {
    Push({PointerEventType::kUp, s, id, p});
  }
  // Events written since the last frame began, in order.
  const std::vector<PointerEvent>& Queued() const { return queued_; }

  // For Input::BeginFrame: the events held back last frame, then the queued
  // ones; and the ones to hold back to the next frame.
  std::vector<PointerEvent> TakeEvents() {
    std::vector<PointerEvent> all;
    all.swap(carried_);
    all.insert(all.end(), queued_.begin(), queued_.end());
    queued_.clear();
    return all;
  }
  void HoldBack(std::vector<PointerEvent> events) { carried_ = std::move(events); }

 private:
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> carried_;  // held back to a later frame
};

}  // namespace plat
