#pragma once
// The root of screen-space UI. Its rectangle is the whole screen; canvas
// units are scaled to pixels so that a layout made for the reference
// resolution holds on other screens: the scale blends (in log space) between
// matching the width (0) and matching the height (1).

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace plat {

class Canvas : public Component {
  PLAT_COMPONENT(Canvas, Component)
 public:
  Vec2 referenceResolution{540, 960};
  float matchWidthOrHeight = 0.5f;
  // Canvases draw, and take the pointer, in this order; higher on top.
  int sortingOrder = 0;

  static void Declare(TypeBuilderFor<Canvas> auto& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Range(1, 100000)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Range(0, 1)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Range(-32768, 32767);
  }

  // Makes sure the world runs its UI system.
  void Awake() override;

  // Pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  ScreenRect GetScreenRect() const;
  // The canvas an object belongs to: the nearest one at or above it.
  static Canvas* Of(const Object& object);
};

}  // namespace plat
