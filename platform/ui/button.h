#pragma once
// A clickable element. Clicks run the actions bound in the scene file (a
// declared method of a component, by name) and then the listeners added in
// code. Bound in a scene file:
//
//   "onClick": [{"target": {"component": "UI", "type": "UIManagement"}, "method": "StartButton"}]
//
// A target without "type" names the first component of that object that
// declares the method.

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

namespace plat {

struct UiAction {
  Ref<Component> target;
  std::string method;
};

template <>
struct FieldTraits<UiAction> {
  static void Read(UiAction& v, const Json& j, FieldReader& r);
  static Json Write(const UiAction& v, FieldWriter& w);
};

class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> f) { listeners_.Add(std::move(f)); }
  // The listeners added in code; actions bound in the scene stay.
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t ListenerCount() const { return listeners_.Count(); }
  // Bound actions, then listeners, in the order they were added.
  void Invoke() const;

  std::vector<UiAction> persistent;

 private:
  Event<> listeners_;
};

class Button : public Graphic {
  PLAT_COMPONENT(Button, Graphic)
 public:
  bool interactable = true;
  // Multiplies the colour while the button does not respond.
  Vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  ButtonClickedEvent onClick;

  static void Declare(TypeBuilder<Button>& t);

  // Whether a click would reach it now: interactable, enabled, active, and
  // every canvas group above lets it.
  bool IsInteractable() const;
  // A click from the pointer or from code.
  void Click();

  // Raised for every click that reached a button of the world, before the
  // button's own actions (a click sound, analytics).
  static Event<Button&>& AnyClicked(World& world);

 private:
  std::vector<UiAction> GetActions() const { return onClick.persistent; }
  void SetActions(std::vector<UiAction> a) { onClick.persistent = std::move(a); }
};

}  // namespace plat
