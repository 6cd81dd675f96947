// The browser's side of WebInput: emscripten's html5.h callbacks.
#include "platform/input/web_input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

namespace plat {

namespace {

// CSS pixels from the element's top left to fractions of its size.
Vec2 Fraction(const char* selector, double x, double y) {
  // The size is read anew for each event, so a resized element needs no notice. An element without
  // size gives 0 instead of a division by zero.
  double w = 0, h = 0;
  emscripten_get_element_css_size(selector, &w, &h);
  return Vec2(w > 0 ? static_cast<float>(x / w) : 0.f, h > 0 ? static_cast<float>(y / h) : 0.f);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  PointerEventType t = type == EMSCRIPTEN_EVENT_TOUCHSTART    ? PointerEventType::kDown
                       : type == EMSCRIPTEN_EVENT_TOUCHEND    ? PointerEventType::kUp
                       : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? PointerEventType::kCancel
                                                              : PointerEventType::kMove;
  // The list also holds fingers that did not change. With two fingers down and one moving, a
  // single event is added.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& p = e->touches[i];
    if (!p.isChanged) continue;
    Vec2 f = Fraction(in->ListenedSelector().c_str(), p.targetX, p.targetY);
    in->Add(t, PointerSource::kTouch, static_cast<int>(p.identifier), f.x, f.y);
  }
  return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  // The browser counts left 0, middle 1, right 2, while here right is 1 and the rest are 2: a
  // right click arrives as 2 and becomes 1, a middle click 1 becomes 2.
  int button = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
  Vec2 f = Fraction(in->ListenedSelector().c_str(), e->targetX, e->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      in->Add(PointerEventType::kDown, PointerSource::kMouse, button, f.x, f.y);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      in->Add(PointerEventType::kUp, PointerSource::kMouse, button, f.x, f.y);
      break;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      // A button let go outside the element would never come back up.
      if (in->MouseHeld()) in->Add(PointerEventType::kUp, PointerSource::kMouse, 0, f.x, f.y);
      break;
    default:
      // Moves carry id 0 whatever is pressed, since all mouse buttons share one position.
      in->Add(PointerEventType::kMove, PointerSource::kMouse, 0, f.x, f.y);
      break;
  }
  return EM_TRUE;
}

// Registers the handlers, or removes them by setting null ones on the same target. The browser
// side keeps the raw `in` pointer, so it must stay valid until the call with `on` false.
void SetCallbacks(const char* t, WebInput* in, bool on) {
  auto touch = on ? OnTouch : nullptr;
  auto mouse = on ? OnMouse : nullptr;
  emscripten_set_touchstart_callback(t, in, EM_TRUE, touch);
  emscripten_set_touchmove_callback(t, in, EM_TRUE, touch);
  emscripten_set_touchend_callback(t, in, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(t, in, EM_TRUE, touch);
  emscripten_set_mousedown_callback(t, in, EM_TRUE, mouse);
  emscripten_set_mouseup_callback(t, in, EM_TRUE, mouse);
  emscripten_set_mousemove_callback(t, in, EM_TRUE, mouse);
  emscripten_set_mouseleave_callback(t, in, EM_TRUE, mouse);
}

}  // namespace

bool WebInput::Listen(const std::string& selector) {
  // Takes the handlers off the element listened to before, which could no longer be named once
  // selector_ is overwritten.
  Unlisten();
  selector_ = selector;
  SetCallbacks(selector_.c_str(), this, true);
  return true;
}

void WebInput::Unlisten() {
  // An empty selector means nothing is registered, so a repeated call does nothing.
  if (selector_.empty()) return;
  // Must come before the clear, because the selector still names the element here.
  SetCallbacks(selector_.c_str(), this, false);
  selector_.clear();
}

// Without this the browser would go on calling handlers with a pointer to a destroyed object.
WebInput::~WebInput() {
  Unlisten();
}

}  // namespace plat

#else

namespace plat {

// Add and Drain don't depend on the browser, so events can still be put in by hand in this build.
bool WebInput::Listen(const std::string&) {
  return false;
}
void WebInput::Unlisten() {}
WebInput::~WebInput() = default;

}  // namespace plat

#endif
