#pragma once
// The one-line JSON summary printed at exit with --summary. Modules add
// their own fields; each is computed when the summary is written.

#include <functional>
#include <string>

#include "platform/core/fields.h"

namespace plat {

class Summary {
 public:
  // Later registrations of the same key replace earlier ones. Fields come
  // out by `order`, then registration; a field computing null is left out.
  static void AddField(std::string key, std::function<Json()> compute, int order = 100);
  static void RemoveField(const std::string& key);
  // Compact JSON, fields in registration order.
  static std::string Line();
};

}  // namespace plat
