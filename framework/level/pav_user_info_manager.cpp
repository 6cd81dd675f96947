/*
 * Loads the user record in Start, creates and stores a default one when none is found, and writes
 * the held record back in Save.
 */
#include "framework/level/pav_user_info_manager.h"

#include "foundation/prefs/kel_enum_ext.h"
#include "framework/level/pav_pref_keys.h"
#include "framework/level/pav_service.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavUserInfoManager);

void PavUserInfoManager::Awake() {
  if (PavRemoveIfDuplicateService(*this)) return;
  Super::Awake();
}

void PavUserInfoManager::Start() {
  Construct();
}

void PavUserInfoManager::Construct() {
  userInfo_ = data::KelEnumExt::GetObject<PavUserInfoEntity>(PavPrefKeys::UserInfo);
  if (userInfo_) return;
  // The name comes from a virtual method, so a subclass can supply another.
  userInfo_ = PavUserInfoEntity(DefaultUserName());
  Save();
}

void PavUserInfoManager::Save() {
  if (!userInfo_) return;
  data::KelEnumExt::SetObject(PavPrefKeys::UserInfo, *userInfo_);
}

}  // namespace tulvane::hypercasual
