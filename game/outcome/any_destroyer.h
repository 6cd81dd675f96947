#pragma once
// A trigger volume that removes the object of every collider entering it,
// whatever it is.

#include "platform/core/world.h"

namespace plat {
class Collider;
}

namespace tulvane::brindle {

class AnyDestroyer : public plat::Component {
  PLAT_COMPONENT(AnyDestroyer, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<AnyDestroyer> auto& ) {}
  void OnTriggerEnter(plat::Collider& other) override;
};

}  // namespace tulvane::brindle
