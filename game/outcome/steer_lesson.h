#pragma once
// The first level's lesson before the start tap: "drag to steer", with a
// hand over the road. Shown once: a stored flag ("SteerLessonShown") keeps
// it closed on later runs. While it shows, the start screen is hidden, so
// the race waits and the lesson's taps cannot start it; closing it (done or
// quit) stores the flag and brings the start screen back.

#include "foundation/tutorial/kel_tutorial_controller.h"
#include "platform/core/ref.h"

namespace tulvane::brindle {

class UIManagement;

class SteerLesson : public plat::Component {
  PLAT_COMPONENT(SteerLesson, plat::Component)
 public:
  static constexpr const char* kShownKey = "SteerLessonShown";

  plat::Ref<tulvane::tutorial::KelTutorialController> tutorial;
  plat::Ref<UIManagement> ui;
  std::string titleText = "How to play";
  std::string initialText = "Your racer walks on its own. Tap OK to learn to steer.";
  std::string lastText = "That's it! Tap OK, then tap to start.";

  static void Declare(plat::TypeBuilder<SteerLesson>& t);

  void Awake() override;
  void OnDestroy() override;

  bool IsShowing() const;

 private:
  void WhenClosed();
  plat::Event<>::Token closedToken_ = 0;
};

}  // namespace tulvane::brindle
