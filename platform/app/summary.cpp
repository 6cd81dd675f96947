#include "platform/app/summary.h"

#include <algorithm>
#include <vector>
#include <nlohmann/json.hpp>

namespace plat {
namespace {
struct Entry {
  std::string key;
  std::function<Json()> compute;
  int order;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> e;
  return e;
}
}  // namespace

void Summary::AddField(std::string key, std::function<Json()> compute, int order) {
  for (auto& e : Entries())
    if (e.key == key) {
      e.compute = std::move(compute);
      e.order = order;
      return;
    }
  Entries().push_back({std::move(key), std::move(compute), order});
}

void Summary::RemoveField(const std::string& key) {
  auto& v = Entries();
  std::erase_if(v, [&](const Entry& e) { return e.key == key; });
}

std::string Summary::Line() {
  std::vector<Entry> sorted = Entries();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (auto& e : sorted) {
    Json v = e.compute();
    if (!v.is_null()) j[e.key] = nlohmann::ordered_json::parse(v.dump());
  }
  return j.dump();
}

}  // namespace plat
