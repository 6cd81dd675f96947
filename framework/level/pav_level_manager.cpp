#include "framework/level/pav_level_manager.h"

#include <algorithm>
#include <string>

#include "foundation/analytics/kel_analytics_service.h"
#include "foundation/prefs/kel_prefs.h"
#include "framework/level/pav_level_info_manager.h"
#include "framework/level/pav_pref_keys.h"
#include "framework/level/pav_service.h"
#include "framework/views/pav_end_game_view.h"
#include "framework/views/pav_levels_view.h"
#include "platform/core/error.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavLevelManager);

void PavLevelManager::Declare(plat::TypeBuilder<PavLevelManager>& t) {
  t.Field("levelEndCanvas", &PavLevelManager::levelEndCanvas)
      .Field("nextButton", &PavLevelManager::nextButton)
      .Field("restartButton", &PavLevelManager::restartButton)
      .Field("endGameView", &PavLevelManager::endGameView)
      .Field("levelsCanvas", &PavLevelManager::levelsCanvas)
      .Field("levelsView", &PavLevelManager::levelsView)
      .Method("ShowLevelSelection", &PavLevelManager::ShowLevelSelection)
      .Method("HideLevelSelection", &PavLevelManager::HideLevelSelection)
      .Method("Fail", &PavLevelManager::Fail)
      .Method("LoadCurrentLevel", &PavLevelManager::LoadCurrentLevel)
      .Method("LoadNextLevel", &PavLevelManager::LoadNextLevel)
      .Method("Win", &PavLevelManager::Win);
}

void PavLevelManager::Awake() {
  if (PavRemoveIfDuplicateService(*this)) return;
  if (plat::Scene* own = Obj().GetScene()) bootBuildIndex_ = own->BuildIndex();
  Super::Awake();
}

void PavLevelManager::Start() {
  Construct(PavLevelInfoManager::Instance(), analytics::KelAnalyticsService::Instance());
  // Started in a level scene (the boot scene loaded beside it): that level
  // is the one played, and the results and the next level follow it.
  plat::Scene* active = GetWorld().ActiveScene();
  activeScene_ = active ? active->GetHandle() : plat::Handle{};
  if (active && active != Obj().GetScene()) {
    for (const LevelScene& l : levelScenes) {
      if (l.BuildIndex != active->BuildIndex()) continue;
      if (PavLevelInfoEntity* info = levelInfoManager ? levelInfoManager->LevelInfo() : nullptr)
        info->CurrentLevelIndex = l.LevelIndex;
      return;
    }
  }
  LoadCurrentLevel();
}

void PavLevelManager::Construct(PavLevelInfoManager* levelInfo,
                                analytics::IKelAnalytics* analyticsService) {
  levelInfoManager = levelInfo;
  if (levelInfo) levelInfo->Construct();
  analytics = analyticsService;
  // Built once, when the manager starts.
  for (LevelScene& l : LevelScene::FindInBuild()) levelScenes.push_back(std::move(l));
}

bool PavLevelManager::SyncWithActiveScene() {
  plat::Scene* active = GetWorld().ActiveScene();
  if (!active || active->GetHandle() == activeScene_) return false;
  activeScene_ = active->GetHandle();
  OnSceneChanged();
  return true;
}

void PavLevelManager::Update() {
  if (SyncWithActiveScene()) return;
  if (loadPending_ && plat::Time::FrameCount() > loadRequestFrame_) {
    // A load asked for in a callback happens at the end of that frame; a
    // frame later without a new scene it failed (and was logged): allow
    // another try.
    loadPending_ = false;
  }
}

void PavLevelManager::OnSceneChanged() {
  resultReported_ = false;
  loadPending_ = false;
  HidePanel();
  HideLevelSelection();
  // The boot scene loaded again (its copy of the services has gone): the
  // game goes on at the current level rather than on an empty scene.
  plat::Scene* active = GetWorld().ActiveScene();
  if (active && bootBuildIndex_ >= 0 && active->BuildIndex() == bootBuildIndex_ && !levelScenes.empty())
    LoadCurrentLevel();
}

int PavLevelManager::CurrentPosition() const {
  const PavLevelInfoEntity* info = levelInfoManager ? levelInfoManager->LevelInfo() : nullptr;
  if (!info) return -1;
  for (std::size_t i = 0; i < levelScenes.size(); ++i)
    if (levelScenes[i].LevelIndex == info->CurrentLevelIndex) return static_cast<int>(i);
  return -1;
}

void PavLevelManager::LoadCurrentLevel() {
  SyncWithActiveScene();
  if (loadPending_) return;
  PavLevelInfoManager* manager = levelInfoManager.Get();
  PavLevelInfoEntity* info = manager ? manager->LevelInfo() : nullptr;
  if (!info) throw plat::Error("PavLevelManager: no level record (Construct has not run)");
  if (levelScenes.empty()) throw plat::Error("PavLevelManager: the build has no level scenes");
  int at = CurrentPosition();
  if (at < 0) {
    // A stored number without a scene (levels renumbered or removed): start
    // at the first level and keep the record pointing at a real scene.
    at = 0;
    info->CurrentLevelIndex = levelScenes[0].LevelIndex;
    manager->Save();
  }
  // The level played is always one the player may choose.
  Unlock(at);
  loadPending_ = true;
  loadRequestFrame_ = plat::Time::FrameCount();
  levelScenes[at].Load();
}

void PavLevelManager::LoadNextLevel() {
  // A second press before the first one's load has happened would skip a level.
  SyncWithActiveScene();
  if (loadPending_) return;
  PavLevelInfoManager* manager = levelInfoManager.Get();
  PavLevelInfoEntity* info = manager ? manager->LevelInfo() : nullptr;
  if (!info) throw plat::Error("PavLevelManager: no level record (Construct has not run)");
  if (levelScenes.empty()) throw plat::Error("PavLevelManager: the build has no level scenes");
  // By position in the list, so any numbering plays every level in build
  // order and starts over after the last one.
  int at = CurrentPosition();
  int next = (at + 1) % static_cast<int>(levelScenes.size());
  info->CurrentLevelIndex = levelScenes[next].LevelIndex;
  info->FakeLevelIndex += 1;
  manager->Save();
  LoadCurrentLevel();
}

void PavLevelManager::ShowPanel(bool won) {
  if (plat::Object* canvas = levelEndCanvas.Get()) canvas->SetActive(true);
  if (plat::Button* b = nextButton.Get()) b->Obj().SetActive(won);
  if (plat::Button* b = restartButton.Get()) b->Obj().SetActive(!won);
  if (PavEndGameView* view = endGameView.Get()) {
    if (won)
      view->ShowAsSucceeded(1);
    else
      view->ShowAsFailed();
  }
}

void PavLevelManager::HidePanel() {
  if (PavEndGameView* view = endGameView.Get()) view->SetHiddenAtOnce();
  if (plat::Object* canvas = levelEndCanvas.Get()) canvas->SetActive(false);
}

int PavLevelManager::UnlockedMaxLevel() const {
  return std::max(0, data::KelPrefs::GetInt(KelEnumToString(PavPrefKeys::UnlockedMaxLevel), 0));
}

void PavLevelManager::Unlock(int position) {
  if (position > UnlockedMaxLevel()) data::KelPrefs::SetInt(KelEnumToString(PavPrefKeys::UnlockedMaxLevel), position);
}

void PavLevelManager::ShowLevelSelection() {
  PavLevelsView* view = levelsView.Get();
  if (!view) return;
  if (plat::Object* canvas = levelsCanvas.Get()) canvas->SetActive(true);
  int last = static_cast<int>(levelScenes.size()) - 1;
  int unlocked = std::min(UnlockedMaxLevel(), last);
  if (view->Levels.empty())
    view->Initialize(unlocked, last + 1, [this](std::int32_t i) { OpenLevel(i); });
  else
    view->UpdateUnlocked(unlocked);
}

void PavLevelManager::HideLevelSelection() {
  if (plat::Object* canvas = levelsCanvas.Get()) canvas->SetActive(false);
}

void PavLevelManager::OpenLevel(int position) {
  SyncWithActiveScene();
  if (loadPending_) return;
  PavLevelInfoManager* manager = levelInfoManager.Get();
  PavLevelInfoEntity* info = manager ? manager->LevelInfo() : nullptr;
  if (!info) throw plat::Error("PavLevelManager: no level record (Construct has not run)");
  if (position < 0 || position >= static_cast<int>(levelScenes.size()) || position > UnlockedMaxLevel())
    throw plat::Error("PavLevelManager: level " + std::to_string(position + 1) + " is not open");
  info->CurrentLevelIndex = levelScenes[position].LevelIndex;
  manager->Save();
  LoadCurrentLevel();
}

void PavLevelManager::Win() {
  // One result per level, however many reports arrive.
  SyncWithActiveScene();
  if (resultReported_) return;
  resultReported_ = true;
  // Winning a level opens the one after it.
  if (int at = CurrentPosition(); at >= 0) Unlock(std::min(at + 1, static_cast<int>(levelScenes.size()) - 1));
  ShowPanel(true);
  const PavLevelInfoEntity* info = levelInfoManager ? levelInfoManager->LevelInfo() : nullptr;
  if (analytics) analytics->LevelSuccess(info ? info->CurrentLevelIndex : 0);
}

void PavLevelManager::Fail() {
  SyncWithActiveScene();
  if (resultReported_) return;
  resultReported_ = true;
  ShowPanel(false);
  const PavLevelInfoEntity* info = levelInfoManager ? levelInfoManager->LevelInfo() : nullptr;
  if (analytics) analytics->LevelFail(info ? info->CurrentLevelIndex : 0);
}

}  // namespace tulvane::hypercasual
