#pragma once
// Touch and mouse input of a page element (emscripten builds only). The
// browser calls back between frames; the events wait here until Drain hands
// them to the engine's input in drawable pixels from the bottom left, as a
// window backend would. Every finger is a touch of its own and the first
// finger down is the primary pointer (input.h). A touch handler that takes
// the event stops the browser from scrolling, zooming and making up mouse
// events from it, so a tap is never seen twice.

#include <string>
#include <vector>

#include "platform/input/input_state.h"

namespace plat {

class WebInput {
 public:
  // Listens to `selector`'s touch and mouse events until destroyed.
  explicit WebInput(std::string selector);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Moves the waiting events into `input` and sets its screen size to the
  // element's drawing buffer.
  void Drain(InputState& input, int drawableWidth, int drawableHeight);

  // For the browser's callbacks: a position in CSS pixels from the element's
  // top left.
  void Add(PointerEventType type, PointerSource source, int id, double x, double y);
  bool MouseHeld() const { return mouseHeld_; }

 private:
  struct Pending {
    PointerEvent event;  // position as fractions of the element, y down
  };
  std::string selector_;
  std::vector<Pending> pending_;
  bool mouseHeld_ = false;
};

}  // namespace plat
