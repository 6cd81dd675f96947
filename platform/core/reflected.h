#pragma once

namespace plat {

struct TypeInfo;

// Anything whose fields and methods are declared to the type registry:
// components and assets.
class Reflected {
 public:
  virtual ~Reflected() = default;
  virtual const TypeInfo& Type() const = 0;
};

}  // namespace plat
