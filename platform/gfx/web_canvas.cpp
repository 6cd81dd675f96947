/*
 * Creates a WebGL2 context on a page's canvas and keeps the canvas's drawing buffer matched to its
 * CSS size times a capped pixel ratio. Open sizes the buffer once; after that a layout change is
 * noticed when UpdateSize is called again, and Bind directs drawing back to the canvas.
 */
#ifdef __EMSCRIPTEN__
#include "platform/gfx/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/gl_api.h"

namespace plat {

std::unique_ptr<WebCanvas> WebCanvas::Open(const WebCanvasSettings& s, std::string* error) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.antialias = s.antialias ? EM_TRUE : EM_FALSE;
  a.premultipliedAlpha = EM_TRUE;
  a.preserveDrawingBuffer = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  a.failIfMajorPerformanceCaveat = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(s.selector.c_str(), &a);
  if (ctx <= 0) {
    if (error) *error = "the page gives no WebGL2 context on " + s.selector;
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  std::unique_ptr<WebCanvas> c(new WebCanvas);
  c->settings_ = s;
  c->context_ = static_cast<int>(ctx);
  c->UpdateSize();
  return c;
}

WebCanvas::~WebCanvas() {
  emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebCanvas::UpdateSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(settings_.selector.c_str(), &w, &h);
  // With maxPixelRatio 2, a canvas 400 CSS pixels wide on a 3x screen gets a buffer 800 wide.
  // std::clamp needs maxPixelRatio to be at least 1.
  double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, settings_.maxPixelRatio);
  // A hidden canvas measures 0, and the buffer still gets one pixel.
  int dw = std::max(1, static_cast<int>(std::lround(w * ratio)));
  int dh = std::max(1, static_cast<int>(std::lround(h * ratio)));
  cssW_ = w;
  cssH_ = h;
  // Setting a canvas's size clears it even when the numbers stay the same, so an unchanged size
  // leaves early.
  if (dw == drawableW_ && dh == drawableH_) return false;
  emscripten_set_canvas_element_size(settings_.selector.c_str(), dw, dh);
  drawableW_ = dw;
  drawableH_ = dh;
  return true;
}

void WebCanvas::Bind() {
  emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace plat
#endif
