#pragma once
// Puts the UI of its object (texts and images on the same object and the
// rect transforms below it) at the screen point of a 3D position seen by the
// main camera: its own object's position, or a target's, plus an offset.
// Used for labels over scene objects, such as the multiplier signs. The
// label's box is `size` canvas units at the reference resolution; it is
// hidden while the point is behind the camera or there is no camera.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/screen_rect.h"

namespace plat {

class WorldSpaceLabel : public Component {
  PLAT_COMPONENT(WorldSpaceLabel, Component)
 public:
  Ref<Object> target;  // none: this object
  Vec3 offset{0};      // world units
  Vec2 size{200, 80};
  // At this camera distance the label has its nominal size; nearer it grows
  // and farther it shrinks. 0 keeps it the same size at any distance.
  float referenceDistance = 0;
  Vec2 referenceResolution{540, 960};
  float matchWidthOrHeight = 0.5f;

  static void Declare(TypeBuilderFor<WorldSpaceLabel> auto& t) {
    t.Field("target", &WorldSpaceLabel::target)
        .Field("offset", &WorldSpaceLabel::offset)
        .Range(-1e6, 1e6)
        .Field("size", &WorldSpaceLabel::size)
        .Range(0, 100000)
        .Field("referenceDistance", &WorldSpaceLabel::referenceDistance)
        .Range(0, 1e6)
        .Field("referenceResolution", &WorldSpaceLabel::referenceResolution)
        .Range(1, 100000)
        .Field("matchWidthOrHeight", &WorldSpaceLabel::matchWidthOrHeight)
        .Range(0, 1);
  }

  void Awake() override;
  // The followed point in world space.
  Vec3 WorldPoint() const;
  // False while hidden (behind the camera, no camera).
  bool Visible() const;
  // The box centred on the projected point, in pixels.
  ScreenRect GetScreenRect() const;
  // Pixels per canvas unit at the current distance.
  float PixelScale() const;

 private:
  bool Project(Vec3& screen) const;
};

}  // namespace plat
