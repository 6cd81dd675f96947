#pragma once
// Owner of the saved level progress under "LevelInfo": loads it, or makes
// and saves a new one on the first run.

#include <optional>

#include "foundation/singletons/kel_singleton_component_base.h"
#include "framework/level/pav_level_info_entity.h"

namespace tulvane::hypercasual {

class PavLevelInfoManager : public KelContinuousSingletonComponentBase<PavLevelInfoManager> {
  PLAT_COMPONENT(PavLevelInfoManager, KelContinuousSingletonComponentBase<PavLevelInfoManager>)
 public:
  void Awake() override;

  // The record; none until Construct has loaded or made it. Others change
  // its fields (the level manager advances it); only this manager replaces it.
  PavLevelInfoEntity* LevelInfo() { return levelInfo_ ? &*levelInfo_ : nullptr; }
  const PavLevelInfoEntity* LevelInfo() const { return levelInfo_ ? &*levelInfo_ : nullptr; }

  virtual void Construct();
  // Stores the record under "LevelInfo". A record that was never loaded or
  // made is not stored: writing a default over saved progress loses it.
  virtual void Save();

 protected:
  void SetLevelInfo(PavLevelInfoEntity info) { levelInfo_ = info; }

 private:
  std::optional<PavLevelInfoEntity> levelInfo_;
};

}  // namespace tulvane::hypercasual
