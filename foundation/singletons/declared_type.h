#pragma once
// Services are found by their registered type, so a service class must
// declare its own type (PLAT_COMPONENT or PLAT_ASSET) rather than inherit
// its base's.

#include <type_traits>

#include "platform/core/registry.h"

namespace tulvane {

template <class T>
concept KelDeclaresOwnType =
    std::is_same_v<decltype(&T::Type), const plat::TypeInfo& (T::*)() const>;

}  // namespace tulvane
