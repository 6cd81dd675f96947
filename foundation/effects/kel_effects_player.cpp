/*
 * Activates a referenced effect object, moved first if a position is given, and does nothing when
 * the reference yields no object.
 */
#include "foundation/effects/kel_effects_player.h"

#include "platform/core/type_builder.h"

namespace tulvane {

PLAT_REGISTER(KelEffectsPlayer);

void KelEffectsPlayer::Play() {
  if (plat::Object* e = effects.Get()) e->SetActive(true);
}

void KelEffectsPlayer::PlayAt(plat::Vec3 position) {
  if (plat::Object* e = effects.Get()) {
    e->Tf().SetPosition(position);
    e->SetActive(true);
  }
}

}  // namespace tulvane
