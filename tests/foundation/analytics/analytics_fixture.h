#pragma once
// What the analytics tests share: a fresh data folder, a world with the
// service in it, the emitted event lines, and a loopback collector.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "foundation/analytics/kel_analytics_service.h"
#include "loopback_server.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace analytics_test {
namespace fs = std::filesystem;
using namespace tulvane::analytics;
using nlohmann::json;

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Each line of a JSON-lines file, parsed.
inline std::vector<json> ReadJsonLines(const fs::path& p) {
  std::vector<json> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

inline std::vector<std::string> Ids(const std::vector<json>& events) {
  std::vector<std::string> ids;
  for (const json& e : events) ids.push_back(e.at("id").get<std::string>());
  return ids;
}

// Files in `dir` whose names begin with `prefix`.
inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// Short waits, so retries happen within a test.
inline std::shared_ptr<KelAnalyticsSettings> FastSettings() {
  auto s = std::make_shared<KelAnalyticsSettings>();
  s->retryMinSeconds = 0.01;
  s->retryMaxSeconds = 0.05;
  s->connectTimeoutSeconds = 2;
  s->requestTimeoutSeconds = 20;
  s->quitWaitSeconds = 0.1;
  return s;
}

class DataFolder {
 public:
  DataFolder() {
    char tmpl[] = "/tmp/brindle-analytics-XXXXXX";
    path_ = ::mkdtemp(tmpl);
  }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  fs::path Events() const { return path_ / "events.jsonl"; }
  fs::path Queue() const { return path_ / "queue.jsonl"; }

 private:
  fs::path path_;
};

// A service on its own object, configured for this world only.
inline KelAnalyticsService* AddService(plat::World& w, const fs::path& folder,
                                       const std::string& endpoint = {},
                                       std::shared_ptr<KelAnalyticsSettings> settings = {}) {
  KelAnalyticsOptions& o = w.Local<KelAnalyticsOptions>();
  o.folder = folder.string();
  o.endpoint = endpoint;
  o.settings = settings ? settings : FastSettings();
  return w.CreateObject("Analytics")->AddComponent<KelAnalyticsService>();
}

constexpr double kFrame = 1.0 / 60;

// Runs frames until `done` holds or a few seconds of wall time passed.
inline bool TickUntil(plat::World& w, const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    w.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A loopback collector: POST /collect answers `status`; the events of
// batches answered 2xx are kept, in arrival order.
class Collector {
 public:
  explicit Collector(int status = 200) : status_(status) {
    srv.server.Post("/collect", [this](const httplib::Request& q, httplib::Response& res) {
      if (hold) hold->Wait();
      std::lock_guard lock(m_);
      ++requests_;
      res.status = status_;
      contentTypes_.push_back(q.get_header_value("Content-Type"));
      if (status_ / 100 != 2) return;
      json body = json::parse(q.body);
      bodies_.push_back(body);
      for (const json& e : body.at("events")) events_.push_back(e);
    });
  }
  // The server goes first: its handlers write to the members below.
  ~Collector() { Stop(); }
  bool Start(int port = 0) { return srv.Start(port); }
  void Stop() { srv.Stop(); }
  std::string Url() const { return srv.Url("/collect"); }
  int Port() const { return srv.Port(); }

  int Requests() {
    std::lock_guard lock(m_);
    return requests_;
  }
  std::vector<json> Events() {
    std::lock_guard lock(m_);
    return events_;
  }
  std::vector<json> Bodies() {
    std::lock_guard lock(m_);
    return bodies_;
  }
  std::vector<std::string> ContentTypes() {
    std::lock_guard lock(m_);
    return contentTypes_;
  }

  plat_test::Gate* hold = nullptr;  // set before Start to hold requests open
  plat_test::LoopbackServer srv;

 private:
  std::mutex m_;
  int status_;
  int requests_ = 0;
  std::vector<json> bodies_;
  std::vector<json> events_;
  std::vector<std::string> contentTypes_;
};

}  // namespace analytics_test
