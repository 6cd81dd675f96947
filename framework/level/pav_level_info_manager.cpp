/*
 * Reads the level record from the preferences in Construct, which PavLevelManager calls from its
 * own Construct, and writes it back in Save.
 */
#include "framework/level/pav_level_info_manager.h"

#include "foundation/prefs/kel_enum_ext.h"
#include "framework/level/pav_pref_keys.h"
#include "framework/level/pav_service.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavLevelInfoManager);

void PavLevelInfoManager::Awake() {
  if (PavRemoveIfDuplicateService(*this)) return;
  Super::Awake();
}

void PavLevelInfoManager::Construct() {
  if (auto stored = data::KelEnumExt::GetObject<PavLevelInfoEntity>(PavPrefKeys::LevelInfo)) {
    levelInfo_ = *stored;
    return;
  }
  // Nothing stored: the record {0, 0} must be set before Save, which skips an empty one.
  levelInfo_ = PavLevelInfoEntity{};
  Save();
}

void PavLevelInfoManager::Save() {
  if (!levelInfo_) return;
  data::KelEnumExt::SetObject(PavPrefKeys::LevelInfo, *levelInfo_);
}

}  // namespace tulvane::hypercasual
