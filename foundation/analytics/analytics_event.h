#pragma once
// One analytics event as it is stored and sent: a compact JSON object on
// one line,
//   {"id":"<32 hex digits>","time":"2026-12-25T08:56:42.123Z","kind":"progression",
//    "userId":"u1","status":2,"progression":"Level-0"}
// The id is random and unique, so a server can drop an event it was sent twice.

#include <nlohmann/json.hpp>

#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace tulvane::analytics {

struct KelAnalyticsEvent {
  std::string id;
  std::string line;
};

// Whether `line` is a stored event: a JSON object with a text "id" (put in `id`).
bool ParseEventLine(const std::string& line, std::string* id = nullptr);

// Makes events with fresh ids and the current wall-clock time. Its random
// source is its own, apart from the game's seeded one.
class KelEventFactory {
 public:
  KelEventFactory();
  // `fields` follow id, time, kind and the user id (when there is one).
  KelAnalyticsEvent Make(std::string_view kind, const nlohmann::ordered_json& fields,
                         const std::optional<std::string>& userId);

 private:
  std::string NewId();
  std::mt19937_64 random_;
};

}  // namespace tulvane::analytics
