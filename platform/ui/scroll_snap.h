#pragma once
// A horizontal list of panels (the children of this object that have a rect
// transform, in sibling order) that snaps to one panel at a time. Panel i sits
// i spacings to the right of panel 0; scrolling moves them all. A drag
// scrolls with the pointer; on release the list settles on the nearest
// panel, or on the next one in the drag's direction after a swipe. Runs on
// unscaled time, so it works in a paused game.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace plat {

class Template;
class Object;

class ScrollSnap : public Component {
  PLAT_COMPONENT(ScrollSnap, Component)
 public:
  // Canvas units between panels; 0 uses the list's own width.
  float panelSpacing = 0;
  // How fast the list settles: the remaining distance shrinks by e each
  // 1/snapSpeed seconds.
  float snapSpeed = 12;
  // A drag longer than this (canvas units) moves to the next panel.
  float swipeThreshold = 60;
  int startingPanel = 0;
  // Panel index, once the list heads for a different panel.
  Event<int> onPanelChanged;

  static void Declare(TypeBuilderFor<ScrollSnap> auto& t) {
    t.Field("panelSpacing", &ScrollSnap::panelSpacing)
        .Range(0, 100000)
        .Field("snapSpeed", &ScrollSnap::snapSpeed)
        .Range(0, 100000)
        .Field("swipeThreshold", &ScrollSnap::swipeThreshold)
        .Range(0, 100000)
        .Field("startingPanel", &ScrollSnap::startingPanel)
        .Range(0, 1000000)
        .Method("NextPanel", &ScrollSnap::NextPanel)
        .Method("PreviousPanel", &ScrollSnap::PreviousPanel);
  }

  void Start() override;

  // A new panel from a template, after the last one.
  Object* AddPanel(const std::shared_ptr<Template>& panelTemplate);
  std::vector<Object*> Panels() const;
  int PanelCount() const { return static_cast<int>(Panels().size()); }
  // The panel the list rests on or heads for; -1 with no panels.
  int CurrentPanel() const;
  // Clamped to the panels there are. Instant jumps there at once.
  void ScrollToPanel(int index, bool instant = false);
  void NextPanel() { ScrollToPanel(CurrentPanel() + 1); }
  void PreviousPanel() { ScrollToPanel(CurrentPanel() - 1); }
  // Canvas units from panel 0 to the view's centre.
  float ScrollPosition() const { return scroll_; }
  bool Settled() const;
  float Spacing() const;

  // Fed by the UI system.
  void BeginDrag(Vec2 screenPoint);
  void Drag(Vec2 screenPoint);
  void EndDrag();
  bool Dragging() const { return dragging_; }
  void Step(float unscaledDeltaTime);

 private:
  void SetTarget(int index);
  void Place();
  float scroll_ = 0;
  int target_ = 0;
  bool dragging_ = false;
  Vec2 dragStart_{0};
  float dragStartScroll_ = 0;
  int dragStartPanel_ = 0;
};

}  // namespace plat
