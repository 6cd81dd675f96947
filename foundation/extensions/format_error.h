#pragma once
// Text that does not read as the value asked for (a stored date, span,
// enum name or record).

#include "platform/core/error.h"

namespace tulvane {

class KelFormatError : public plat::Error {
 public:
  using plat::Error::Error;
};

}  // namespace tulvane
