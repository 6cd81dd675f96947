#pragma once
// Type names for messages and object names: the full, namespace-qualified
// C++ name ("tulvane::brindle::SceneLoader") and the short class name
// without namespace ("SceneLoader").

#include <string>
#include <typeinfo>

namespace tulvane {

namespace type_name_detail {
std::string Demangle(const char* mangled);
std::string ShortName(const std::string& full);
}  // namespace type_name_detail

template <class T>
const std::string& KelFullTypeName() {
  static const std::string name = type_name_detail::Demangle(typeid(T).name());
  return name;
}

template <class T>
const std::string& KelShortTypeName() {
  static const std::string name = type_name_detail::ShortName(KelFullTypeName<T>());
  return name;
}

}  // namespace tulvane
