/*
 * Builds a scrolling list with one panel per level and reports the chosen index to the caller's
 * callback. Initialize makes the panels from the template, wires and locks their buttons, then
 * scrolls to the unlocked level; UpdateUnlocked only sets the locks again. A level opens from its
 * own button or from btnOpenLevel, which takes the list's current panel.
 */
#include "framework/views/pav_levels_view.h"

#include <string>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/scene/loader.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/text.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavLevelView);
PLAT_REGISTER(PavLevelsView);

void PavLevelView::Declare(plat::TypeBuilder<PavLevelView>& t) {
  t.Field("txtValue", &PavLevelView::txtValue)
      .Field("btn", &PavLevelView::btn)
      .Field("value", &PavLevelView::value)
      .Range(0, 1000000)
      .Method("Open", &PavLevelView::Open);
}

void PavLevelView::SetValue(std::int32_t v) {
  value = v;
  if (plat::Text* t = txtValue.Get()) t->SetText(std::to_string(v + 1));
}

void PavLevelView::Initialize(std::function<void()> onOpen) {
  if (plat::Button* b = btn.Get())
    b->onClick.AddListener([onOpen = std::move(onOpen)] {
      if (onOpen) onOpen();
    });
}

void PavLevelView::Lock() {
  if (plat::Button* b = btn.Get()) b->interactable = false;
}

void PavLevelView::UnLock() {
  if (plat::Button* b = btn.Get()) b->interactable = true;
}

void PavLevelView::Open() {
  if (plat::Button* b = btn.Get()) b->onClick.Invoke();
}

void PavLevelsView::Declare(plat::TypeBuilder<PavLevelsView>& t) {
  t.Field("templateLevelView", &PavLevelsView::templateLevelView)
      .Field("scrollSnap", &PavLevelsView::scrollSnap)
      .Field("btnOpenLevel", &PavLevelsView::btnOpenLevel);
}

// Meant to be called once: a second call would append another set of panels and add a second
// listener to btnOpenLevel.
void PavLevelsView::Initialize(std::int32_t unlockedMaxLevelIndex, std::int32_t levelCount,
                               std::function<void(std::int32_t)> onOpenLevel) {
  levelCount_ = levelCount;
  unlockedMaxLevelIndex_ = unlockedMaxLevelIndex;
  plat::ScrollSnap* list = scrollSnap.Get();
  if (plat::Button* b = btnOpenLevel.Get())
    b->onClick.AddListener([this, onOpenLevel] {
      if (plat::ScrollSnap* l = scrollSnap.Get(); l && onOpenLevel) onOpenLevel(l->CurrentPanel());
    });
  if (!list || !templateLevelView) return;
  for (std::int32_t i = 0; i < levelCount_; ++i) {
    plat::Object* panel = list->AddPanel(templateLevelView);
    PavLevelView* view = panel ? panel->GetComponentInChildren<PavLevelView>(true) : nullptr;
    // A panel without a level view keeps its place in the list but gets no entry in Levels, so a
    // position there need not equal the level index; UpdateUnlocked compares Value() for that
    // reason.
    if (!view) continue;
    view->Initialize([onOpenLevel, i] {
      if (onOpenLevel) onOpenLevel(i);
    });
    view->SetValue(i);
    Levels.push_back(view);
    // The limit is inclusive: with an unlocked index of 2 and 5 levels, 0 to 2 stay open and 3 and
    // 4 are locked.
    if (i > unlockedMaxLevelIndex_) view->Lock();
  }
  StartRoutine(GoToPanelRoutine());
}

void PavLevelsView::UpdateUnlocked(std::int32_t unlockedMaxLevelIndex) {
  unlockedMaxLevelIndex_ = unlockedMaxLevelIndex;
  for (auto& ref : Levels) {
    PavLevelView* v = ref.Get();
    if (!v) continue;
    if (v->Value() > unlockedMaxLevelIndex_)
      v->Lock();
    else
      v->UnLock();
  }
}

plat::Routine PavLevelsView::GoToPanelRoutine() {
  co_await plat::WaitForSeconds{kGoToPanelDelay};
  // The index is read after the wait, so an UpdateUnlocked during that half second decides where
  // the list scrolls.
  if (plat::ScrollSnap* list = scrollSnap.Get()) list->ScrollToPanel(unlockedMaxLevelIndex_);
}

}  // namespace tulvane::hypercasual
