#pragma once
// Allocation failures on demand, for tests of what code leaves behind when
// memory runs out. The test binaries replace the global operator new: while
// armed on this thread, the nth allocation from now and the `failures - 1`
// after it throw std::bad_alloc; every other allocation is served as usual.

#include <cstddef>

namespace alloc_fault {

void Arm(long nth, long failures = 1);
void Disarm();
// Allocations that failed on purpose since the last Arm.
long Failed();

// Armed for one scope.
class Scope {
 public:
  explicit Scope(long nth, long failures = 1) { Arm(nth, failures); }
  ~Scope() { Disarm(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace alloc_fault
