/*
 * Projects a followed 3D point through the main camera and derives the label's box and scale from
 * it. Visible, PixelScale and GetScreenRect all go through Project, so they agree on when the
 * label is hidden.
 */
#include "platform/ui/world_space_label.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/screen/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace plat {

PLAT_REGISTER(WorldSpaceLabel);

// Makes sure the world has a UI system once a label exists.
void WorldSpaceLabel::Awake() {
  GetWorld().RequireSystem<UiSystem>();
}

Vec3 WorldSpaceLabel::WorldPoint() const {
  const Object* o = target.Get();
  return (o ? o->Tf().Position() : Tf().Position()) + offset;
}

bool WorldSpaceLabel::Project(Vec3& screen) const {
  Camera* cam = Camera::Main();
  if (!cam) return false;
  screen = cam->WorldToScreenPoint(WorldPoint());
  return screen.z > cam->nearClipPlane;
}

bool WorldSpaceLabel::Visible() const {
  Vec3 s;
  return Project(s);
}

float WorldSpaceLabel::PixelScale() const {
  float base = Canvas::ScaleFactorFor(Vec2(Screen::Width(), Screen::Height()), referenceResolution,
                                      matchWidthOrHeight);
  Vec3 s;
  // Past this check s.z is beyond the near plane. With referenceDistance 10 and s.z 20 the scale
  // is half of base.
  if (referenceDistance <= 0 || !Project(s)) return base;
  return base * referenceDistance / s.z;
}

ScreenRect WorldSpaceLabel::GetScreenRect() const {
  Vec3 s;
  if (!Project(s)) return {};
  Vec2 px = size * PixelScale();
  return {Vec2(s.x, s.y) - px * 0.5f, px};
}

}  // namespace plat
