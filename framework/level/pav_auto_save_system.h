/*
 * Carries references to the two record managers from Start, which passes them to Construct, to
 * OnApplicationQuit, which saves through them.
 */
#pragma once
// Saves both records when the application quits.

#include "foundation/singletons/kel_singleton_component_base.h"
#include "platform/core/ref.h"

namespace tulvane::hypercasual {

class PavLevelInfoManager;
class PavUserInfoManager;

class PavAutoSaveSystem : public KelContinuousSingletonComponentBase<PavAutoSaveSystem> {
  PLAT_COMPONENT(PavAutoSaveSystem, KelContinuousSingletonComponentBase<PavAutoSaveSystem>)
 public:
  // Both are empty until Construct has run; the quit handler skips an empty one.
  plat::Ref<PavLevelInfoManager> levelInfoManager;
  plat::Ref<PavUserInfoManager> userInfoManager;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  virtual void Construct(PavLevelInfoManager* levelInfo, PavUserInfoManager* userInfo);
};

}  // namespace tulvane::hypercasual
