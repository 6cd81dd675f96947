#pragma once
// The level's outcome volumes. A finish (SuccessColliders) lets the first
// racer through win and every later one lose; a fail zone (FailColliders) is
// the water: a racer falling in splashes, comes to rest a little below the
// surface and is then removed (an opponent) or hidden (the user's racer,
// which the level's UI still looks up). The user's racer entering a fail
// zone has failed, the cameras stop following it, and the in-level UI
// (UIManagement) is asked to end the level.

#include <memory>
#include <vector>

#include "game/outcome/ui_management.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/scene/scene_fwd.h"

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
  // The water's surface, where the splash rises.
  float waterSurfaceY = -1.5f;
  // How far below the surface a fallen racer's origin comes to rest.
  float restDepth = 0.8f;
  // Seconds a fallen racer rests in sight before it goes.
  float removeDelay = 0.6f;
  // The splash effect; "templates/splash.json" when the scene gives none.
  std::shared_ptr<plat::Template> splashTemplate;

  static void Declare(plat::TypeBuilder<FailColliders>& t);
  void Start() override;
  void OnTriggerEnter(plat::Collider& other) override;

 private:
  // False when the racer was already handled (a racer with several
  // colliders enters once per collider).
  bool FirstEntry(plat::Object& racer);
  void Splash(plat::Object& racer);
  void ComeToRest(plat::Object& racer);
  plat::Routine RemoveRoutine(plat::Ref<plat::Object> racer, bool destroy);
};

}  // namespace tulvane::brindle
