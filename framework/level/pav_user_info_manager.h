#pragma once
// Owner of the saved user record under "UserInfo": loads it before the
// first frame, or makes one named "You" and saves it.

#include <optional>
#include <string>

#include "foundation/singletons/kel_singleton_component_base.h"
#include "framework/level/pav_user_info_entity.h"

namespace tulvane::hypercasual {

class PavUserInfoManager : public KelContinuousSingletonComponentBase<PavUserInfoManager> {
  PLAT_COMPONENT(PavUserInfoManager, KelContinuousSingletonComponentBase<PavUserInfoManager>)
 public:
  void Awake() override;
  void Start() override;

  virtual const std::string& DefaultUserName() const { return defaultUserName_; }
  // The record; none until Construct has loaded or made it.
  virtual const PavUserInfoEntity* UserInfo() const { return userInfo_ ? &*userInfo_ : nullptr; }

  virtual void Construct();
  // Stores the record under "UserInfo"; a record never loaded or made is
  // not stored.
  virtual void Save();

 protected:
  virtual void SetDefaultUserName(std::string name) { defaultUserName_ = std::move(name); }
  virtual void SetUserInfo(std::optional<PavUserInfoEntity> info) { userInfo_ = std::move(info); }

 private:
  std::string defaultUserName_ = "You";
  std::optional<PavUserInfoEntity> userInfo_;
};

}  // namespace tulvane::hypercasual
