#include "framework/level/pav_user_info_manager.h"

#include "framework/level/pav_record_store.h"
#include "framework/level/pav_pref_keys.h"
#include "framework/level/pav_service.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavUserInfoManager);

void PavUserInfoManager::Awake() {
  if (PavRemoveIfDuplicateService(*this)) return;
  Super::Awake();
}

void PavUserInfoManager::Start() { Construct(); }

void PavUserInfoManager::Construct() {
  userInfo_ = PavReadRecord<PavUserInfoEntity>(PavPrefKeys::UserInfo);
  if (userInfo_) return;
  userInfo_ = PavUserInfoEntity(DefaultUserName());
  Save();
}

void PavUserInfoManager::Save() {
  if (!userInfo_) return;
  PavWriteRecord(PavPrefKeys::UserInfo, *userInfo_);
}

}  // namespace tulvane::hypercasual
