#pragma once
// Level progression: finds the level scenes of the build, loads the saved
// current level, advances to the next one (starting over after the last),
// and on a win or a loss shows the end-of-level panel and reports the
// result. It sits in the boot scene, which is not a level, together with
// the panel, which survives scene loads with it.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/singletons/kel_singleton_component_base.h"
#include "framework/level/level_scene.h"
#include "platform/core/handle.h"
#include "platform/core/ref.h"

namespace plat {
class Button;
}

namespace tulvane::analytics {
class IKelAnalytics;
}

namespace tulvane::hypercasual {

class PavEndGameView;
class PavLevelInfoManager;
class PavLevelsView;

class PavLevelManager : public KelContinuousSingletonComponentBase<PavLevelManager> {
  PLAT_COMPONENT(PavLevelManager, KelContinuousSingletonComponentBase<PavLevelManager>)
 public:
  plat::Ref<plat::Object> levelEndCanvas;
  plat::Ref<plat::Button> nextButton;
  plat::Ref<plat::Button> restartButton;
  // The view on the panel that shows the result (absent: the panel alone).
  plat::Ref<PavEndGameView> endGameView;
  // The level selection and the canvas it sits on (both may be absent).
  plat::Ref<plat::Object> levelsCanvas;
  plat::Ref<PavLevelsView> levelsView;
  static constexpr const char* levelScenePrefix = "Level";
  static constexpr const char* levelSceneLevelIndexRegex = "\\d+$";
  std::vector<LevelScene> levelScenes;
  analytics::IKelAnalytics* analytics = nullptr;
  plat::Ref<PavLevelInfoManager> levelInfoManager;

  static void Declare(plat::TypeBuilder<PavLevelManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  virtual void Construct(PavLevelInfoManager* levelInfo,
                         analytics::IKelAnalytics* analyticsService);
  virtual void Fail();
  virtual void LoadCurrentLevel();
  virtual void LoadNextLevel();
  virtual void Win();
  // The level selection over whatever is on screen, and away again.
  virtual void ShowLevelSelection();
  virtual void HideLevelSelection();
  // Plays the level at this position of `levelScenes` (saved as current).
  virtual void OpenLevel(int position);
  // The highest position of `levelScenes` the player may choose, stored
  // under "UnlockedMaxLevel" (0 when nothing is stored).
  int UnlockedMaxLevel() const;

  // Whether this level's result has been shown and reported: one per level.
  bool HasReportedResult() {
    SyncWithActiveScene();
    return resultReported_;
  }
  // Whether a level load this manager asked for has not happened yet.
  bool IsLoadingLevel() {
    SyncWithActiveScene();
    return loadPending_;
  }
  // The entry of the current level in `levelScenes`, -1 when none matches.
  int CurrentPosition() const;

 private:
  // Notices a level (re)load: another scene has become the active one
  // since the last look. True when it has.
  bool SyncWithActiveScene();
  void OnSceneChanged();
  void ShowPanel(bool won);
  void HidePanel();
  void Unlock(int position);
  bool resultReported_ = false;
  bool loadPending_ = false;
  std::uint64_t loadRequestFrame_ = 0;
  int bootBuildIndex_ = -1;  // the build index of the scene it came with
  plat::Handle activeScene_{};
};

}  // namespace tulvane::hypercasual
