#pragma once
// The boot scene's services exist once. When the boot scene is loaded
// again while its services from the first load live on, the newly loaded
// copy removes itself before it does anything, so nothing runs twice.

#include "platform/core/world.h"

namespace tulvane::hypercasual {

// True (and the object of `self` is on its way out) when another live T
// survives scene loads already.
template <class T>
bool PavRemoveIfDuplicateService(T& self) {
  for (T* other : self.GetWorld().template FindObjectsOfType<T>(true)) {
    if (other == &self || other->IsDestroyed()) continue;
    if (!other->Obj().SurvivesSceneLoad()) continue;
    self.GetWorld().Destroy(&self.Obj());
    return true;
  }
  return false;
}

}  // namespace tulvane::hypercasual
