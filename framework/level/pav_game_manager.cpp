/*
 * Registers the component and drops a newly woken copy when one that survives scene loads exists.
 */
#include "framework/level/pav_game_manager.h"

#include "framework/level/pav_service.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavGameManager);

void PavGameManager::Awake() {
  if (PavRemoveIfDuplicateService(*this)) return;
  Super::Awake();
}

}  // namespace tulvane::hypercasual
