#include "platform/screen/screen.h"

#include "platform/core/world.h"

namespace plat {
namespace {

// A phone held upright until a backend says otherwise.
struct ScreenSize {
  int width = 1080;
  int height = 1920;
};

ScreenSize& Size() {
  return World::Get().Local<ScreenSize>();
}

}  // namespace

int Screen::Width() {
  return Size().width;
}
int Screen::Height() {
  return Size().height;
}
void Screen::SetSize(int width, int height) {
  ScreenSize& s = Size();
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
}

}  // namespace plat
