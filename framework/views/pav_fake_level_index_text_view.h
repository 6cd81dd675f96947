#pragma once
// The level number shown to the player, "Level N": the stored level
// record's FakeLevelIndex plus 1, read from the store itself; "Level 1"
// when nothing is stored yet. With durationToHide above 0 the label hides
// after that many seconds of game time.

#include <cstdint>

#include "platform/bus/disposable.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace plat {
class Text;
}

namespace tulvane::hypercasual {

class PavFakeLevelIndexTextView : public plat::Component {
  PLAT_COMPONENT(PavFakeLevelIndexTextView, plat::Component)
 public:
  std::int32_t durationToHide = 0;
  plat::Ref<plat::Text> txtFakeLevelIndex;
  plat::CompositeDisposable disposables;

  static void Declare(plat::TypeBuilder<PavFakeLevelIndexTextView>& t);

  void Start() override { Show(); }
  void OnDestroy() override { UnRegisterEventHandlers(); }
  virtual void Hide();
  virtual void Show();
  virtual void UnRegisterEventHandlers() { disposables.Dispose(); }

  // The stored FakeLevelIndex; 0 (the first level) when nothing is stored.
  static std::int32_t DisplayedLevel();

 private:
  plat::Text* Label();
};

}  // namespace tulvane::hypercasual
