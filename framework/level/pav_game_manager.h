#pragma once
// A place for a game's own continuous services; it has no members.

#include "foundation/singletons/kel_singleton_component_base.h"

namespace tulvane::hypercasual {

class PavGameManager : public KelContinuousSingletonComponentBase<PavGameManager> {
  PLAT_COMPONENT(PavGameManager, KelContinuousSingletonComponentBase<PavGameManager>)
 public:
  void Awake() override;
};

}  // namespace tulvane::hypercasual
