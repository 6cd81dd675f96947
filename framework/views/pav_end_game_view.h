#pragma once
// The end-of-level view: "You Won" or "You Lost" with the next and restart
// buttons. It takes the place of the in-level panel, which fades out before
// it fades in. Shown by the level manager's result, or by the scenario
// events of the bus. Its waits and fades run on real time, so they go on
// after the game has been paused.
//
// Next goes to the level manager's next level and restart to its current
// level; without a level manager (a scene played on its own) next loads
// the scene a succeeded event named, and restart reloads the active scene.
// Each button has one listener, registered before the first frame.

#include <optional>

#include "framework/views/pav_base_menu_view.h"
#include "platform/bus/disposable.h"
#include "platform/core/routine.h"

namespace plat {
class Button;
class Image;
class Object;
class Text;
}  // namespace plat

namespace tulvane {
class KelEffectsPlayer;
}

namespace tulvane::hypercasual {

class PavEndGameView : public PavBaseMenuView {
  PLAT_COMPONENT(PavEndGameView, PavBaseMenuView)
 public:
  plat::Vec4 colorFailed{0.9f, 0.25f, 0.2f, 1};
  plat::Vec4 colorSucceeded{0.3f, 0.85f, 0.35f, 1};
  plat::Ref<plat::Button> btnNext;
  plat::Ref<plat::Button> btnRestart;
  plat::Ref<plat::Object> imgFailedResult;
  plat::Ref<plat::Object> imgSucceededResult;
  plat::Ref<PavInGameView> inGameView;
  plat::Ref<plat::Text> txtInstantResult;
  plat::Ref<plat::Text> txtResult;
  plat::Ref<plat::Text> txtResultMessage;
  plat::CompositeDisposable disposables;
  plat::Ref<KelEffectsPlayer> effectsPlayer;

  static void Declare(plat::TypeBuilder<PavEndGameView>& t);

  void Start() override;
  void OnDestroy() override;

  virtual void ShowAsFailed();
  virtual void ShowAsSucceeded(float succeededEffectDelaySeconds);
  virtual void ShowAsSucceeded(std::optional<plat::Vec3> succeededEffectPosition,
                               float succeededEffectDelaySeconds);
  virtual void ShowFailedResult();
  virtual void ShowSucceededResult();

  // Real seconds from a result to the start of the show.
  float ShowDelay(bool isSuccess) const;

 protected:
  plat::Tween WhenHide() override;
  plat::Tween WhenShow() override;

 private:
  void RegisterHandlers();
  void Next();
  void Restart();
  plat::Routine ShowRoutine(bool isSuccess);
  plat::Routine ShowScenarioSucceededEffectRoutine(std::optional<plat::Vec3> position, float delay);
  void ShowResult(bool isSuccess);
  std::optional<int> nextScene_;  // of the last succeeded event
};

}  // namespace tulvane::hypercasual
