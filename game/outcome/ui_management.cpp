/*
 * Takes a level from the press of its start button to its reported result. StartButton enables the
 * parts of the user's racer and of the opponents and sets isStarted_, which lets Update watch for
 * a fall off the course. An ending comes in through OpenFinishScreen, called by Update or by other
 * components, and each call starts a routine of its own. The routine waits, reads the racer's
 * state, reports a win or a fail to the level manager, and logs the level when its report was the
 * first.
 */
#include "game/outcome/ui_management.h"

#include "framework/level/pav_level_manager.h"
#include "game/outcome/level_log.h"
#include "game/outcome/multiplier_sign.h"
#include "game/outcome/scene_loader.h"
#include "game/racer/layers.h"
#include "game/racer/player_character_animation_controller.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "platform/core/error.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(UIManagement);

namespace {
// The animator is taken from the object that holds the animation controller, so one elsewhere in
// the racer is not picked up. Null when either is absent.
plat::Animator* ModelAnimator(const plat::Object& racer) {
  auto* a = racer.GetComponentInChildren<PlayerCharacterAnimationController>(true);
  return a ? a->Obj().GetComponent<plat::Animator>() : nullptr;
}

// Null is skipped, so StartButton can ask for parts a racer does not have.
template <class T>
void SwitchOn(T* c) {
  if (c) c->SetEnabled(true);
}

// The opponent driver, found by its registered name: the driver and its
// kits live with the opponents and need nothing of the in-level UI.
constexpr const char* kOpponentInputType = "PlayerMovementArtificialInput";

// Matches with IsA, so a driver of a derived type is switched on too. With no type registered
// under the name this does nothing.
void SwitchOnOpponentInput(const plat::Object& opponent) {
  const plat::TypeInfo* input = plat::Registry::Find(kOpponentInputType);
  if (!input) return;
  for (auto& c : opponent.Components())
    if (!c->IsDestroyed() && c->Type().IsA(*input)) c->SetEnabled(true);
}
}  // namespace

void UIManagement::Declare(plat::TypeBuilder<UIManagement>& t) {
  // OpenFinishScreen has two overloads; the cast picks the one without arguments, which waits
  // showUpLatency seconds.
  t.Field("startUI", &UIManagement::startUI)
      .Field("finishUI", &UIManagement::finishUI)
      .Field("failUI", &UIManagement::failUI)
      .Field("successFailText", &UIManagement::successFailText)
      .Field("showUpLatency", &UIManagement::showUpLatency)
      .Range(0, 3600)
      .Method("StartButton", &UIManagement::StartButton)
      .Method("OpenFinishScreen",
              static_cast<void (UIManagement::*)()>(&UIManagement::OpenFinishScreen))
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

// fellThrough_ makes one fall start one routine instead of one per frame. At y = -29 the racer is
// still in play; at -30 it counts as fallen, unless it has already won.
void UIManagement::Update() {
  if (!isStarted_ || fellThrough_) return;
  PlayerController* pc = playerController.Get();
  if (!pc || pc->Tf().Position().y > kLostBelow) return;
  auto* sf = pc->GetComponent<SuccessFail>();
  if (!sf || sf->State() == GameState::Success) return;
  fellThrough_ = true;
  // A racer already Lost keeps that state, so the log can still tell a lost race from a fall.
  if (sf->State() != GameState::Lost) sf->SetState(GameState::Fail);
  OpenFinishScreen();
}

void UIManagement::StartButton() {
  if (plat::Object* player = GetWorld().FindWithTag(Tags::Player)) {
    SwitchOn(player->GetComponent<PlayerController>());
    SwitchOn(ModelAnimator(*player));
    SwitchOn(player->GetComponent<PlayerMovementController>());
    SwitchOn(player->GetComponent<PlayerMovementJoystickInput>());
  }
  for (plat::Object* opponent : GetWorld().FindObjectsWithTag(Tags::Opponent)) {
    SwitchOn(opponent->GetComponent<PlayerController>());
    SwitchOn(ModelAnimator(*opponent));
    SwitchOn(opponent->GetComponent<PlayerMovementController>());
    SwitchOnOpponentInput(*opponent);
  }
  SwitchOn(animator.Get());
  SwitchOn(playerController.Get());
  SwitchOn(movementController.Get());
  if (plat::Object* ui = startUI.Get()) ui->SetActive(false);
  isStarted_ = true;
}

void UIManagement::OpenFinishScreen(float latency) {
  StartRoutine(OpenFinishScreenRoutine(latency));
}

plat::Routine UIManagement::OpenFinishScreenRoutine(float latency) {
  co_await plat::WaitForSeconds{latency};
  plat::Object* player = GetWorld().FindWithTag(Tags::Player);
  SuccessFail* sf = player ? player->GetComponent<SuccessFail>() : nullptr;
  if (!sf) throw plat::MissingReferenceError("UIManagement: the user's racer has no SuccessFail");
  GameState s = sf->State();
  bool won = s == GameState::Success;
  // A racer that is, say, Idle when the wait ends has no result yet: nothing is reported, and a
  // later call can still end the level.
  if (!won && s != GameState::Lost && s != GameState::Fail) co_return;
  // Each routine reports; the level manager keeps only the first result.
  hypercasual::PavLevelManager* levels = hypercasual::PavLevelManager::Instance();
  bool first = !levels->HasReportedResult();
  if (won)
    levels->Win();
  else
    levels->Fail();
  // Of two overlapping routines the second finds first false and stops here, so a level is logged
  // once.
  if (!first || !levels->HasReportedResult()) co_return;
  PlayedLevel played;
  plat::Scene* scene = Obj().GetScene();
  played.scene = scene ? scene->Name() : std::string();
  played.won = won;
  played.state = s;
  if (auto* score = player->GetComponent<UnrollScoreController>())
    played.multiplier = static_cast<int>(score->Score());
  played.seconds = plat::Time::TimeSinceLevelLoad();
  LevelLog::Of(GetWorld()).Add(std::move(played));
}

void UIManagement::ReplayGame() {
  SceneLoader::Instance()->LoadCurrentScene();
}

void UIManagement::NextLevel() {
  SceneLoader::Instance()->LoadNextScene();
}

}  // namespace tulvane::brindle
