/*
 * Runs the tutorial as a small state machine driven by button clicks, item events and the pointer.
 * Open resets the state and wires the buttons, and NextTutorialItem then moves index_ on, called
 * by OK or by the current item's OnCompleted. Update only turns taps into a Complete on the item
 * or into quitting, so the advance itself comes back through the event. Close puts the panel back
 * under its first parent and hides the object. At most one item is subscribed to at a time, and
 * Unsubscribe must run before currentItem_ is replaced.
 */
#include "foundation/tutorial/kel_tutorial_controller.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace plat {

void FieldTraits<tulvane::tutorial::KelTutorialItemDefinition>::Read(
    tulvane::tutorial::KelTutorialItemDefinition& v, const Json& j, FieldReader& r) {
  if (!j.is_object()) detail::WrongType("an object", j);
  // Clears what v held before, so a key missing from the JSON gives the default and not an old
  // value: without "isEnabled" the step is enabled, and without "target" it has none.
  v = {};
  v.id = j.value("id", std::string{});
  v.isEnabled = j.value("isEnabled", true);
  v.isAutoHandled = j.value("isAutoHandled", true);
  if (j.contains("tutorialItem"))
    FieldTraits<Ref<tulvane::tutorial::KelTutorialItem>>::Read(v.tutorialItem, j["tutorialItem"],
                                                               r);
  if (j.contains("target")) FieldTraits<Ref<RectTransform>>::Read(v.target, j["target"], r);
  if (j.contains("pnlInfoPoint"))
    FieldTraits<Ref<RectTransform>>::Read(v.pnlInfoPoint, j["pnlInfoPoint"], r);
  if (j.contains("indicatorPoint"))
    FieldTraits<Ref<RectTransform>>::Read(v.indicatorPoint, j["indicatorPoint"], r);
}

Json FieldTraits<tulvane::tutorial::KelTutorialItemDefinition>::Write(
    const tulvane::tutorial::KelTutorialItemDefinition& v, FieldWriter& w) {
  return Json{{"id", v.id},
              {"tutorialItem", w.WriteComponent(v.tutorialItem.Get())},
              {"isEnabled", v.isEnabled},
              {"isAutoHandled", v.isAutoHandled},
              {"target", w.WriteComponent(v.target.Get())},
              {"pnlInfoPoint", w.WriteComponent(v.pnlInfoPoint.Get())},
              {"indicatorPoint", w.WriteComponent(v.indicatorPoint.Get())}};
}

}  // namespace plat

namespace tulvane::tutorial {

PLAT_REGISTER(KelTutorialController);

void KelTutorialController::Declare(plat::TypeBuilder<KelTutorialController>& t) {
  t.Field("tutorialItemDefinitions", &KelTutorialController::tutorialItemDefinitions)
      .Field("pnlInfo", &KelTutorialController::pnlInfo)
      .Field("btnOk", &KelTutorialController::btnOk)
      .Field("btnQuit", &KelTutorialController::btnQuit)
      .Field("txtInfo", &KelTutorialController::txtInfo)
      .Field("txtTitle", &KelTutorialController::txtTitle)
      .Field("indicator", &KelTutorialController::indicator)
      .Method("Open", &KelTutorialController::Open)
      .Method("Close", &KelTutorialController::Close);
}

void KelTutorialController::OnEnable() {
  Open();
}

// Can be called again at any time, even in the middle of a step. It leaves index_ at -1, so no
// step runs until OK is pressed.
void KelTutorialController::Open() {
  // Comes first because it needs the old currentItem_ to remove the listener from.
  Unsubscribe();
  // Without this, a second Open would add a second listener and one press of OK would advance two
  // steps. It also drops listeners added elsewhere, so those have to be added after Open.
  if (btnOk) btnOk->onClick.RemoveAllListeners();
  if (btnQuit) btnQuit->onClick.RemoveAllListeners();
  index_ = -1;
  isWaitingForTouchEnd_ = false;
  currentItemDefinition_ = nullptr;
  currentItem_ = nullptr;
  // Remembered now, before the first step moves the panel under its own point; Close needs it to
  // put the panel back.
  plat::Transform* parent = pnlInfo ? pnlInfo->Tf().Parent() : nullptr;
  initialInfoPanelParent_ = parent ? parent->Obj().GetComponent<plat::RectTransform>() : nullptr;
  if (btnOk) btnOk->onClick.AddListener([this] { NextTutorialItem(); });
  if (btnQuit) btnQuit->onClick.AddListener([this] { Close(); });
}

void KelTutorialController::Close() {
  Unsubscribe();
  // With no definition AwaitedTarget gives none, so Update ignores the pointer from here on.
  // currentItem_ keeps its value until the next Open or step.
  currentItemDefinition_ = nullptr;
  isWaitingForTouchEnd_ = false;
  if (indicator) indicator->Obj().SetActive(false);
  if (pnlInfo) {
    pnlInfo->SetParent(initialInfoPanelParent_.Get());
    pnlInfo->Tf().SetLocalPosition({0, 0, 0});
    pnlInfo->Tf().SetLocalRotation(plat::Identity());
    pnlInfo->anchoredPosition = {0, 0};
  }
  // A step hides OK, so quitting in the middle of one must show it again for the next opening.
  if (btnOk) btnOk->Obj().SetActive(true);
  Obj().SetActive(false);
  OnClosed.Invoke();
}

void KelTutorialController::SetInitialInfoText(const std::string& text) {
  if (txtInfo) txtInfo->text = text;
}

void KelTutorialController::SetTitleText(const std::string& text) {
  if (txtTitle) txtTitle->text = text;
}

// Token 0 means not subscribed, which makes a repeated call harmless. An item destroyed meanwhile
// reads as none and is passed over.
void KelTutorialController::Unsubscribe() {
  if (KelTutorialItem* item = currentItem_.Get(); item && completedToken_)
    item->OnCompleted.Remove(completedToken_);
  completedToken_ = 0;
}

// Looks in three places, in this order: the definition's direct reference, the object whose
// identifier has the step's id, and the object of the step's target.
KelTutorialItem* KelTutorialController::FindItem(const KelTutorialItemDefinition& d) const {
  if (d.tutorialItem) return d.tutorialItem.Get();
  for (KelTutorialItemIdentifier* ident :
       GetWorld().FindObjectsOfType<KelTutorialItemIdentifier>(true)) {
    if (ident->Id() != d.id) continue;
    if (auto* item = ident->Obj().GetComponent<KelTutorialItem>()) return item;
    // Only the first identifier with this id is tried; if its object has no item, the search falls
    // through to the target.
    break;
  }
  return d.target ? d.target->Obj().GetComponent<KelTutorialItem>() : nullptr;
}

void KelTutorialController::PlaceAt(plat::RectTransform* element, plat::RectTransform* point) {
  if (!element) return;
  element->Obj().SetActive(true);
  // Without a point the element is shown but stays where the previous step left it.
  if (!point) return;
  element->SetParent(point, true);
  element->Tf().SetLocalPosition({0, 0, 0});
  element->Tf().SetLocalRotation(plat::Identity());
  element->anchoredPosition = {0, 0};
}

// Advances to the next step that is enabled, looping past disabled ones. With three steps index_
// goes 0, 1, 2 for the steps, 3 for the last text and 4 to close; with no steps the first OK shows
// the last text and the second closes.
void KelTutorialController::NextTutorialItem() {
  const int count = static_cast<int>(tutorialItemDefinitions.size());
  for (;;) {
    Unsubscribe();
    isWaitingForTouchEnd_ = false;
    ++index_;
    if (index_ == count) {
      // Through: the last text with OK, which closes on its next press.
      currentItemDefinition_ = nullptr;
      if (btnOk) btnOk->Obj().SetActive(true);
      if (indicator) indicator->Obj().SetActive(false);
      if (txtInfo) txtInfo->text = lastInfoText_;
      return;
    }
    if (index_ > count) {
      Close();
      return;
    }
    const KelTutorialItemDefinition& d = tutorialItemDefinitions[static_cast<std::size_t>(index_)];
    // A step can be switched off in its definition or, further down, on the item itself; the first
    // check saves the search for the item.
    if (!d.IsEnabled()) continue;
    KelTutorialItem* item = FindItem(d);
    currentItem_ = item;
    if (!item) {
      // Nothing could run this step or bring back OK: end instead of sticking.
      plat::Log::Error("KelTutorialController: no tutorial item for step " +
                       std::to_string(index_) + " (id '" + d.id + "'); the tutorial ends");
      Close();
      return;
    }
    if (!item->IsEnabled()) continue;
    // Points into tutorialItemDefinitions, so the vector must not be resized or reassigned while a
    // step is running.
    currentItemDefinition_ = &d;
    // Hidden so that the step can be passed only by completing its item.
    if (btnOk) btnOk->Obj().SetActive(false);
    PlaceAt(indicator.Get(), d.IndicatorPoint());
    PlaceAt(pnlInfo.Get(), d.InfoPanelPoint());
    // Subscribed before Execute, so that an item completing during Execute is still heard.
    completedToken_ = item->OnCompleted.Add([this] { NextTutorialItem(); });
    item->Execute();
    if (txtInfo) txtInfo->text = item->Text;
    return;
  }
}

// The definition's target wins over the item's own, so one item can be given another target in a
// particular tutorial.
plat::RectTransform* KelTutorialController::CurrentItemTarget() const {
  if (currentItemDefinition_ && currentItemDefinition_->Target())
    return currentItemDefinition_->Target();
  if (KelTutorialItem* item = currentItem_.Get()) return item->Target();
  return nullptr;
}

// None before the first OK, during steps that are not auto-handled and after the last step; in
// those phases a tap outside cannot quit.
plat::RectTransform* KelTutorialController::AwaitedTarget() const {
  if (!currentItemDefinition_ || !currentItemDefinition_->IsAutoHandled()) return nullptr;
  return CurrentItemTarget();
}

void KelTutorialController::Update() {
  plat::RectTransform* target = AwaitedTarget();
  if (!target) return;
  if (!isWaitingForTouchEnd_) {
    if (plat::Input::PointerDown()) {
      if (target->ContainsScreenPoint(plat::Input::PointerPosition())) {
        isWaitingForTouchEnd_ = true;
      } else if (btnQuit) {
        // Goes through the button's event, so its other listeners run as well as the Close added
        // by Open.
        btnQuit->onClick.Invoke();
      } else {
        Close();
      }
    }
    return;
  }
  if (plat::Input::PointerReleased()) {
    // The release counts wherever it happens, as only the start of the tap is tested against the
    // target.
    isWaitingForTouchEnd_ = false;
    if (KelTutorialItem* item = currentItem_.Get()) item->Complete();
  }
}

}  // namespace tulvane::tutorial
