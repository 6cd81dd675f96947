#pragma once
// A label with the level scene's own name, as the build names it (a
// developer's label; the player sees the level number).

#include <string>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace tulvane::brindle {

class GameplayUI : public plat::Component {
  PLAT_COMPONENT(GameplayUI, plat::Component)
 public:
  plat::Ref<plat::Text> levelText;
  std::string levelName;

  static void Declare(plat::TypeBuilderFor<GameplayUI> auto&) {}

  void Awake() override;
  void OnEnable() override;
};

}  // namespace tulvane::brindle
