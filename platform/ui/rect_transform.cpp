/*
 * Computes UI rectangles in pixels by recursing up the hierarchy: Compute asks ParentOf for the
 * surrounding rectangle and scale, and ParentOf calls Compute on the nearest ancestor that has a
 * layout of its own. The recursion ends at a label, a canvas or the bare screen. Nothing is
 * cached, so a result reflects the parents as they are at the call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/screen/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/world_space_label.h"

namespace plat {

PLAT_REGISTER(RectTransform);

namespace {

ScreenRect WholeScreen() {
  return {Vec2(0), Vec2(Screen::Width(), Screen::Height())};
}

void Compute(const Object& o, ScreenRect& rect, Vec2& scale);

// The rectangle and scale that `o` lays out in: the nearest object above it
// with a rect transform or a canvas; the bare screen at the top.
void ParentOf(const Object& o, ScreenRect& rect, Vec2& scale) {
  for (Transform* p = o.Tf().Parent(); p; p = p->Parent()) {
    const Object& po = p->Obj();
    if (po.GetComponent<RectTransform>() || po.GetComponent<Canvas>() ||
        po.GetComponent<WorldSpaceLabel>()) {
      Compute(po, rect, scale);
      return;
    }
  }
  rect = WholeScreen();
  scale = Vec2(1);
}

void Compute(const Object& o, ScreenRect& rect, Vec2& scale) {
  // The order decides for an object with several of these: a label wins over a canvas, and either
  // makes its own rect transform irrelevant here.
  if (const WorldSpaceLabel* w = o.GetComponent<WorldSpaceLabel>()) {
    rect = w->GetScreenRect();
    scale = Vec2(w->PixelScale());
    return;
  }
  if (const Canvas* c = o.GetComponent<Canvas>()) {
    rect = c->GetScreenRect();
    scale = Vec2(c->ScaleFactor());
    return;
  }
  const RectTransform* rt = o.GetComponent<RectTransform>();
  ScreenRect parent;
  Vec2 parentScale;
  ParentOf(o, parent, parentScale);
  if (!rt) {
    rect = parent;
    scale = parentScale;
    return;
  }
  Vec2 a = parent.min + rt->anchorMin * parent.size;
  Vec2 b = parent.min + rt->anchorMax * parent.size;
  // The anchored span is in pixels and sizeDelta in canvas units, so the span is divided by the
  // parent's scale before they are added.
  Vec2 size = (b - a) / parentScale + rt->sizeDelta;
  // The offset uses the parent's scale, so the element's own scale resizes it about the pivot
  // without moving the pivot. In a 1080x1920 parent at scale 2, centred anchors and an x offset of
  // 10 put the pivot at 540 + 20 = 560; a width of 100 becomes 200 pixels, starting at 460.
  Vec2 pivotAt = a + (b - a) * rt->pivot + rt->anchoredPosition * parentScale;
  Vec3 local = o.Tf().LocalScale();
  scale = parentScale * Vec2(local.x, local.y);
  Vec2 pixels = size * scale;
  rect.min = pivotAt - rt->pivot * pixels;
  rect.size = pixels;
}

}  // namespace

void RectTransform::Stretch() {
  anchorMin = Vec2(0);
  anchorMax = Vec2(1);
  sizeDelta = Vec2(0);
  anchoredPosition = Vec2(0);
}

ScreenRect RectTransform::GetScreenRect() const {
  ScreenRect r;
  Vec2 s;
  Compute(Obj(), r, s);
  return r;
}

Vec2 RectTransform::PixelScale() const {
  ScreenRect r;
  Vec2 s;
  Compute(Obj(), r, s);
  return s;
}

Vec2 RectTransform::RectSize() const {
  ScreenRect parent;
  Vec2 parentScale;
  ParentOf(Obj(), parent, parentScale);
  return (anchorMax - anchorMin) * parent.size / parentScale + sizeDelta;
}

Vec2 RectTransform::CanvasScale() const {
  Vec2 s(1);
  for (const Transform* t = &Tf(); t; t = t->Parent()) {
    // Stops before the canvas's own local scale is multiplied in.
    if (t->Obj().GetComponent<Canvas>()) break;
    Vec3 l = t->LocalScale();
    s *= Vec2(l.x, l.y);
  }
  return s;
}

void RectTransform::SetParent(RectTransform* parent, bool keepWorldScale) {
  // Must be read before the move, which changes the chain of parents. An element of scale 1 that
  // goes from a parent of scale 2 to one of scale 1 has before = 2 and now = 1, so its local scale
  // becomes 2. An axis whose new scale is 0 is left alone, to avoid dividing by it.
  Vec2 before = CanvasScale();
  Tf().SetParent(parent ? &parent->Tf() : nullptr, false);
  if (!keepWorldScale) return;
  Vec3 local = Tf().LocalScale();
  Vec2 now = CanvasScale();
  Vec2 fix(now.x != 0 ? before.x / now.x : 1, now.y != 0 ? before.y / now.y : 1);
  Tf().SetLocalScale(Vec3(local.x * fix.x, local.y * fix.y, local.z));
}

void PlacementOf(const Object& object, UiPlacement& out) {
  Compute(object, out.rect, out.pixelScale);
}

}  // namespace plat
