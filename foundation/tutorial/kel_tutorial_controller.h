#pragma once
// Walks the user through a list of steps over the UI. Enabling the panel's
// object opens the tutorial; OK starts the first step. Each step moves the
// indicator and the information panel to its points and runs its item; an
// auto-handled step completes when a tap that began inside its target ends,
// and a tap that begins outside it quits. After the last step the last text
// shows until OK closes the panel. A step whose item cannot be found ends
// the tutorial with a logged error rather than leaving it stuck.

#include <string>
#include <vector>

#include "foundation/tutorial/kel_tutorial_item.h"
#include "platform/core/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tulvane::tutorial {

struct KelTutorialItemDefinition {
  std::string id;
  plat::Ref<KelTutorialItem> tutorialItem;
  bool isEnabled = true;
  bool isAutoHandled = true;
  plat::Ref<plat::RectTransform> target;
  plat::Ref<plat::RectTransform> pnlInfoPoint;
  plat::Ref<plat::RectTransform> indicatorPoint;

  const std::string& Id() const { return id; }
  KelTutorialItem* TutorialItem() const { return tutorialItem.Get(); }
  bool IsEnabled() const { return isEnabled; }
  bool IsAutoHandled() const { return isAutoHandled; }
  plat::RectTransform* Target() const { return target.Get(); }
  plat::RectTransform* InfoPanelPoint() const { return pnlInfoPoint.Get(); }
  plat::RectTransform* IndicatorPoint() const { return indicatorPoint.Get(); }
};

}  // namespace tulvane::tutorial

namespace plat {
template <>
struct FieldTraits<tulvane::tutorial::KelTutorialItemDefinition> {
  static void Read(tulvane::tutorial::KelTutorialItemDefinition& v, const Json& j, FieldReader& r);
  static Json Write(const tulvane::tutorial::KelTutorialItemDefinition& v, FieldWriter& w);
};
}  // namespace plat

namespace tulvane::tutorial {

class KelTutorialController : public plat::Component {
  PLAT_COMPONENT(KelTutorialController, plat::Component)
 public:
  std::vector<KelTutorialItemDefinition> tutorialItemDefinitions;
  plat::Ref<plat::RectTransform> pnlInfo;
  plat::Ref<plat::Button> btnOk;
  plat::Ref<plat::Button> btnQuit;
  plat::Ref<plat::Text> txtInfo;
  plat::Ref<plat::Text> txtTitle;
  plat::Ref<plat::RectTransform> indicator;
  // Raised by Close, after the panel is hidden.
  plat::Event<> OnClosed;

  static void Declare(plat::TypeBuilder<KelTutorialController>& t);

  virtual void Close();
  virtual void Open();
  virtual void SetInitialInfoText(const std::string& text);
  virtual void SetLastInfoText(const std::string& text) { lastInfoText_ = text; }
  virtual void SetTitleText(const std::string& text);

  int Index() const { return index_; }
  KelTutorialItem* CurrentItem() const { return currentItem_.Get(); }
  // The rectangle the current step waits for a tap in, if any (auto-handled steps).
  plat::RectTransform* AwaitedTarget() const;

  void OnEnable() override;
  void Update() override;

 private:
  void NextTutorialItem();
  KelTutorialItem* FindItem(const KelTutorialItemDefinition& d) const;
  plat::RectTransform* CurrentItemTarget() const;
  void PlaceAt(plat::RectTransform* element, plat::RectTransform* point);
  void Unsubscribe();

  bool isWaitingForTouchEnd_ = false;
  int index_ = -1;
  std::string lastInfoText_;
  plat::Ref<plat::RectTransform> initialInfoPanelParent_;
  plat::Ref<KelTutorialItem> currentItem_;
  const KelTutorialItemDefinition* currentItemDefinition_ = nullptr;
  plat::Event<>::Token completedToken_ = 0;
};

}  // namespace tulvane::tutorial
