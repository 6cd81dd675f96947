#pragma once
// The analytics SDK the service reports to. Every event becomes one JSON
// line (see analytics_event.h) appended to <folder>/events.jsonl; with an
// endpoint it is also queued in <folder>/queue.jsonl and posted from there
// (see event_sender.h). Events are made and handed over on the main
// thread; only the network exchange runs on a worker thread.
//
// Event lines by kind, besides id, time, kind and userId:
//   "progression": "status" (SDK code), "progression", and "score" when given
//   "design":      "eventName", and "eventValue" when given
//   "ad":          "adAction", "adType" (SDK codes), "adProvider", "adPlacement",
//                  and "noAdReason" (SDK code) when given

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/analytics/analytics_event.h"
#include "foundation/analytics/analytics_settings.h"
#include "foundation/analytics/event_log.h"
#include "foundation/analytics/event_queue.h"

namespace tulvane::analytics {

class KelEventSender;

class KelAnalyticsSdk {
 public:
  KelAnalyticsSdk();
  ~KelAnalyticsSdk();
  KelAnalyticsSdk(const KelAnalyticsSdk&) = delete;
  KelAnalyticsSdk& operator=(const KelAnalyticsSdk&) = delete;

  // Opens the files and starts sending; only the first call does anything.
  // Events made before it wait in memory and follow in order.
  void Initialize(const KelAnalyticsConfig& config);
  bool IsInitialized() const { return initialized_; }

  // Carried by the events made from now on; empty: none.
  void SetCustomUserId(std::string userId);
  void ProgressionEvent(int status, const std::string& progression,
                        std::optional<std::int32_t> score = {});
  void DesignEvent(const std::string& eventName, std::optional<float> eventValue = {});
  void AdEvent(int adAction, int adType, const std::string& adProvider,
               const std::string& adPlacement, std::optional<int> noAdReason = {});

  // Main thread, each frame.
  void Poll();
  // Application quit: a short bounded wait for a batch on its way. What is
  // not delivered stays queued for the next run.
  void Shutdown();

  // What happened, for the summary and tests.
  const KelAnalyticsConfig& Config() const { return config_; }
  bool IsSending() const { return sender_ != nullptr; }
  std::size_t WaitingForInitialize() const { return early_.size(); }
  std::size_t QueuedCount() const { return queue_.Size(); }
  std::size_t DroppedCount() const { return queue_.DroppedCount(); }
  std::size_t DeliveredCount() const;
  // Sends that failed (an error status or no answer) in this run.
  int FailedAttempts() const;
  const KelEventLog& EventLog() const { return log_; }
  const KelEventQueue& Queue() const { return queue_; }

 private:
  void Emit(std::string_view kind, const nlohmann::ordered_json& fields);
  void Record(KelAnalyticsEvent event);

  KelAnalyticsConfig config_;
  KelEventFactory factory_;
  std::optional<std::string> userId_;
  std::vector<KelAnalyticsEvent> early_;
  KelEventLog log_;
  KelEventQueue queue_;
  std::unique_ptr<KelEventSender> sender_;
  bool initialized_ = false;
  bool shutDown_ = false;
};

}  // namespace tulvane::analytics
