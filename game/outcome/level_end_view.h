#pragma once
// The words on the end-of-level panel: the result, and after a win the
// multiplier the user's racer reached, large. Filled each time the panel
// opens, from the user's racer of the level just played.

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace tulvane::brindle {

class LevelEndView : public plat::Component {
  PLAT_COMPONENT(LevelEndView, plat::Component)
 public:
  plat::Ref<plat::Text> resultText;
  plat::Ref<plat::Text> multiplierText;

  static void Declare(plat::TypeBuilderFor<LevelEndView> auto& t) {
    t.Field("resultText", &LevelEndView::resultText)
        .Field("multiplierText", &LevelEndView::multiplierText);
  }

  void OnEnable() override;
};

// "Level N" for the player: how many levels the player has advanced, plus 1.
class LevelNumberText : public plat::Component {
  PLAT_COMPONENT(LevelNumberText, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<LevelNumberText> auto&) {}
  void OnEnable() override;
  // Again once the level manager has read the record (a level started
  // beside the boot scene is created before the record is read).
  void Start() override { OnEnable(); }
};

}  // namespace tulvane::brindle
