#pragma once
// The size of the current world's screen in pixels. A window backend, an
// input script or a test sets it; cameras, UI layout and input read it.

namespace plat {

class Screen {
 public:
  static int Width();
  static int Height();
  // A size below one pixel is taken as one.
  static void SetSize(int width, int height);
};

}  // namespace plat
