/*
 * Sets up OpenGL without a window and gives it renderbuffers to draw into. Create goes through
 * display, API, config and context in that order, undoing the earlier steps by hand when one
 * fails, and only then builds the object whose destructor does the same. Resize makes or
 * reallocates the framebuffer's storage and leaves it bound, while Bind makes it the draw and read
 * target again. The GL calls need this context to be current.
 */
#include "platform/gfx/egl_headless.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define BRINDLE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLE_LEAK_CHECKED 1
#endif
#endif
#if defined(BRINDLE_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>
#endif

namespace plat {
namespace {
// Under the sanitizers: Mesa unloads its driver when the display ends,
// before the leak checker runs at exit, and what the driver kept would then
// show as allocated from an unknown module that no suppression can name
// (tests/lsan.supp). The loaded driver stays loaded instead.
void KeepDriverLoadedForTheLeakChecker() {
#if defined(BRINDLE_LEAK_CHECKED)
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // RTLD_NOLOAD only finds a library that is already loaded, and RTLD_NODELETE then pins it
        // in memory. Returning 0 below keeps the iteration going through the remaining libraries.
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

// eglGetError reports on the latest EGL call and resets the code, so call this before any cleanup
// such as eglTerminate. With a null `error` nothing is written.
bool Fail(std::string* error, const std::string& what) {
  if (error)
    *error = what + " (EGL error 0x" + [] {
      char b[16];
      std::snprintf(b, sizeof b, "%x", eglGetError());
      return std::string(b);
    }() + ")";
  return false;
}
}  // namespace

std::unique_ptr<EglHeadless> EglHeadless::Create(int width, int height, std::string* error) {
  // Client extensions are asked for without a display; EGL returns null here when it cannot list
  // them.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    Fail(error, "EGL_MESA_platform_surfaceless is not available");
    return nullptr;
  }
  EGLDisplay display =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    Fail(error, "cannot initialise the surfaceless EGL display");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    Fail(error, "EGL has no desktop OpenGL");
    eglTerminate(display);
    return nullptr;
  }
  // The surface type defaults to windows, so 0 is given to accept configs that support no surface
  // at all.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Finding no config is not fatal: the context is then requested with EGL_NO_CONFIG_KHR.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  EGLContext context = eglCreateContext(display, config ? config : EGL_NO_CONFIG_KHR,
                                        EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    Fail(error, "cannot create an OpenGL 3.3 core context");
    eglTerminate(display);
    return nullptr;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    Fail(error, "cannot make the surfaceless context current");
    eglDestroyContext(display, context);
    eglTerminate(display);
    return nullptr;
  }
  // The driver has to be loaded by now for the search to find it, hence the call after the context
  // is current.
  KeepDriverLoadedForTheLeakChecker();
  // From here on the destructor owns the display and the context, so no manual cleanup follows.
  std::unique_ptr<EglHeadless> h(new EglHeadless);
  h->display_ = display;
  h->context_ = context;
  h->Resize(width, height);
  return h;
}

EglHeadless::~EglHeadless() {
  // The GL names can only be deleted while their context is still current, so this comes before
  // the context is released.
  if (fbo_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
  }
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

void EglHeadless::Resize(int width, int height) {
  // A zero or negative size becomes 1, so a 0 by 600 request gives a 1 by 600 framebuffer.
  width = width > 0 ? width : 1;
  height = height > 0 ? height : 1;
  if (fbo_ && width == width_ && height == height_) {
    Bind();
    return;
  }
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  width_ = width;
  height_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  // Attaching acts on the bound framebuffer, so it must be bound first.
  Bind();
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void EglHeadless::Bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
}

std::string EglHeadless::RendererName() const {
  const GLubyte* s = glGetString(GL_RENDERER);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace plat
