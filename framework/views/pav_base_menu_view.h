#pragma once
// A screen of the framework: a panel faded in and out as a whole through a
// canvas group, on real time (it keeps fading while the game is paused).
// OnShow and OnHide are raised once a fade has completed.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

namespace tulvane::hypercasual {

class PavBaseMenuView : public plat::Component {
  PLAT_COMPONENT(PavBaseMenuView, plat::Component)
 public:
  static constexpr float kFadeSeconds = 0.25f;
  plat::Ref<plat::CanvasGroup> canvasGroup;
  plat::Event<> OnHide;
  plat::Event<> OnShow;

  static void Declare(plat::TypeBuilderFor<PavBaseMenuView> auto& t) {
    t.Field("canvasGroup", &PavBaseMenuView::canvasGroup)
        .Method("Hide", &PavBaseMenuView::Hide)
        .Method("Show", &PavBaseMenuView::Show);
  }

  virtual void Hide() { WhenHide(); }
  virtual void Show() { WhenShow(); }
  // The set group, else the first on this object (kept once found).
  plat::CanvasGroup* CanvasGroup();
  // Hidden without a fade, its waits and fades dropped (a view kept across
  // levels, put away when a level is left).
  virtual void SetHiddenAtOnce();

 protected:
  virtual void InvokeOnHide() { OnHide.Invoke(); }
  virtual void InvokeOnShow() { OnShow.Invoke(); }
  // The fade they start, or an empty tween.
  virtual plat::Tween WhenHide();
  virtual plat::Tween WhenShow();
  // The fades themselves, for views that start them later.
  plat::Tween FadeIn();
  plat::Tween FadeOut();
};

class PavGameView : public PavBaseMenuView {
  PLAT_COMPONENT(PavGameView, PavBaseMenuView)
 public:
  static void Declare(plat::TypeBuilderFor<PavGameView> auto&) {}
};

// The in-level panel, which gives way to the end-of-level view.
class PavInGameView : public PavBaseMenuView {
  PLAT_COMPONENT(PavInGameView, PavBaseMenuView)
 public:
  static void Declare(plat::TypeBuilderFor<PavInGameView> auto&) {}
};

class PavMainMenuView : public plat::Component {
  PLAT_COMPONENT(PavMainMenuView, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<PavMainMenuView> auto&) {}
};

}  // namespace tulvane::hypercasual
