#pragma once
// Shows and hides its object from a button bound in a scene file
// ("method": "Hide"), for screens that need no game code of their own.

#include "platform/core/component.h"

namespace plat {

class PanelVisibility : public Component {
  PLAT_COMPONENT(PanelVisibility, Component)
 public:
  static void Declare(TypeBuilderFor<PanelVisibility> auto& t) {
    t.Method("Show", &PanelVisibility::Show)
        .Method("Hide", &PanelVisibility::Hide)
        .Method("Toggle", &PanelVisibility::Toggle);
  }
  void Show();
  void Hide();
  void Toggle();
};

}  // namespace plat
