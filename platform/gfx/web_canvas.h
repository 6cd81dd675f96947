#pragma once
// The browser's drawing surface (emscripten builds only): a page's canvas
// with a WebGL2 context through emscripten's html5.h, which the OpenGL
// renderer draws into on its GLSL ES 300 path. The drawing buffer follows
// the canvas's size on the page times the device pixel ratio, so a resize
// or an orientation change of the phone is picked up on the next frame.

#include <memory>
#include <string>

namespace plat {

struct WebCanvasSettings {
  std::string selector = "#canvas";
  // Multisampling costs most on the software renderers of headless
  // browsers; a phone's high pixel ratio hides the jaggies.
  bool antialias = false;
  // Drawing buffer pixels per CSS pixel at most (a 3x phone draws at 2x).
  double maxPixelRatio = 2.0;
};

class WebCanvas {
 public:
  // Null, with the reason in `error`, when the page gives no WebGL2 context.
  static std::unique_ptr<WebCanvas> Open(const WebCanvasSettings& s, std::string* error = nullptr);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Sizes the drawing buffer to the canvas's page size; true when it changed.
  bool UpdateSize();
  // Makes the context current and binds the canvas's framebuffer.
  void Bind();
  int DrawableWidth() const { return drawableW_; }
  int DrawableHeight() const { return drawableH_; }
  double CssWidth() const { return cssW_; }
  double CssHeight() const { return cssH_; }
  const std::string& Selector() const { return settings_.selector; }

 private:
  WebCanvas() = default;
  WebCanvasSettings settings_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  int drawableW_ = 0, drawableH_ = 0;
  double cssW_ = 0, cssH_ = 0;
};

}  // namespace plat
