/*
 * Builds the JSON line of an event and checks such lines when they are read back from disk. Make
 * puts a fresh id, the UTC time and the kind ahead of the caller's fields, so every line passes
 * the same ParseEventLine test that the events file and the queue use to tell stored events from
 * damage.
 */
#include "foundation/analytics/analytics_event.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tulvane::analytics {
namespace {
std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  ::gmtime_r(&secs, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms % 1000));
  return text;
}

// One draw of the device gives 32 bits; the first fills the upper half of the seed and the second
// the lower.
std::uint64_t Seed() {
  std::random_device device;
  return (std::uint64_t{device()} << 32) ^ device();
}
}  // namespace

bool ParseEventLine(const std::string& line, std::string* id) {
  // The last argument turns exceptions off, so broken text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto it = j.find("id");
  if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return false;
  if (id) *id = it->get<std::string>();
  return true;
}

KelEventFactory::KelEventFactory() : random_(Seed()) {}

std::string KelEventFactory::NewId() {
  char text[33];
  // Each draw is padded to 16 digits, so the id is 32 digits long and fills the buffer with its
  // ending zero.
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random_()),
                static_cast<unsigned long long>(random_()));
  return text;
}

KelAnalyticsEvent KelEventFactory::Make(std::string_view kind, const nlohmann::ordered_json& fields,
                                        const std::optional<std::string>& userId) {
  nlohmann::ordered_json j;
  KelAnalyticsEvent e;
  e.id = NewId();
  j["id"] = e.id;
  j["time"] = UtcNow();
  j["kind"] = std::string(kind);
  if (userId) j["userId"] = *userId;
  for (auto& [key, value] : fields.items()) j[key] = value;
  // Texts from callers may hold anything; replace what is not UTF-8 rather than fail.
  e.line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return e;
}

}  // namespace tulvane::analytics
