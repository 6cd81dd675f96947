#pragma once
// Touch and mouse input of a page element. In an emscripten build Listen
// attaches it to the element's events (web_input_events.cpp); the browser
// calls back between frames and the events wait here until Drain hands them
// to the engine's input in drawable pixels from the bottom left, as a window
// backend would. Every finger is a touch of its own and the first finger
// down is the primary pointer (input.h). The touch handlers take their
// events, which stops the browser from scrolling, zooming and making up
// mouse events from a touch, so a tap is never seen twice.

#include <string>
#include <vector>

#include "platform/input/input_state.h"

namespace plat {

class WebInput {
 public:
  WebInput() = default;
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Listens to `selector`'s touch and mouse events until destroyed (only in
  // an emscripten build; elsewhere it returns false and nothing arrives).
  bool Listen(const std::string& selector);

  // Moves the waiting events into `input` and sets its screen size to the
  // element's drawing buffer.
  void Drain(InputState& input, int drawableWidth, int drawableHeight);

  // An event at `fx`, `fy`: fractions of the element's size from its top
  // left (the browser's CSS pixels over the element's CSS size).
  void Add(PointerEventType type, PointerSource source, int id, float fx, float fy);
  // The left mouse button went down here and has not come up yet.
  bool MouseHeld() const { return mouseHeld_; }
  // The events taken so far by where they came from: the page's status shows
  // them, so a test can tell the game's own touches from mouse events the
  // browser made up from a touch nobody took.
  long TouchEvents() const { return touchEvents_; }
  long MouseEvents() const { return mouseEvents_; }
  const std::string& ListenedSelector() const { return selector_; }

 private:
  void Unlisten();
  std::string selector_;               // empty while not listening
  std::vector<PointerEvent> pending_;  // positions as fractions, y down
  bool mouseHeld_ = false;
  long touchEvents_ = 0;
  long mouseEvents_ = 0;
};

}  // namespace plat
