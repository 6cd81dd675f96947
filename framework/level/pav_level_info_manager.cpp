#include "framework/level/pav_level_info_manager.h"

#include "framework/level/pav_record_store.h"
#include "framework/level/pav_pref_keys.h"
#include "framework/level/pav_service.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavLevelInfoManager);

void PavLevelInfoManager::Awake() {
  if (PavRemoveIfDuplicateService(*this)) return;
  Super::Awake();
}

void PavLevelInfoManager::Construct() {
  if (auto stored = PavReadRecord<PavLevelInfoEntity>(PavPrefKeys::LevelInfo)) {
    levelInfo_ = *stored;
    return;
  }
  levelInfo_ = PavLevelInfoEntity{};
  Save();
}

void PavLevelInfoManager::Save() {
  if (!levelInfo_) return;
  PavWriteRecord(PavPrefKeys::LevelInfo, *levelInfo_);
}

}  // namespace tulvane::hypercasual
