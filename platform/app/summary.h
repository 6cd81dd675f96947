#pragma once
// The one-line JSON summary printed at exit with --summary. Modules add
// their own fields; each is computed when the summary is written.
//
// Fields registered at start (static registration) are the same for every
// world and read the current world when computed; fields added at run time
// belong to the current world and go with it.

#include <functional>
#include <string>

#include "platform/core/fields.h"

namespace plat {

class Summary {
 public:
  // At start only, before any world exists (a registration of a module):
  // every world begins with these fields.
  static void RegisterField(std::string key, std::function<Json()> compute, int order = 100);
  // In the current world (an error with no world). Later additions of the
  // same key replace earlier ones. Fields come out by `order`, then
  // registration; a field computing null is left out.
  static void AddField(std::string key, std::function<Json()> compute, int order = 100);
  static void RemoveField(const std::string& key);
  // Compact JSON of the current world's fields (the registered ones alone
  // with no world).
  static std::string Line();
};

}  // namespace plat
