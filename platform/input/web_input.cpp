#ifdef __EMSCRIPTEN__
#include "platform/input/web_input.h"

#include <emscripten/html5.h>

namespace plat {

namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  PointerEventType t = type == EMSCRIPTEN_EVENT_TOUCHSTART ? PointerEventType::kDown
                       : type == EMSCRIPTEN_EVENT_TOUCHEND ? PointerEventType::kUp
                       : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? PointerEventType::kCancel
                                                              : PointerEventType::kMove;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& p = e->touches[i];
    if (!p.isChanged) continue;
    in->Add(t, PointerSource::kTouch, static_cast<int>(p.identifier), p.targetX, p.targetY);
  }
  return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  int button = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      in->Add(PointerEventType::kDown, PointerSource::kMouse, button, e->targetX, e->targetY);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      in->Add(PointerEventType::kUp, PointerSource::kMouse, button, e->targetX, e->targetY);
      break;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      // A button let go outside the element would never come back up.
      if (in->MouseHeld())
        in->Add(PointerEventType::kUp, PointerSource::kMouse, 0, e->targetX, e->targetY);
      break;
    default:
      in->Add(PointerEventType::kMove, PointerSource::kMouse, 0, e->targetX, e->targetY);
      break;
  }
  return EM_TRUE;
}

}  // namespace

WebInput::WebInput(std::string selector) : selector_(std::move(selector)) {
  const char* t = selector_.c_str();
  emscripten_set_touchstart_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(t, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(t, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(t, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(t, this, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(t, this, EM_TRUE, OnMouse);
}

WebInput::~WebInput() {
  const char* t = selector_.c_str();
  emscripten_set_touchstart_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(t, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseleave_callback(t, nullptr, EM_TRUE, nullptr);
}

void WebInput::Add(PointerEventType type, PointerSource source, int id, double x, double y) {
  double w = 0, h = 0;
  emscripten_get_element_css_size(selector_.c_str(), &w, &h);
  Pending p;
  p.event.type = type;
  p.event.source = source;
  p.event.id = id;
  p.event.position = Vec2(w > 0 ? static_cast<float>(x / w) : 0.f, h > 0 ? static_cast<float>(y / h) : 0.f);
  if (source == PointerSource::kMouse && id == 0) {
    if (type == PointerEventType::kDown) mouseHeld_ = true;
    if (type == PointerEventType::kUp) mouseHeld_ = false;
  }
  pending_.push_back(p);
}

void WebInput::Drain(InputState& input, int drawableWidth, int drawableHeight) {
  input.SetScreenSize(drawableWidth, drawableHeight);
  for (Pending& p : pending_) {
    PointerEvent e = p.event;
    e.position = Vec2(e.position.x * drawableWidth, (1.0f - e.position.y) * drawableHeight);
    input.Push(e);
  }
  pending_.clear();
}

}  // namespace plat
#endif
