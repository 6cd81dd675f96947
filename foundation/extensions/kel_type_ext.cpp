/*
 * Each query walks the whole registry afresh and filters it, so results keep registry order and
 * nothing is cached between calls.
 */
#include "foundation/extensions/kel_type_ext.h"

namespace tulvane {

std::vector<const plat::TypeInfo*> KelTypeExt::GetConcreteTypes(const plat::TypeInfo& type) {
  std::vector<const plat::TypeInfo*> out;
  for (const plat::TypeInfo* t : plat::Registry::All())
    if (t->kind == type.kind && t->create) out.push_back(t);
  return out;
}

std::vector<const plat::TypeInfo*> KelTypeExt::GetConcreteTypesSubclassOf(
    const plat::TypeInfo& type) {
  std::vector<const plat::TypeInfo*> out;
  // IsA also holds for the type itself, so a concrete type appears in its own result.
  for (const plat::TypeInfo* t : GetConcreteTypes(type))
    if (t->IsA(type)) out.push_back(t);
  return out;
}

// Abstract types are included here, since create is not tested.
std::vector<const plat::TypeInfo*> KelTypeUtil::ChildrenOf(const plat::TypeInfo& type) {
  std::vector<const plat::TypeInfo*> out;
  for (const plat::TypeInfo* t : plat::Registry::All())
    if (t != &type && t->IsA(type)) out.push_back(t);
  return out;
}

}  // namespace tulvane
