#pragma once
// The level's outcome volumes. A finish (SuccessColliders) lets the first
// racer through win and every later one lose; a fail zone (FailColliders)
// removes an opponent that falls in. The user's racer entering a fail zone
// asks the in-level UI (UIManagement) to end the level.

#include <vector>

#include "game/outcome/ui_management.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace plat {
class Collider;
}

namespace tulvane::brindle {

class SuccessFailColliders : public plat::Component {
  PLAT_COMPONENT(SuccessFailColliders, plat::Component)
 public:
  plat::Ref<UIManagement> uiManagement;

  static void Declare(plat::TypeBuilderFor<SuccessFailColliders> auto& t) {
    t.Field("uiManagement", &SuccessFailColliders::uiManagement);
  }

  void Start() override;
  // The shared rule: the user's racer entering ends the level.
  void OnTriggerEnter(plat::Collider& other) override;

 protected:
  // The in-level UI owns the level-ending routine and its show-up latency:
  // the routine runs on it, not on the trigger. A scene without one (a test
  // course of bare triggers) ends nothing.
  virtual void FindUiManagement();
  virtual void OpenFinishScreen();
};

class SuccessColliders : public SuccessFailColliders {
  PLAT_COMPONENT(SuccessColliders, SuccessFailColliders)
 public:
  bool someoneHasAlreadyReached = false;
  plat::Ref<plat::Object> confetti;

  static void Declare(plat::TypeBuilder<SuccessColliders>& t);

  void Start() override;
  void OnTriggerEnter(plat::Collider& other) override;
};

class FailColliders : public SuccessFailColliders {
  PLAT_COMPONENT(FailColliders, SuccessFailColliders)
 public:
  static void Declare(plat::TypeBuilderFor<FailColliders> auto&) {}
  // A racer falling in splashes (the water's own splash may take this over).
  void OnTriggerEnter(plat::Collider& other) override;

 private:
  void Splash(plat::Object& racer);
  std::vector<plat::Ref<plat::Object>> splashed_;
};

}  // namespace tulvane::brindle
