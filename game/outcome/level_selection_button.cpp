/*
 * Looks for the level manager through the whole world at each press and has it show the level
 * selection; without one, the press does nothing.
 */
#include "game/outcome/level_selection_button.h"

#include "framework/level/pav_level_manager.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

PLAT_REGISTER(LevelSelectionButton);

void LevelSelectionButton::Open() {
  if (auto* levels = GetWorld().FindObjectOfType<hypercasual::PavLevelManager>())
    levels->ShowLevelSelection();
}

}  // namespace tulvane::brindle
