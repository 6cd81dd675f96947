/*
 * Opens an SDL2 window with its OpenGL context and turns SDL's event queue into pointer events,
 * quit requests, focus state and function keys. Open returns a window only when every step has
 * worked; after that the owner polls, binds the framebuffer, draws and presents. PollEvents keeps
 * the window and drawable sizes current, and the coordinate conversions depend on them.
 */
#include "platform/gfx/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <epoxy/gl.h>

#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/screen/screen.h"

namespace plat {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& s, std::string* error) {
#ifdef __linux__
  // Without a desktop session SDL falls back to drivers that show nothing
  // (or wait on a console); only an explicit SDL_VIDEODRIVER asks for those.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    if (error) *error = "no DISPLAY or WAYLAND_DISPLAY";
    return nullptr;
  }
#endif
  // Keeps SDL from making touch events out of mouse events, which would report one click both as
  // mouse and as finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    // The message is copied before the subsystem shuts down, because the driver name belongs to
    // SDL.
    if (error) *error = std::string("only the '") + driver + "' video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // These have to be set before the window and context are created; later changes would not affect
  // either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow(
      s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    // The error text is taken before the cleanup calls, which could replace it.
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    if (error) *error = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Applies to the current context, which SDL_GL_CreateContext has just made this one.
  SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
  // The constructor is private, so make_unique cannot reach it. The object is made only once both
  // handles exist, which lets the destructor release them unconditionally.
  std::unique_ptr<SdlWindow> win(new SdlWindow);
  win->window_ = w;
  win->context_ = ctx;
  win->UpdateSize();
  return win;
}

// Releases in reverse order of creation, and the quit balances the SDL_InitSubSystem in Open, as
// SDL counts references to a subsystem.
SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::UpdateSize() {
  auto* w = static_cast<SDL_Window*>(window_);
  SDL_GetWindowSize(w, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(w, &drawableW_, &drawableH_);
}

void SdlWindow::PollEvents(World& world, InputState& input) {
  auto* win = static_cast<SDL_Window*>(window_);
  // Refreshed before the queue is read, so positions are scaled with current sizes even when no
  // resize event is waiting.
  UpdateSize();
  Screen::SetSize(drawableW_, drawableH_);
  // Window points to drawable pixels, y up from the bottom.
  auto toPixels = [&](int x, int y) {
    // With a 540 x 960 window and a 1080 x 1920 drawable both scales are 2, so (100, 200) becomes
    // (200, (960 - 200) * 2) = (200, 1520). A zero window size falls back to 1 to avoid dividing
    // by zero.
    float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1;
    float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1;
    return Vec2(x * sx, (windowH_ - y) * sy);
  };
  // Left is 0, right is 1, and the middle button and any extra ones share 2.
  auto button = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2; };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == SDL_GetWindowID(win))
          world.RequestQuit();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          focused_ = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
          focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // Updated in the middle of the queue, so that events behind this one in the same loop
          // are converted with the new size.
          UpdateSize();
          Screen::SetSize(drawableW_, drawableH_);
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, or holding F3 would make the statistics flicker.
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
          stats_ = !stats_;
        } else if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12 && !e.key.repeat) {
          // SDL numbers F1 to F12 consecutively, so F5 gives 4 + 1 = 5.
          functionKeys_.push_back(static_cast<int>(e.key.keysym.sym - SDLK_F1) + 1);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        PointerEvent p;
        p.type = e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::kDown : PointerEventType::kUp;
        p.source = PointerSource::kMouse;
        p.id = button(e.button.button);
        p.position = toPixels(e.button.x, e.button.y);
        // SDL gives this mouse id to events it derives from touches; the flag lets the receiver
        // tell them from real mouse input.
        p.synthetic = e.button.which == SDL_TOUCH_MOUSEID;
        input.Push(p);
        break;
      }
      case SDL_MOUSEMOTION: {
        PointerEvent p;
        p.type = PointerEventType::kMove;
        p.position = toPixels(e.motion.x, e.motion.y);
        p.synthetic = e.motion.which == SDL_TOUCH_MOUSEID;
        input.Push(p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        PointerEvent p;
        p.type = e.type == SDL_FINGERDOWN ? PointerEventType::kDown
                 : e.type == SDL_FINGERUP ? PointerEventType::kUp
                                          : PointerEventType::kMove;
        p.source = PointerSource::kTouch;
        p.id = static_cast<int>(e.tfinger.fingerId);
        // Touch coordinates are fractions of the window, y down.
        p.position = Vec2(e.tfinger.x * drawableW_, (1.0f - e.tfinger.y) * drawableH_);
        input.Push(p);
        break;
      }
      default:
        break;
    }
  }
}

// Selects the default framebuffer and makes its back buffer the source for pixel reads. Read the
// pixels before Present, since the back buffer's contents are undefined after a swap.
void SdlWindow::Bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
}

void SdlWindow::Present() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// With a null event SDL leaves what arrived in the queue, so the next PollEvents still receives
// it.
void SdlWindow::WaitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

void SdlWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

}  // namespace plat
