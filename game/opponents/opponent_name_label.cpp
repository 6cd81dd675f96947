#include "game/opponents/opponent_name_label.h"

#include "foundation/randomuser/kel_random_user_name_generator.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace tulvane::brindle {
namespace {
// The world's stream of racer names. It is seeded once from the engine's
// seeded generator without drawing from it: the seed decides the names,
// and naming the racers leaves the race the seed gives unchanged.
struct NameStream {
  bool seeded = false;
  plat::Rng rng;
};
}  // namespace

PLAT_REGISTER(OpponentNameLabel);

void OpponentNameLabel::Awake() {
  // A label that already carries a name (a saved state loaded again) keeps it.
  if (label && !label->text.empty()) {
    displayName_ = label->text;
    return;
  }
  NameStream& names = GetWorld().Local<NameStream>();
  if (!names.seeded) {
    plat::Rng peek = plat::Random::Global();
    names.rng.SetSeed(peek.NextU64() ^ 0x6e616d6573ull);
    names.seeded = true;
  }
  displayName_ =
      tulvane::randomuserapi::KelRandomPlayerNameGenerator(&names.rng).Execute(maxNumber);
  if (label) label->text = displayName_;
}

}  // namespace tulvane::brindle
