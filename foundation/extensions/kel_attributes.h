#pragma once
// Field attributes for component and asset declarations. They become the
// field's limits in the type registry, which loading and --check enforce:
//
//   t.Field("fadeInDuration", &X::fadeInDuration).Limits(KelMinMaxSliderAttribute(0, 10))
//    .Field("velocity", &X::velocity).Limits(KelReadonlyAttribute());

#include "platform/core/registry.h"

namespace tulvane {

// A number (or each number of a vector) kept within [min, max].
struct KelMinMaxSliderAttribute {
  float min;
  float max;
  KelMinMaxSliderAttribute(float minValue, float maxValue) : min(minValue), max(maxValue) {}
  operator plat::FieldLimits() const { return plat::FieldLimits{min, max, false}; }
};

// Shown in dumps, never set by a file.
struct KelReadonlyAttribute {
  operator plat::FieldLimits() const { return plat::FieldLimits{std::nullopt, std::nullopt, true}; }
};

}  // namespace tulvane
