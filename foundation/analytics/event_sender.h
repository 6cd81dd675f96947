#pragma once
// Posts queued events to the endpoint in batches,
//   POST <endpoint>   Content-Type: application/json
//   {"events":[<event>,<event>,...]}
// one batch at a time, from the HTTP client's worker thread. A 2xx answer
// removes the batch from the queue; anything else (an error status, no
// answer) leaves it queued and waits before trying again, doubling the wait
// up to a limit. An event is sent until it is acknowledged: at least once.

#include <chrono>
#include <cstddef>
#include <string>

#include "foundation/analytics/analytics_settings.h"
#include "foundation/analytics/event_queue.h"
#include "platform/net/http.h"

namespace tulvane::analytics {

class KelEventSender {
 public:
  KelEventSender(std::string endpoint, const KelAnalyticsSettings& tunables, KelEventQueue& queue);

  // Main thread, each frame: takes finished answers, starts the next batch when due.
  void Poll();
  // Quit: waits a little for a batch on its way, then stops.
  void Shutdown();

  std::size_t DeliveredCount() const { return delivered_; }
  int FailedAttempts() const { return failures_; }
  bool InFlight() const { return inFlight_; }

 private:
  using Clock = std::chrono::steady_clock;
  void SendBatch();
  void OnAnswer(const std::vector<std::string>& ids, const plat::HttpResponse& r);

  std::string endpoint_;
  const KelAnalyticsSettings tunables_;
  KelEventQueue& queue_;
  plat::HttpClient http_;
  bool inFlight_ = false;
  Clock::time_point nextAttempt_{};
  double wait_ = 0;  // seconds; 0 after a success
  std::size_t delivered_ = 0;
  int failures_ = 0;
};

}  // namespace tulvane::analytics
