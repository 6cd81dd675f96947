#pragma once
// A desktop window through SDL2 with an OpenGL 3.3 core context: resizable,
// high-DPI aware, vsync. Mouse and touch events feed an InputState in
// drawable pixels from the bottom left; closing the window asks the world
// to quit; F3 toggles the frame statistics.

#include <memory>
#include <string>
#include <vector>

namespace plat {

class InputState;
class World;

struct WindowSettings {
  std::string title = "Brindle";
  int width = 540;  // in screen points; the drawable may be larger on high-DPI
  int height = 960;
  bool vsync = true;
};

class SdlWindow {
 public:
  // Null, with the reason in `error`, when no display or context is to be had.
  static std::unique_ptr<SdlWindow> Open(const WindowSettings& s, std::string* error = nullptr);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Drains the event queue into `input` (also its screen size).
  void PollEvents(World& world, InputState& input);
  // Binds the window's framebuffer.
  void Bind();
  void Present();
  int DrawableWidth() const { return drawableW_; }
  int DrawableHeight() const { return drawableH_; }
  void SetTitle(const std::string& title);
  // Whether the window has the input focus and is not minimised; the game
  // pauses while it has not.
  bool Focused() const { return focused_; }
  // Sleeps until an event arrives or `ms` pass (a paused game idles here).
  void WaitForEvent(int ms);
  // Flipped by F3.
  bool StatsVisible() const { return stats_; }
  void SetStatsVisible(bool on) { stats_ = on; }
  // The function keys (1 for F1 ... 12 for F12) pressed since the last call,
  // in order; F3 is the window's own and not among them.
  std::vector<int> TakeFunctionKeys() {
    std::vector<int> keys;
    keys.swap(functionKeys_);
    return keys;
  }

 private:
  SdlWindow() = default;
  void UpdateSize();
  void* window_ = nullptr;
  void* context_ = nullptr;
  int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
  bool stats_ = false;
  std::vector<int> functionKeys_;
  bool focused_ = true;
};

}  // namespace plat
