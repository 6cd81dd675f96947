#pragma once
// Alpha and pointer flags for a whole branch of UI. Nested groups multiply
// their alpha and AND their flags.

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace plat {

class CanvasGroup : public Component {
  PLAT_COMPONENT(CanvasGroup, Component)
 public:
  float alpha = 1;
  // Elements below take the pointer (and hide what is under them).
  bool blocksRaycasts = true;
  // Buttons and other controls below respond.
  bool interactable = true;

  static void Declare(TypeBuilderFor<CanvasGroup> auto& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Range(0, 1)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("interactable", &CanvasGroup::interactable);
  }

  // Alpha kept in [0, 1].
  void SetAlpha(float a);
  // Tweens the alpha to `to`; on game time unless SetUpdate(true) is called
  // on the result. Stops quietly when the object goes.
  Tween DoFade(float to, float seconds);
};

// What the groups at and above an object make of it: an inactive or disabled
// group counts as absent.
struct GroupState {
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
};
GroupState GroupStateOf(const Object& object);

}  // namespace plat
