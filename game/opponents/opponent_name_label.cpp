#include "game/opponents/opponent_name_label.h"

#include "foundation/randomuser/kel_random_user_name_generator.h"

namespace tulvane::brindle {

PLAT_REGISTER(OpponentNameLabel);

void OpponentNameLabel::Awake() {
  displayName_ = tulvane::randomuserapi::KelRandomPlayerNameGenerator().Execute(maxNumber);
  if (label) label->text = displayName_;
}

}  // namespace tulvane::brindle
