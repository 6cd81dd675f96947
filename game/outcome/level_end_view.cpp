/*
 * Turns the state of the user's racer into the words of the end panel, and the level record into a
 * level number. The panel's words are worked out in OnEnable alone, so a state or score that
 * changes while the panel is open shows only at its next opening.
 */
#include "game/outcome/level_end_view.h"

#include <string>

#include "framework/level/pav_level_info_manager.h"
#include "game/outcome/multiplier_sign.h"
#include "game/racer/layers.h"
#include "game/racer/success_fail.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(LevelEndView);
PLAT_REGISTER(LevelNumberText);

void LevelEndView::OnEnable() {
  plat::Object* player = GetWorld().FindWithTag(Tags::Player);
  SuccessFail* sf = player ? player->GetComponent<SuccessFail>() : nullptr;
  // With no racer or no SuccessFail the state counts as Idle, which keeps the neutral "Level
  // over".
  GameState s = sf ? sf->State() : GameState::Idle;
  std::string result = "Level over";
  std::string multiplier;
  if (s == GameState::Success) {
    result = "You win!";
    auto* score = player->GetComponent<UnrollScoreController>();
    int reached = score ? static_cast<int>(score->Score()) : 0;
    if (reached > 0) multiplier = "x" + std::to_string(reached);
  } else if (s == GameState::Lost) {
    result = "You lost the race";
  } else if (s == GameState::Fail) {
    result = "You fell!";
  }
  if (plat::Text* t = resultText.Get()) t->SetText(result);
  if (plat::Text* t = multiplierText.Get()) {
    t->SetText(multiplier);
    // Set both ways: a label hidden after a loss has to come back after a win.
    t->Obj().SetActive(!multiplier.empty());
  }
}

void LevelNumberText::OnEnable() {
  // Read from the level manager's record, without making a manager where
  // there is none (a level played on its own shows level 1).
  auto* manager = GetWorld().FindObjectOfType<hypercasual::PavLevelInfoManager>();
  const hypercasual::PavLevelInfoEntity* info = manager ? manager->LevelInfo() : nullptr;
  // The index counts from 0, so index 4 shows "Level 5".
  int shown = (info ? info->FakeLevelIndex : 0) + 1;
  if (auto* t = GetComponent<plat::Text>()) t->SetText("Level " + std::to_string(shown));
}

}  // namespace tulvane::brindle
