/*
 * Walks the UI depth first and hands each active object to a visitor, along with its placement and
 * the state inherited from above. WalkCanvases picks and sorts the root canvases, and Walk
 * recurses below each one. WalkUi puts the world-space labels before them, so canvases end up on
 * top.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/world_space_label.h"

namespace plat {

namespace {

// The node is passed by value, so what a branch changes in clip, alpha or flags never reaches its
// siblings. An inactive object ends its whole branch.
void Walk(Object& o, UiNode node, const std::function<void(const UiNode&)>& visit) {
  if (!o.ActiveInHierarchy()) return;
  node.object = &o;
  UiPlacement p;
  PlacementOf(o, p);
  node.rect = p.rect;
  node.pixelScale = p.pixelScale;
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A flag turned off above cannot be
    // turned on again below.
    node.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    node.interactable = node.interactable && g->interactable;
  }
  visit(node);
  // The list itself keeps the outer clip; only its children are cut to its rect.
  UiNode child = node;
  if (auto* s = o.GetComponent<ScrollSnap>(); s && s->Enabled())
    child.clip = node.clip.Intersect(node.rect);
  for (Transform* c : o.Tf().Children()) Walk(c->Obj(), child, visit);
}

void WalkCanvases(const World& world, const std::function<void(const UiNode&)>& visit) {
  ScreenRect screen{Vec2(0), Vec2(1e9f)};
  std::vector<Canvas*> roots;
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    if (!c->IsActiveAndEnabled()) continue;
    Transform* p = c->Tf().Parent();
    // A canvas below another is reached through the outer one; as a root it would be visited
    // twice.
    if (p && Canvas::Of(p->Obj())) continue;
    roots.push_back(c);
  }
  // Stable, so canvases with equal sorting order keep the order in which they were found.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) {
    UiNode n;
    n.clip = screen;
    // Groups above the canvas count too.
    if (Transform* p = c->Tf().Parent()) {
      GroupState g = GroupStateOf(p->Obj());
      n.alpha = g.alpha;
      n.blocksRaycasts = g.blocksRaycasts;
      n.interactable = g.interactable;
    }
    Walk(c->Obj(), n, visit);
  }
}
}  // namespace

void WalkScreenUi(const World& world, const std::function<void(const UiNode&)>& visit) { WalkCanvases(world, visit); }

void WalkUi(const World& world, const std::function<void(const UiNode&)>& visit) {
  ScreenRect screen{Vec2(0), Vec2(1e9f)};
  for (WorldSpaceLabel* w : world.FindObjectsOfType<WorldSpaceLabel>()) {
    if (!w->IsActiveAndEnabled() || !w->Visible()) continue;
    // Nested inside another label's branch: walked with it.
    Transform* up = w->Tf().Parent();
    bool nested = false;
    // Climbs until an ancestor with a label turns up or the parents run out.
    for (; up && !nested; up = up->Parent())
      nested = up->Obj().GetComponent<WorldSpaceLabel>() != nullptr;
    if (nested) continue;
    UiNode n;
    n.clip = screen;
    n.worldSpace = true;
    Walk(w->Obj(), n, visit);
  }
  WalkCanvases(world, visit);
}


}  // namespace plat
