#pragma once
// Weak references to objects and components. A Ref reads as none once what
// it names is destroyed, or its world is; the pointer inside is never handed
// out after that. A Ref checks its own world's handles, whichever world is
// current.

#include <string>
#include <type_traits>

#include "platform/core/error.h"
#include "platform/core/handle.h"

namespace plat {

class Object;
class Component;

// The liveness of the world an object or component belongs to.
const std::shared_ptr<WorldLife>& LifeOf(const Object& object);
const std::shared_ptr<WorldLife>& LifeOf(const Component& component);
[[noreturn]] void ThrowMissingReference(const char* typeName);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), handle_(p ? p->GetHandle() : Handle{}), life_(p ? LifeOf(*p) : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return (ptr_ && life_->Alive(handle_)) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    if (!p) ThrowMissingReference(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() { *this = Ref(); }
  Handle GetHandle() const { return handle_; }

  // Two references are equal when they name the same live thing, or are
  // both none.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  Handle handle_{};
  std::shared_ptr<const WorldLife> life_;  // set whenever ptr_ is
};

// A live test for a raw pointer whose object has not been freed yet (within
// the frame it was destroyed in); across frames keep a Ref instead.
template <class T>
bool IsAlive(const T* p) {
  return p && LifeOf(*p)->Alive(p->GetHandle());
}

}  // namespace plat
