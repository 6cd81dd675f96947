#pragma once
// A headless OpenGL 3.3 core context through EGL on Mesa's surfaceless
// platform (no X server, no window), drawing into an offscreen framebuffer.

#include <memory>
#include <string>

namespace plat {

class EglHeadless {
 public:
  // Null, with the reason in `error`, when no context can be made.
  static std::unique_ptr<EglHeadless> Create(int width, int height, std::string* error = nullptr);
  ~EglHeadless();
  EglHeadless(const EglHeadless&) = delete;
  EglHeadless& operator=(const EglHeadless&) = delete;

  // Reallocates the offscreen framebuffer when the size changed, binds it.
  void Resize(int width, int height);
  void Bind();
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The GL_RENDERER string, e.g. "llvmpipe (...)".
  std::string RendererName() const;

 private:
  EglHeadless() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace plat
