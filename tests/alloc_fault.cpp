#include "alloc_fault.h"

#include <cstdlib>
#include <new>

namespace alloc_fault {
namespace {
struct State {
  bool armed = false;
  long countdown = 0;
  long failuresLeft = 0;
  long failed = 0;
};
thread_local State state;
}  // namespace

void Arm(long nth, long failures) {
  state = State{true, nth, failures, 0};
}
void Disarm() {
  state.armed = false;
}
long Failed() {
  return state.failed;
}

namespace {
void* Allocate(std::size_t n) {
  State& s = state;
  if (s.armed && --s.countdown <= 0 && s.failuresLeft > 0) {
    --s.failuresLeft;
    ++s.failed;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace
}  // namespace alloc_fault

void* operator new(std::size_t n) {
  return alloc_fault::Allocate(n);
}
void* operator new[](std::size_t n) {
  return alloc_fault::Allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
// The nothrow forms too (std::stable_sort's buffer uses them): left to the
// runtime, their memory would come back through the free() above, which the
// address sanitizer reports as a mismatch.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return alloc_fault::Allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return alloc_fault::Allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
