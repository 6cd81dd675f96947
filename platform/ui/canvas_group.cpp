/*
 * Fades a branch of UI and combines the groups above an object into one alpha and one set of
 * flags. The result is gathered by walking up the parents on each call, so changes to a group show
 * at the next query.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(CanvasGroup);

void CanvasGroup::SetAlpha(float a) {
  alpha = std::clamp(a, 0.0f, 1.0f);
}

Tween CanvasGroup::DoFade(float to, float seconds) {
  // A reference, not `this`: the group may go before its object does.
  Ref<CanvasGroup> self(this);
  return Tween::Float([self] { return self ? self->alpha : 0.0f; },
                      [self](float a) {
                        if (self) self->SetAlpha(a);
                      },
                      to, seconds, &Obj());
}

GroupState GroupStateOf(const Object& object) {
  GroupState s;
  for (const Transform* t = &object.Tf(); t; t = t->Parent()) {
    for (CanvasGroup* g : t->Obj().GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      // Clamped again because the public field can be set without SetAlpha. Two nested groups at
      // 0.5 give 0.25.
      s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      s.interactable = s.interactable && g->interactable;
    }
  }
  return s;
}

}  // namespace plat
