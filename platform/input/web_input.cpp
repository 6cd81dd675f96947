#include "platform/input/web_input.h"

#include "platform/screen/screen.h"

namespace plat {

void WebInput::Add(PointerEventType type, PointerSource source, int id, float fx, float fy) {
  if (source == PointerSource::kMouse && id == 0) {
    // The button was let go outside the element, or is pressed again
    // without its release ever having come.
    if (type == PointerEventType::kUp && !mouseHeld_) return;
    if (type == PointerEventType::kDown && mouseHeld_) return;
    if (type == PointerEventType::kDown) mouseHeld_ = true;
    if (type == PointerEventType::kUp) mouseHeld_ = false;
  }
  ++(source == PointerSource::kTouch ? touchEvents_ : mouseEvents_);
  pending_.push_back({type, source, id, Vec2(fx, fy)});
}

void WebInput::Drain(InputState& input, int drawableWidth, int drawableHeight) {
  Screen::SetSize(drawableWidth, drawableHeight);
  for (PointerEvent e : pending_) {
    e.position = Vec2(e.position.x * static_cast<float>(Screen::Width()),
                      (1.0f - e.position.y) * static_cast<float>(Screen::Height()));
    input.Push(e);
  }
  pending_.clear();
}

}  // namespace plat
