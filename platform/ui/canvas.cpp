/*
 * Supplies the screen rectangle and the pixels-per-unit scale that UI layout starts from. Both are
 * worked out from the current screen size on each call, so a resize needs no notification.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/screen/screen.h"
#include "platform/ui/ui_system.h"

namespace plat {

PLAT_REGISTER(Canvas);

void Canvas::Awake() {
  GetWorld().RequireSystem<UiSystem>();
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0) return 1;
  float t = std::clamp(match, 0.0f, 1.0f);
  // A screen of 1080x480 against 540x960 gives logs of 1 and -1. A match of 0.5 blends them to 0,
  // a scale of 1, where a plain average of 2 and 0.5 would give 1.25.
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * t);
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(Vec2(Screen::Width(), Screen::Height()), referenceResolution,
                        matchWidthOrHeight);
}

ScreenRect Canvas::GetScreenRect() const {
  return {Vec2(0), Vec2(Screen::Width(), Screen::Height())};
}

Canvas* Canvas::Of(const Object& object) {
  return object.GetComponentInParent<Canvas>(true);
}

}  // namespace plat
