/*
 * Sends queued events as one JSON batch at a time and retries with a growing delay. Poll drives
 * it: it collects a finished answer, then calls SendBatch if nothing is in flight and the wait is
 * over. OnAnswer either takes the batch out of the queue or sets the time of the next attempt.
 * Events stay queued while on their way, so a failure needs no putting back.
 */
#include "foundation/analytics/event_sender.h"

#include <algorithm>

#include "platform/core/log.h"

namespace tulvane::analytics {
namespace {
// Rounds to the nearest millisecond, with negatives as 0: 0.0016 s gives 1.6 + 0.5 = 2.1, cut to
// 2.
std::chrono::milliseconds Ms(double seconds) {
  return std::chrono::milliseconds(static_cast<long long>(std::max(0.0, seconds) * 1000 + 0.5));
}
}  // namespace

KelEventSender::KelEventSender(std::string endpoint, const KelAnalyticsSettings& tunables,
                               KelEventQueue& queue)
    : endpoint_(std::move(endpoint)), tunables_(tunables), queue_(queue) {}

void KelEventSender::Poll() {
  http_.Poll();
  if (!inFlight_ && !queue_.Empty() && !http_.IsShutDown() && Clock::now() >= nextAttempt_)
    SendBatch();
}

void KelEventSender::SendBatch() {
  // At least one event is asked for, so a batch size of 0 or less cannot lead to empty batches.
  std::vector<KelAnalyticsEvent> batch =
      queue_.Front(static_cast<std::size_t>(std::max(1, tunables_.batchSize)));
  std::vector<std::string> ids;
  std::string body = "{\"events\":[";
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (i) body += ',';
    // The line goes in unescaped, so it must already be a complete JSON value.
    body += batch[i].line;
    ids.push_back(batch[i].id);
  }
  body += "]}";
  plat::HttpRequest r;
  r.method = plat::HttpMethod::Post;
  r.url = endpoint_;
  r.headers = {"Content-Type: application/json"};
  r.body = std::move(body);
  r.connectTimeoutSeconds = tunables_.connectTimeoutSeconds;
  r.timeoutSeconds = tunables_.requestTimeoutSeconds;
  r.maxResponseBytes = 64 * 1024;  // the answer is only looked at for its status
  inFlight_ = true;
  http_.Send(std::move(r), [this, ids](const plat::HttpResponse& res) { OnAnswer(ids, res); });
}

void KelEventSender::OnAnswer(const std::vector<std::string>& ids, const plat::HttpResponse& r) {
  inFlight_ = false;
  if (r.Ok()) {
    queue_.Remove(ids);
    delivered_ += ids.size();
    wait_ = 0;
    nextAttempt_ = {};
    return;
  }
  if (r.error == plat::HttpError::Cancelled) return;  // quitting; sent again next run
  ++failures_;
  // With a minimum of 2 and a maximum of 30 the waits run 2, 4, 8, 16, 30, 30; a success starts
  // over.
  wait_ = wait_ <= 0 ? tunables_.retryMinSeconds : std::min(wait_ * 2, tunables_.retryMaxSeconds);
  nextAttempt_ = Clock::now() + Ms(wait_);
  std::string what = r.error == plat::HttpError::None ? "answered " + std::to_string(r.status)
                                                      : std::string(r.message);
  plat::Log::Infof("analytics: sending {} events to '{}' failed ({}); again in {:.2f} s",
                   ids.size(), endpoint_, what, wait_);
}

void KelEventSender::Shutdown() {
  http_.Shutdown(Ms(tunables_.quitWaitSeconds));
  http_.Poll();  // a batch acknowledged in time leaves the queue
}

}  // namespace tulvane::analytics
