/*
 * Defines how a module reference is resolved: a cached module that still lives is returned at
 * once, otherwise the owner's object and then its children are searched, and Set stores the
 * outcome, even none.
 */
#pragma once
// The lookups of PavModuleRef (pav_character_interfaces.h).

#include "framework/character/pav_character_interfaces.h"
#include "platform/core/object.h"

namespace tulvane::hypercasual::character {

template <class I>
I* PavModuleRef<I>::Get(const plat::Component& owner) {
  if (component_) return module_;
  I* found = owner.GetComponent<I>();
  if (!found) found = owner.GetComponentInChildren<I>();
  Set(found);
  return module_;
}

template <class I>
void PavModuleRef<I>::Set(I* module) {
  module_ = module;
  component_ = module ? dynamic_cast<plat::Component*>(module) : nullptr;
  if (!component_) module_ = nullptr;
}

}  // namespace tulvane::hypercasual::character
