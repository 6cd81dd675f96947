#pragma once
// The start screen's way to the level selection, which sits with the level
// manager in the boot scene (a button's bound action reaches only its own
// scene).

#include "platform/core/component.h"

namespace tulvane::brindle {

class LevelSelectionButton : public plat::Component {
  PLAT_COMPONENT(LevelSelectionButton, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<LevelSelectionButton> auto& t) {
    t.Method("Open", &LevelSelectionButton::Open);
  }
  void Open();
};

}  // namespace tulvane::brindle
