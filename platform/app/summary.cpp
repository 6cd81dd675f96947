/*
 * Keeps keyed callbacks in two lists, a process-wide one and a copy of it in each world, and runs
 * them only when the line is built. The copy is taken when the world's WorldFields is constructed,
 * so later registrations do not reach it.
 */
#include "platform/app/summary.h"

#include <algorithm>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/core/world.h"

namespace plat {
namespace {
struct Entry {
  std::string key;
  std::function<Json()> compute;
  int order;
};

void Put(std::vector<Entry>& v, std::string key, std::function<Json()> compute, int order) {
  // Replacing in place keeps the entry's position, which decides between equal orders.
  for (auto& e : v)
    if (e.key == key) {
      e.compute = std::move(compute);
      e.order = order;
      return;
    }
  v.push_back({std::move(key), std::move(compute), order});
}

// Filled by static registration before main and never changed after.
std::vector<Entry>& Registered() {
  static std::vector<Entry> e;
  return e;
}

// A world's fields: the registered ones, then those added in it.
struct WorldFields {
  std::vector<Entry> entries = Registered();
};
std::vector<Entry>& Fields() {
  return World::Get().Local<WorldFields>().entries;
}
}  // namespace

void Summary::RegisterField(std::string key, std::function<Json()> compute, int order) {
  Put(Registered(), std::move(key), std::move(compute), order);
}

void Summary::AddField(std::string key, std::function<Json()> compute, int order) {
  Put(Fields(), std::move(key), std::move(compute), order);
}

void Summary::RemoveField(const std::string& key) {
  std::erase_if(Fields(), [&](const Entry& e) { return e.key == key; });
}

std::string Summary::Line() {
  std::vector<Entry> sorted = World::Current() ? Fields() : Registered();
  // Stable, so orders 100, 50, 100 come out as second, first, third.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  // ordered_json keeps insertion order; a plain json object would sort the keys by name and undo
  // the sort above.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (auto& e : sorted) {
    Json v = e.compute();
    if (!v.is_null()) j[e.key] = nlohmann::ordered_json::parse(v.dump());
  }
  return j.dump();
}

}  // namespace plat
