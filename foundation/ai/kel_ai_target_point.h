#pragma once
// Marks a spot a target controller may send a character to. IsEmpty is for
// the game (a point that is taken); the controllers neither read nor write it.

#include "platform/core/component.h"

namespace tulvane::ai {

class KelAITargetPoint : public plat::Component {
  PLAT_COMPONENT(KelAITargetPoint, plat::Component)
 public:
  static void Declare(plat::TypeBuilderFor<KelAITargetPoint> auto& t) {
    t.Field("isEmpty", &KelAITargetPoint::isEmpty_);
  }
  bool IsEmpty() const { return isEmpty_; }
  void SetIsEmpty(bool empty) { isEmpty_ = empty; }

 private:
  bool isEmpty_ = true;
};

}  // namespace tulvane::ai
