/*
 * Slides a row of panels sideways and settles on one of them. The state is a scroll offset in
 * canvas units and a target index; panel i sits at i * spacing minus the offset, which Place
 * writes into the panels. A drag moves the offset directly, EndDrag picks a target from it, and
 * Step then eases the offset towards that target.
 */
#include "platform/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/scene/loader.h"
#include "platform/ui/rect_transform.h"

namespace plat {

PLAT_REGISTER(ScrollSnap);

void ScrollSnap::Start() {
  ScrollToPanel(startingPanel, true);
}

Object* ScrollSnap::AddPanel(const std::shared_ptr<Template>& panelTemplate) {
  if (!panelTemplate) throw Error("ScrollSnap::AddPanel: no template");
  Object* panel = Instantiate(panelTemplate, &Tf());
  // Panels lists only children with a rect transform, so without one the new panel would be
  // neither counted nor placed.
  if (!panel->GetComponent<RectTransform>()) panel->AddComponent<RectTransform>();
  Place();
  return panel;
}

std::vector<Object*> ScrollSnap::Panels() const {
  std::vector<Object*> out;
  for (Transform* c : Tf().Children())
    if (!c->Obj().IsDestroyed() && c->Obj().GetComponent<RectTransform>()) out.push_back(&c->Obj());
  return out;
}

float ScrollSnap::Spacing() const {
  if (panelSpacing > 0) return panelSpacing;
  // The lower bound of 1 keeps a collapsed element from giving a zero spacing, which other methods
  // divide by.
  if (auto* rt = GetComponent<RectTransform>()) return std::max(rt->RectSize().x, 1.0f);
  UiPlacement p;
  PlacementOf(Obj(), p);
  return std::max(p.rect.size.x / std::max(p.pixelScale.x, 1e-6f), 1.0f);
}

int ScrollSnap::CurrentPanel() const {
  int n = PanelCount();
  if (n == 0) return -1;
  // During a drag the nearest panel is reported, while the target stays as it was until release.
  if (dragging_) return std::clamp(static_cast<int>(std::lround(scroll_ / Spacing())), 0, n - 1);
  return std::clamp(target_, 0, n - 1);
}

void ScrollSnap::SetTarget(int index) {
  int n = PanelCount();
  int clamped = n == 0 ? 0 : std::clamp(index, 0, n - 1);
  bool changed = clamped != target_;
  target_ = clamped;
  // Raised after the target is stored, and only when the clamped index differs, so asking for a
  // panel past the end while on the last one raises nothing.
  if (changed) onPanelChanged.Invoke(target_);
}

void ScrollSnap::ScrollToPanel(int index, bool instant) {
  // Cancels a drag in progress; later Drag and EndDrag calls do nothing until the next BeginDrag.
  dragging_ = false;
  SetTarget(index);
  if (instant) scroll_ = static_cast<float>(target_) * Spacing();
  Place();
}

bool ScrollSnap::Settled() const {
  return !dragging_ && std::abs(scroll_ - static_cast<float>(target_) * Spacing()) < 1e-3f;
}

void ScrollSnap::BeginDrag(Vec2 screenPoint) {
  dragging_ = true;
  dragStart_ = screenPoint;
  dragStartScroll_ = scroll_;
  dragStartPanel_ = CurrentPanel();
}

void ScrollSnap::Drag(Vec2 screenPoint) {
  if (!dragging_) return;
  UiPlacement p;
  PlacementOf(Obj(), p);
  float dx = (screenPoint.x - dragStart_.x) / std::max(p.pixelScale.x, 1e-6f);
  float last = std::max(0, PanelCount() - 1) * Spacing();
  // Past either end the list follows at half speed.
  float s = dragStartScroll_ - dx;
  // The offset is recomputed from the start of the drag on each call, so the halving does not
  // build up: a pull 100 units past the start shows as -50.
  if (s < 0) s *= 0.5f;
  if (s > last) s = last + (s - last) * 0.5f;
  scroll_ = s;
  Place();
}

void ScrollSnap::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  float moved = scroll_ - dragStartScroll_;
  int goal = static_cast<int>(std::lround(scroll_ / Spacing()));
  // A short swipe still turns the page. With a spacing of 500, a threshold of 50 and a drag from
  // 500 to 620, rounding gives panel 1 again, but the 120 moved makes the goal 2.
  if (goal == dragStartPanel_ && std::abs(moved) > swipeThreshold) goal += moved > 0 ? 1 : -1;
  SetTarget(goal);
}

void ScrollSnap::Step(float dt) {
  if (!dragging_) {
    float goal = static_cast<float>(target_) * Spacing();
    // Exponential easing makes the motion independent of frame rate: two half steps cover as much
    // as one whole step. A snapSpeed of 10 and a dt of 0.1 cover about 63% of the remaining
    // distance.
    float k = 1 - std::exp(-std::max(snapSpeed, 0.0f) * std::max(dt, 0.0f));
    scroll_ += (goal - scroll_) * k;
    // The easing alone only approaches the goal; this ends it, so that Settled can become true
    // promptly.
    if (std::abs(goal - scroll_) < 0.5f) scroll_ = goal;
  }
  Place();
}

void ScrollSnap::Place() {
  float spacing = Spacing();
  std::vector<Object*> panels = Panels();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    auto* rt = panels[i]->GetComponent<RectTransform>();
    rt->anchoredPosition.x = static_cast<float>(i) * spacing - scroll_;
  }
}

}  // namespace plat
