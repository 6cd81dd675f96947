#pragma once
// Calls a scene loader's Load a number of seconds of game time after its
// scene starts (at creation, before the first frame, or both). With both
// moments chosen it still loads once: a second load would replace the scene
// the first one brought in.

#include "foundation/scenes/kel_scene_loader.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace tulvane::scenemanagement {

class KelSceneInvokerAfterSeconds : public plat::Component {
  PLAT_COMPONENT(KelSceneInvokerAfterSeconds, plat::Component)
 public:
  bool initializeOnAwake = false;
  bool initializeOnStart = true;
  plat::Ref<KelSceneLoaderBase> sceneLoader;
  float seconds = 2;

  static void Declare(plat::TypeBuilderFor<KelSceneInvokerAfterSeconds> auto& t) {
    t.Field("initializeOnAwake", &KelSceneInvokerAfterSeconds::initializeOnAwake)
        .Field("initializeOnStart", &KelSceneInvokerAfterSeconds::initializeOnStart)
        .Field("sceneLoader", &KelSceneInvokerAfterSeconds::sceneLoader)
        .Field("seconds", &KelSceneInvokerAfterSeconds::seconds)
        .Range(0, 86400);
  }

  void Awake() override;
  void Start() override;

 protected:
  virtual plat::Routine Execute();

 private:
  bool isStarted_ = false;
};

}  // namespace tulvane::scenemanagement
