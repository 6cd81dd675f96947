#include "platform/app/summary.h"

#include <vector>

namespace plat {
namespace {
struct Entry {
  std::string key;
  std::function<Json()> compute;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> e;
  return e;
}
}  // namespace

void Summary::AddField(std::string key, std::function<Json()> compute) {
  for (auto& e : Entries())
    if (e.key == key) {
      e.compute = std::move(compute);
      return;
    }
  Entries().push_back({std::move(key), std::move(compute)});
}

void Summary::RemoveField(const std::string& key) {
  auto& v = Entries();
  std::erase_if(v, [&](const Entry& e) { return e.key == key; });
}

std::string Summary::Line() {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (auto& e : Entries()) j[e.key] = nlohmann::ordered_json::parse(e.compute().dump());
  return j.dump();
}

}  // namespace plat
