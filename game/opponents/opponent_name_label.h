#pragma once
// Gives an opponent a generated player name ("Player" and a number from a
// stream seeded by the engine's seeded generator, so a seed names the same
// racers) and shows it on the world-space label it wears.

#include <string>

#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace tulvane::brindle {

class OpponentNameLabel : public plat::Component {
  PLAT_COMPONENT(OpponentNameLabel, plat::Component)
 public:
  plat::Ref<plat::Text> label;
  int maxNumber = 1000;  // names run from Player0 to Player999

  static void Declare(plat::TypeBuilderFor<OpponentNameLabel> auto& t) {
    t.Field("label", &OpponentNameLabel::label)
        .Field("maxNumber", &OpponentNameLabel::maxNumber)
        .Range(0, 1000000);
  }

  void Awake() override;
  const std::string& DisplayName() const { return displayName_; }

 private:
  std::string displayName_;
};

}  // namespace tulvane::brindle
