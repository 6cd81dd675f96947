/*
 * Turns the compiler's type names into readable ones, which the templates in the header work out
 * once per type and keep.
 */
#include "foundation/singletons/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tulvane::type_name_detail {

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so the buffer must go back through free.
  std::unique_ptr<char, void (*)(void*)> out(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// The part after the last "::" outside template arguments, so that
// "a::Box<b::Item>" gives "Box<b::Item>".
std::string ShortName(const std::string& full) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    // Parentheses count as well: "a::(anonymous namespace)::Item" is back at depth 0 for its last
    // "::" and gives "Item".
    if (c == '<' || c == '(') {
      ++depth;
    } else if (c == '>' || c == ')') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

}  // namespace tulvane::type_name_detail
