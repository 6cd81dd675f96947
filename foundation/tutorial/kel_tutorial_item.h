#pragma once
// One step of a tutorial: a component on or near the UI element the step is
// about. It is started by the tutorial controller and completes by its own
// logic (a handler a game writes) or, for auto-handled steps, when the user
// taps the step's target.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace tulvane::tutorial {

class KelTutorialItemIdentifier : public plat::Component {
  PLAT_COMPONENT(KelTutorialItemIdentifier, plat::Component)
 public:
  std::string id;
  static void Declare(plat::TypeBuilderFor<KelTutorialItemIdentifier> auto& t) {
    t.Field("id", &KelTutorialItemIdentifier::id);
  }
  const std::string& Id() const { return id; }
};

class KelTutorialItem : public plat::Component {
  PLAT_COMPONENT(KelTutorialItem, plat::Component)
 public:
  bool isEnabled = true;
  plat::Ref<plat::RectTransform> target;
  plat::Ref<KelTutorialItemIdentifier> identifier;
  std::string Text;  // shown while the item runs
  plat::Event<> OnStarted;
  plat::Event<> OnCompleted;

  static void Declare(plat::TypeBuilderFor<KelTutorialItem> auto& t) {
    t.Field("isEnabled", &KelTutorialItem::isEnabled)
        .Field("target", &KelTutorialItem::target)
        .Field("identifier", &KelTutorialItem::identifier)
        .Field("text", &KelTutorialItem::Text);
  }

  bool IsEnabled() const { return isEnabled; }
  plat::RectTransform* Target() const { return target.Get(); }
  KelTutorialItemIdentifier* Identifier();
  bool IsCompleted() const { return isCompleted_; }
  bool IsRunning() const { return isRunning_; }

  virtual void Complete();
  virtual void Execute();

 protected:
  virtual void InvokeOnCompleted() { OnCompleted.Invoke(); }
  virtual void InvokeOnStarted() { OnStarted.Invoke(); }
  bool isCompleted_ = false;
  bool isRunning_ = false;
};

// The base of a game's step logic: WhenStarted and WhenCompleted follow the
// item's events; the game calls Complete on the item when the goal is met.
class KelTutorialItemHandlerBase : public plat::Component {
  PLAT_COMPONENT(KelTutorialItemHandlerBase, plat::Component)
 public:
  plat::Ref<KelTutorialItem> tutorialItem;
  static void Declare(plat::TypeBuilderFor<KelTutorialItemHandlerBase> auto& t) {
    t.Field("tutorialItem", &KelTutorialItemHandlerBase::tutorialItem);
  }
  KelTutorialItem* TutorialItem();

  void Start() override;
  void OnDestroy() override;

 protected:
  virtual void WhenCompleted() {}
  virtual void WhenStarted() {}

 private:
  plat::Ref<KelTutorialItem> subscribed_;
  plat::Event<>::Token completedToken_ = 0;
  plat::Event<>::Token startedToken_ = 0;
};

}  // namespace tulvane::tutorial
