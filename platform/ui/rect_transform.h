#pragma once
// The placement of a UI element inside its parent's rectangle (or the
// canvas's): anchors as fractions of the parent, a pivot as a fraction of
// itself, a size added to the anchored span and a position of the pivot from
// the anchor point, in canvas units. The object's local scale scales the
// element about its pivot and carries to its children; the canvas turns
// canvas units into pixels.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace plat {

class RectTransform : public Component {
  PLAT_COMPONENT(RectTransform, Component)
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100};
  Vec2 anchoredPosition{0};

  static void Declare(TypeBuilderFor<RectTransform> auto& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Range(-100, 100)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Range(-100, 100)
        .Field("pivot", &RectTransform::pivot)
        .Range(-100, 100)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Range(-1e6, 1e6)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Range(-1e6, 1e6);
  }

  // Anchors spanning the whole parent, no size or offset of its own.
  void Stretch();

  // The rectangle on the current screen, computed from the parents now.
  ScreenRect GetScreenRect() const;
  // Pixels per canvas unit for this element: the canvas scale times the local
  // scales from the canvas down to this element.
  Vec2 PixelScale() const;
  bool ContainsScreenPoint(Vec2 screenPoint) const { return GetScreenRect().Contains(screenPoint); }
  // The size in canvas units (before this element's own scale).
  Vec2 RectSize() const;

  // Moves under another element (none: the root of the scene). With
  // keepWorldScale the element keeps its size on screen by taking over the
  // scale difference in its local scale.
  void SetParent(RectTransform* parent, bool keepWorldScale = true);
  // The scale of this element relative to its canvas.
  Vec2 CanvasScale() const;
};

// The rectangle and pixel scale of a UI object: from its world-space label,
// canvas or rect transform; else its nearest such parent's; else the whole
// screen at one pixel per unit.
struct UiPlacement {
  ScreenRect rect;
  Vec2 pixelScale{1};
};
void PlacementOf(const Object& object, UiPlacement& out);

}  // namespace plat
