#include "framework/level/pav_game_manager.h"

#include "framework/level/pav_service.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavGameManager);

void PavGameManager::Awake() {
  if (PavRemoveIfDuplicateService(*this)) return;
  Super::Awake();
}

}  // namespace tulvane::hypercasual
