/*
 * On quit, writes the level and user records through the managers that own them, which Start looks
 * up once. A quit before Start finds both references empty and writes nothing.
 */
#include "framework/level/pav_auto_save_system.h"

#include "framework/level/pav_level_info_manager.h"
#include "framework/level/pav_service.h"
#include "framework/level/pav_user_info_manager.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavAutoSaveSystem);

void PavAutoSaveSystem::Awake() {
  // A duplicate is already being destroyed at this point, so it must leave before the base Awake
  // runs.
  if (PavRemoveIfDuplicateService(*this)) return;
  Super::Awake();
}

void PavAutoSaveSystem::Start() {
  Construct(PavLevelInfoManager::Instance(), PavUserInfoManager::Instance());
}

void PavAutoSaveSystem::Construct(PavLevelInfoManager* levelInfo, PavUserInfoManager* userInfo) {
  levelInfoManager = levelInfo;
  userInfoManager = userInfo;
}

void PavAutoSaveSystem::OnApplicationQuit() {
  // Each manager stores only a record it has loaded or made.
  if (PavLevelInfoManager* l = levelInfoManager.Get()) l->Save();
  if (PavUserInfoManager* u = userInfoManager.Get()) u->Save();
}

}  // namespace tulvane::hypercasual
