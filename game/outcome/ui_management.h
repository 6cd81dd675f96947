#pragma once
// The frame of a run in a level: the start screen, whose button switches
// every racer on at once; the routine that, a few seconds after the user's
// racer has won, lost or fallen, reports the result to the level manager
// (which shows the end-of-level panel); replay and next level.

#include "platform/anim/animator.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace tulvane::brindle {

class PlayerController;
class PlayerMovementController;

class UIManagement : public plat::Component {
  PLAT_COMPONENT(UIManagement, plat::Component)
 public:
  plat::Ref<plat::Object> startUI;
  // Wired in the scene; the end-of-level panel of the boot scene stands in
  // for them.
  plat::Ref<plat::Object> finishUI;
  plat::Ref<plat::Object> failUI;
  plat::Ref<plat::Text> successFailText;
  float showUpLatency = 3;
  plat::Ref<PlayerController> playerController;
  plat::Ref<PlayerMovementController> movementController;
  plat::Ref<plat::Animator> animator;

  static void Declare(plat::TypeBuilder<UIManagement>& t);

  void Start() override;
  // Watches for the user's racer falling past every water zone (off the
  // side of a course, beyond the zones' width): no trigger ever ends that
  // level, so the racer is taken as failed once it is this far below the
  // road and the finish routine starts.
  void Update() override;
  static constexpr float kLostBelow = -30.0f;

  virtual void StartButton();
  virtual void OpenFinishScreen() { OpenFinishScreen(showUpLatency); }
  virtual void OpenFinishScreen(float latency);
  virtual void ReplayGame();
  virtual void NextLevel();

  // Whether the start button has been pressed.
  bool IsStarted() const { return isStarted_; }

 protected:
  // Reads the user's racer's state when the wait ends, not when it begins.
  virtual plat::Routine OpenFinishScreenRoutine(float latency);

 private:
  bool isStarted_ = false;
  bool fellThrough_ = false;
};

}  // namespace tulvane::brindle
