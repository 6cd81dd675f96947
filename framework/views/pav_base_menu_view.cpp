/*
 * Fades a canvas group's alpha to 1 or 0 and raises OnShow or OnHide when the tween completes.
 * Show and Hide go through virtual WhenShow and WhenHide, which a subclass can override to start
 * the fade later. Without a group, the event is raised at once and an empty tween returned.
 */
#include "framework/views/pav_base_menu_view.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/canvas_group.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavBaseMenuView);
PLAT_REGISTER(PavGameView);
PLAT_REGISTER(PavInGameView);
PLAT_REGISTER(PavMainMenuView);

plat::CanvasGroup* PavBaseMenuView::CanvasGroup() {
  if (!canvasGroup.Get()) canvasGroup = GetComponent<plat::CanvasGroup>();
  return canvasGroup.Get();
}

void PavBaseMenuView::SetHiddenAtOnce() {
  // Stopped first, so that no waiting routine starts a fade after the running ones are killed.
  StopAllRoutines();
  if (plat::CanvasGroup* group = CanvasGroup()) {
    plat::Tween::KillAll(group->Obj());
    group->SetAlpha(0);
    group->blocksRaycasts = false;
  }
}

plat::Tween PavBaseMenuView::FadeIn() {
  plat::CanvasGroup* group = CanvasGroup();
  if (!group) {
    InvokeOnShow();
    return {};
  }
  group->blocksRaycasts = true;
  plat::Ref<plat::CanvasGroup> held = group;
  plat::Ref<PavBaseMenuView> self = this;
  return group->DoFade(1, kFadeSeconds).SetUpdate(true).OnComplete([self, held] {
    // Set again because a fade-out begun 0.1 s earlier could complete 0.15 s into this fade and
    // clear it.
    if (plat::CanvasGroup* g = held.Get()) g->blocksRaycasts = true;
    if (PavBaseMenuView* v = self.Get()) v->InvokeOnShow();
  });
}

plat::Tween PavBaseMenuView::FadeOut() {
  plat::CanvasGroup* group = CanvasGroup();
  if (!group) {
    InvokeOnHide();
    return {};
  }
  plat::Ref<plat::CanvasGroup> held = group;
  plat::Ref<PavBaseMenuView> self = this;
  return group->DoFade(0, kFadeSeconds).SetUpdate(true).OnComplete([self, held] {
    // Until the fade-out completes, the panel keeps blocking raycasts.
    if (plat::CanvasGroup* g = held.Get()) g->blocksRaycasts = false;
    if (PavBaseMenuView* v = self.Get()) v->InvokeOnHide();
  });
}

plat::Tween PavBaseMenuView::WhenHide() {
  return FadeOut();
}
plat::Tween PavBaseMenuView::WhenShow() {
  return FadeIn();
}

}  // namespace tulvane::hypercasual
