#pragma once
// The level's outcome volumes. A finish (SuccessColliders) lets the first
// racer through win and every later one lose; a fail zone (FailColliders)
// removes an opponent that falls in. The user's racer entering a fail zone
// asks the in-level UI to end the level.

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace plat {
class Collider;
}

namespace tulvane::brindle {

class SuccessFailColliders : public plat::Component {
  PLAT_COMPONENT(SuccessFailColliders, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<SuccessFailColliders> auto& ) {}

  void Start() override;
  // The shared rule: the user's racer entering ends the level.
  void OnTriggerEnter(plat::Collider& other) override;

 protected:
  // The seam to the in-level UI, which owns the level-ending routine and its
  // show-up latency. This module has no UI of its own: the UI module finds
  // itself here (FindUiManagement) and opens its finish screen
  // (OpenFinishScreen). Until it does, both do nothing and the user's racer
  // entering ends nothing by itself.
  virtual void FindUiManagement() {}
  virtual void OpenFinishScreen() {}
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
  static void Declare(plat::TypeBuilderFor<FailColliders> auto& ) {}
  void OnTriggerEnter(plat::Collider& other) override;
};

}  // namespace tulvane::brindle
