#pragma once
// Shows a prepared effect (an object kept inactive in the scene, such as
// confetti): Play activates it where it is, PlayAt moves it there first.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace tulvane {

class KelEffectsPlayer : public plat::Component {
  PLAT_COMPONENT(KelEffectsPlayer, plat::Component)
 public:
  plat::Ref<plat::Object> effects;

  static void Declare(plat::TypeBuilderFor<KelEffectsPlayer> auto& t) {
    t.Field("effects", &KelEffectsPlayer::effects).Method("Play", &KelEffectsPlayer::Play);
  }

  virtual void Play();
  virtual void PlayAt(plat::Vec3 position);
};

}  // namespace tulvane
