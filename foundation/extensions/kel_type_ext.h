#pragma once
// Type questions answered from the engine's type registry (the types that
// components and assets declare). A "module" here is the registry as a
// whole: every registered type of the running program.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace tulvane {

class KelTypeExt {
 public:
  static bool IsTypeOrSubclassOf(const plat::TypeInfo& src, const plat::TypeInfo& type) {
    return src.IsA(type);
  }
  // Every registered type that can be made (not abstract) of type's kind.
  static std::vector<const plat::TypeInfo*> GetConcreteTypes(const plat::TypeInfo& type);
  // Those of them that are type or derive from it.
  static std::vector<const plat::TypeInfo*> GetConcreteTypesSubclassOf(const plat::TypeInfo& type);
};

class KelTypeUtil {
 public:
  // Every registered type a T can be assigned from, T itself excluded, in
  // registry order.
  template <class T>
  static std::vector<const plat::TypeInfo*> GetChildrenTypes() {
    return ChildrenOf(plat::TypeOf<T>());
  }
  template <class T>
  static std::vector<std::string> GetTypesAsString() {
    std::vector<std::string> out;
    for (const plat::TypeInfo* t : GetChildrenTypes<T>()) out.push_back(t->name);
    return out;
  }
  static std::vector<const plat::TypeInfo*> ChildrenOf(const plat::TypeInfo& type);
};

}  // namespace tulvane
