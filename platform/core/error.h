#pragma once
// Errors raised by the platform for violated preconditions. Each ends the
// engine callback it is raised in; the engine logs it and goes on.

#include <stdexcept>
#include <string>

namespace plat {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A required object or component is missing, or a reference read as none
// was dereferenced.
class MissingReferenceError : public Error {
 public:
  using Error::Error;
};

}  // namespace plat
