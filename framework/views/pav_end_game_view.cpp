/*
 * Turns a scenario's outcome into the end-of-level screen. A bus event or a direct ShowAs call
 * starts ShowRoutine, which sets the texts and pictures at once, waits for ShowDelay and then
 * calls Show. Start has to run first, as it finds the effects player that the delay depends on and
 * subscribes to the bus; OnDestroy ends those subscriptions. WhenShow and WhenHide swap this view
 * with the in-level panel through one-time OnHide listeners.
 */
#include "framework/views/pav_end_game_view.h"

#include <memory>

#include "foundation/effects/kel_effects_player.h"
#include "foundation/extensions/kel_attributes.h"
#include "foundation/singletons/message_bus.h"
#include "framework/level/pav_level_manager.h"
#include "framework/scenario/kel_scenario_events.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavEndGameView);

void PavEndGameView::Declare(plat::TypeBuilder<PavEndGameView>& t) {
  t.Field("colorFailed", &PavEndGameView::colorFailed)
      .Limits(KelMinMaxSliderAttribute(0, 1))
      .Field("colorSucceeded", &PavEndGameView::colorSucceeded)
      .Limits(KelMinMaxSliderAttribute(0, 1))
      .Field("btnNext", &PavEndGameView::btnNext)
      .Field("btnRestart", &PavEndGameView::btnRestart)
      .Field("imgFailedResult", &PavEndGameView::imgFailedResult)
      .Field("imgSucceededResult", &PavEndGameView::imgSucceededResult)
      .Field("inGameView", &PavEndGameView::inGameView)
      .Field("txtInstantResult", &PavEndGameView::txtInstantResult)
      .Field("txtResult", &PavEndGameView::txtResult)
      .Field("txtResultMessage", &PavEndGameView::txtResultMessage)
      .Method("ShowAsFailed", &PavEndGameView::ShowAsFailed)
      .Method("ShowFailedResult", &PavEndGameView::ShowFailedResult)
      .Method("ShowSucceededResult", &PavEndGameView::ShowSucceededResult);
}

void PavEndGameView::Start() {
  effectsPlayer = GetWorld().FindObjectOfType<KelEffectsPlayer>();
  RegisterHandlers();
}

void PavEndGameView::OnDestroy() {
  // The bus handlers capture this, so their subscriptions must end with the view.
  disposables.Dispose();
}

void PavEndGameView::RegisterHandlers() {
  if (plat::Button* b = btnRestart.Get()) b->onClick.AddListener([this] { Restart(); });
  // Once, here: a listener added per success would start one load per
  // success so far on a single click.
  if (plat::Button* b = btnNext.Get()) b->onClick.AddListener([this] { Next(); });
  disposables.Add(KelMessageBus::OnEvent<KelScenarioFailedEvent>().Subscribe(
      [this](const KelScenarioFailedEvent&) {
        if (plat::Button* b = btnNext.Get()) b->interactable = false;
        StartRoutine(ShowRoutine(false));
      }));
  disposables.Add(KelMessageBus::OnEvent<KelScenarioSucceededEvent>().Subscribe(
      [this](const KelScenarioSucceededEvent& ev) {
        // Copied out of the event because the click on next comes after this handler has returned.
        nextScene_ = ev.NextScene;
        // A failure before (this view outlives its levels) left next off.
        if (plat::Button* b = btnNext.Get()) b->interactable = true;
        // The effect is due 1 second after the result and the view 3 seconds after it, which
        // leaves about 2 seconds of effect before the fade.
        if (ev.Position)
          ShowAsSucceeded(ev.Position, 1);
        else
          ShowAsSucceeded(1);
      }));
}

void PavEndGameView::Next() {
  // Looked up on each click, and a level manager takes precedence over nextScene_. The optional is
  // tested for presence, not value, so scene 0 can be loaded too.
  if (PavLevelManager* levels = GetWorld().FindObjectOfType<PavLevelManager>()) {
    levels->LoadNextLevel();
  } else if (nextScene_) {
    plat::SceneManager::LoadScene(*nextScene_);
  }
}

void PavEndGameView::Restart() {
  if (PavLevelManager* levels = GetWorld().FindObjectOfType<PavLevelManager>()) {
    levels->LoadCurrentLevel();
  } else if (plat::Scene* active = plat::SceneManager::GetActiveScene()) {
    plat::SceneManager::LoadScene(active->BuildIndex());
  }
}

void PavEndGameView::ShowAsFailed() {
  StartRoutine(ShowRoutine(false));
}

void PavEndGameView::ShowAsSucceeded(float succeededEffectDelaySeconds) {
  ShowAsSucceeded(std::nullopt, succeededEffectDelaySeconds);
}

void PavEndGameView::ShowAsSucceeded(std::optional<plat::Vec3> position, float delay) {
  StartRoutine(ShowRoutine(true));
  // The effect runs beside the show and does not hold it up. A delay of 0 or less means no effect
  // at all, not an immediate one, yet ShowDelay still gives 3 seconds when there is an effects
  // player.
  if (delay > 0 && effectsPlayer.Get())
    StartRoutine(ShowScenarioSucceededEffectRoutine(position, delay));
}

void PavEndGameView::ShowResult(bool isSuccess) {
  // Only the matching picture: the view is shown again for later levels.
  if (plat::Object* o = imgSucceededResult.Get()) o->SetActive(isSuccess);
  if (plat::Object* o = imgFailedResult.Get()) o->SetActive(!isSuccess);
  if (plat::Text* t = txtResult.Get()) {
    t->color = isSuccess ? colorSucceeded : colorFailed;
    t->SetText(isSuccess ? "Succeeded" : "Failed");
  }
  if (plat::Text* t = txtResultMessage.Get()) t->SetText(isSuccess ? "You Won" : "You Lost");
}

void PavEndGameView::ShowFailedResult() {
  ShowResult(false);
}
void PavEndGameView::ShowSucceededResult() {
  ShowResult(true);
}

float PavEndGameView::ShowDelay(bool isSuccess) const {
  // The && binds before the ?:, so only a success with an effects player waits 3 seconds; a
  // failure, or a success with nothing to play, waits 1.
  return isSuccess && effectsPlayer.Get() ? 3.0f : 1.0f;
}

// Fills in the result before the wait, so the view already has its texts when it appears. It goes
// through the virtual methods so that a subclass's override takes part.
plat::Routine PavEndGameView::ShowRoutine(bool isSuccess) {
  if (isSuccess)
    ShowSucceededResult();
  else
    ShowFailedResult();
  co_await plat::WaitForSecondsRealtime{ShowDelay(isSuccess)};
  Show();
}

plat::Routine PavEndGameView::ShowScenarioSucceededEffectRoutine(std::optional<plat::Vec3> position,
                                                                 float delay) {
  co_await plat::WaitForSecondsRealtime{delay};
  // Read only after the wait, because the player may have gone during the delay.
  if (KelEffectsPlayer* player = effectsPlayer.Get()) {
    if (position)
      player->PlayAt(*position);
    else
      player->Play();
  }
}

plat::Tween PavEndGameView::WhenShow() {
  PavInGameView* inGame = inGameView.Get();
  if (!inGame) return FadeIn();
  // The in-level panel fades out first; then this view fades in.
  auto token = std::make_shared<plat::Event<>::Token>();
  plat::Ref<PavEndGameView> self = this;
  plat::Ref<PavInGameView> other = inGame;
  *token = inGame->OnHide.Add([self, other, token] {
    if (PavInGameView* v = other.Get()) v->OnHide.Remove(*token);
    if (PavEndGameView* view = self.Get()) view->FadeIn();
  });
  // Called after the listener is in place, so that a hide that finishes at once is still noticed.
  // The returned tween is empty because the fade-in starts from the listener.
  inGame->Hide();
  return {};
}

// The reverse of WhenShow: the listener sits on this view's own OnHide, and the in-level panel
// returns once that fires.
plat::Tween PavEndGameView::WhenHide() {
  auto token = std::make_shared<plat::Event<>::Token>();
  plat::Ref<PavEndGameView> self = this;
  *token = OnHide.Add([self, token] {
    PavEndGameView* view = self.Get();
    if (!view) return;
    view->OnHide.Remove(*token);
    if (PavInGameView* v = view->inGameView.Get()) v->Show();
  });
  return FadeOut();
}

}  // namespace tulvane::hypercasual
