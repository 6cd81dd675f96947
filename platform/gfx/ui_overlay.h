#pragma once
// Draws the UI's ImGui draw data (ui_draw.h) on top of the scene with Dear
// ImGui's OpenGL3 backend, as an overlay of a GL renderer. Made once a GL
// context is current (a window's or a headless one): it sets the backend up
// for the drawer's own ImGui context and uploads the font atlas right away,
// so the draw data built in the first frame already refer to its texture.

#include "platform/gfx/renderer.h"

namespace plat {

class UiDrawer;

class UiOverlay {
 public:
  // Throws std::runtime_error when the backend cannot start. `renderer` and
  // `drawer` must outlive the overlay; the GL context must be current when
  // it is destroyed.
  UiOverlay(Renderer& renderer, UiDrawer& drawer, bool gles = false);
  ~UiOverlay();
  UiOverlay(const UiOverlay&) = delete;
  UiOverlay& operator=(const UiOverlay&) = delete;

  // Draws the drawer's last draw data into a `width` x `height` framebuffer
  // (the renderer calls this after the scene).
  void Draw(int width, int height);

 private:
  Renderer& renderer_;
  UiDrawer& drawer_;
  int overlay_ = 0;
};

}  // namespace plat
