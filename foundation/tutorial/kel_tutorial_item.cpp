/*
 * Holds a step's running state and passes its start and completion to listeners. A handler on the
 * same object, or one given an item by reference, subscribes in Start and gets both events as
 * WhenStarted and WhenCompleted.
 */
#include "foundation/tutorial/kel_tutorial_item.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::tutorial {

PLAT_REGISTER(KelTutorialItemIdentifier);
PLAT_REGISTER(KelTutorialItem);
PLAT_REGISTER(KelTutorialItemHandlerBase);

KelTutorialItemIdentifier* KelTutorialItem::Identifier() {
  if (!identifier) identifier = Obj().GetComponent<KelTutorialItemIdentifier>();
  return identifier.Get();
}

void KelTutorialItem::Execute() {
  // The flags change before the event, so listeners already see the new state.
  isCompleted_ = false;
  isRunning_ = true;
  InvokeOnStarted();
}

// Does not check that the item is running, so each call raises OnCompleted again.
void KelTutorialItem::Complete() {
  isCompleted_ = true;
  isRunning_ = false;
  InvokeOnCompleted();
}

KelTutorialItem* KelTutorialItemHandlerBase::TutorialItem() {
  if (!tutorialItem) tutorialItem = Obj().GetComponent<KelTutorialItem>();
  return tutorialItem.Get();
}

void KelTutorialItemHandlerBase::Start() {
  KelTutorialItem* item = TutorialItem();
  if (!item) return;
  // Kept apart from the public tutorialItem, so OnDestroy removes the tokens from the item they
  // came from even if that field was changed.
  subscribed_ = item;
  completedToken_ = item->OnCompleted.Add([this] { WhenCompleted(); });
  startedToken_ = item->OnStarted.Add([this] { WhenStarted(); });
}

void KelTutorialItemHandlerBase::OnDestroy() {
  if (KelTutorialItem* item = subscribed_.Get()) {
    item->OnCompleted.Remove(completedToken_);
    item->OnStarted.Remove(startedToken_);
  }
}

}  // namespace tulvane::tutorial
