#include "game/outcome/ui_management.h"

#include "framework/level/pav_level_manager.h"
#include "game/outcome/scene_loader.h"
#include "game/racer/layers.h"
#include "game/racer/player_character_animation_controller.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "platform/core/error.h"

namespace tulvane::brindle {

PLAT_REGISTER(UIManagement);

namespace {
constexpr const char* kOpponentTag = "Opponent";

plat::Animator* ModelAnimator(const plat::Object& racer) {
  auto* a = racer.GetComponentInChildren<PlayerCharacterAnimationController>(true);
  return a ? a->Obj().GetComponent<plat::Animator>() : nullptr;
}

template <class T>
void SwitchOn(T* c) {
  if (c) c->SetEnabled(true);
}
}  // namespace

void UIManagement::Declare(plat::TypeBuilder<UIManagement>& t) {
  t.Field("startUI", &UIManagement::startUI)
      .Field("finishUI", &UIManagement::finishUI)
      .Field("failUI", &UIManagement::failUI)
      .Field("successFailText", &UIManagement::successFailText)
      .Field("showUpLatency", &UIManagement::showUpLatency)
      .Method("StartButton", &UIManagement::StartButton)
      .Method("OpenFinishScreen", static_cast<void (UIManagement::*)()>(&UIManagement::OpenFinishScreen))
      .Method("ReplayGame", &UIManagement::ReplayGame)
      .Method("NextLevel", &UIManagement::NextLevel);
}

void UIManagement::Start() {
  plat::Object* player = GetWorld().FindWithTag(Tags::Player);
  if (!player) throw plat::MissingReferenceError("UIManagement: no object tagged Player");
  playerController = player->GetComponent<PlayerController>();
  movementController = player->GetComponent<PlayerMovementController>();
  animator = ModelAnimator(*player);
}

void UIManagement::StartButton() {
  if (plat::Object* player = GetWorld().FindWithTag(Tags::Player)) {
    SwitchOn(player->GetComponent<PlayerController>());
    SwitchOn(ModelAnimator(*player));
    SwitchOn(player->GetComponent<PlayerMovementController>());
    SwitchOn(player->GetComponent<PlayerMovementJoystickInput>());
  }
  for (plat::Object* opponent : GetWorld().FindObjectsWithTag(kOpponentTag)) {
    SwitchOn(opponent->GetComponent<PlayerController>());
    SwitchOn(ModelAnimator(*opponent));
    SwitchOn(opponent->GetComponent<PlayerMovementController>());
  }
  SwitchOn(animator.Get());
  SwitchOn(playerController.Get());
  SwitchOn(movementController.Get());
  if (plat::Object* ui = startUI.Get()) ui->SetActive(false);
  isStarted_ = true;
}

void UIManagement::OpenFinishScreen(float latency) { StartRoutine(OpenFinishScreenRoutine(latency)); }

plat::Routine UIManagement::OpenFinishScreenRoutine(float latency) {
  co_await plat::WaitForSeconds{latency};
  plat::Object* player = GetWorld().FindWithTag(Tags::Player);
  SuccessFail* sf = player ? player->GetComponent<SuccessFail>() : nullptr;
  if (!sf) throw plat::MissingReferenceError("UIManagement: the user's racer has no SuccessFail");
  GameState s = sf->State();
  // Each routine reports; the level manager keeps only the first result.
  if (s == GameState::Lost || s == GameState::Fail) {
    hypercasual::PavLevelManager::Instance()->Fail();
  } else if (s == GameState::Success) {
    hypercasual::PavLevelManager::Instance()->Win();
  }
}

void UIManagement::ReplayGame() { SceneLoader::Instance()->LoadCurrentScene(); }

void UIManagement::NextLevel() { SceneLoader::Instance()->LoadNextScene(); }

}  // namespace tulvane::brindle
