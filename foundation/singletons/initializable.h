#pragma once
// Small interfaces of the library's services.
//
// IKelInitializable<> is set up by a call without arguments;
// IKelInitializable<T> by a call that takes a T (nothing implements that
// form yet).

#include <string>

namespace tulvane {

template <class T = void>
class IKelInitializable {
 public:
  virtual ~IKelInitializable() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(T value) = 0;
};

template <>
class IKelInitializable<void> {
 public:
  virtual ~IKelInitializable() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
};

class IKelNamable {
 public:
  virtual ~IKelNamable() = default;
  // Empty when no name was given.
  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;
};

}  // namespace tulvane
