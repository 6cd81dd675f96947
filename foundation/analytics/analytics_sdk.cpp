/*
 * Takes events from the game and passes each one to the events file and, when an endpoint was
 * accepted, to the queue that the sender posts from. The typed event methods gather their fields
 * and meet in Emit, which builds the line and either holds it in memory before Initialize or hands
 * it to Record. Whether sender_ exists decides if events are queued at all. Poll drives the
 * sending, and Shutdown ends it for good.
 */
#include "foundation/analytics/analytics_sdk.h"

#include <filesystem>

#include "foundation/analytics/data_file.h"
#include "foundation/analytics/event_sender.h"
#include "platform/core/log.h"

namespace tulvane::analytics {

KelAnalyticsSdk::KelAnalyticsSdk() = default;

// An earlier explicit Shutdown is fine, since a second call returns at once.
KelAnalyticsSdk::~KelAnalyticsSdk() { Shutdown(); }

void KelAnalyticsSdk::Initialize(const KelAnalyticsConfig& config) {
  // After Shutdown this does nothing either, so an SDK that was shut down cannot be started again.
  if (initialized_ || shutDown_) return;
  initialized_ = true;
  config_ = config;
  std::string error;
  bool files = !config_.folder.empty();
  if (!files) {
    plat::Log::Warning("analytics: no user data folder found; events are not written to disk");
  } else if (!MakePrivateFolder(config_.folder, error)) {
    plat::Log::Errorf("analytics: {}; events are not written to disk", error);
    files = false;
  }
  namespace fs = std::filesystem;
  // Without a usable folder the log stays closed, and its Append then ignores every line.
  if (files) log_.Open((fs::path(config_.folder) / "events.jsonl").string());
  if (!config_.endpoint.empty()) {
    if (std::string why = CheckAnalyticsEndpoint(config_.endpoint); !why.empty()) {
      plat::Log::Errorf("analytics: endpoint refused: {}; events are only written to the events file",
                        why);
    } else {
      // An empty path keeps the queue in memory only. The lower bound of 1 matters before the
      // cast: a negative capacity would turn into a huge unsigned one.
      queue_.Open(files ? (fs::path(config_.folder) / "queue.jsonl").string() : std::string(),
                  static_cast<std::size_t>(std::max(1, config_.tunables.queueCapacity)));
      sender_ = std::make_unique<KelEventSender>(config_.endpoint, config_.tunables, queue_);
    }
  }
  std::vector<KelAnalyticsEvent> early;
  // Replayed last, once the log, queue and sender are set up, so early events take the same path
  // as later ones and come before them.
  early.swap(early_);
  for (KelAnalyticsEvent& e : early) Record(std::move(e));
}

void KelAnalyticsSdk::SetCustomUserId(std::string userId) {
  if (userId.empty())
    userId_.reset();
  else
    userId_ = std::move(userId);
}

void KelAnalyticsSdk::ProgressionEvent(int status, const std::string& progression,
                                       std::optional<std::int32_t> score) {
  nlohmann::ordered_json f;
  f["status"] = status;
  f["progression"] = progression;
  // A missing score leaves the key out, so a reader can tell a score of 0 from none.
  if (score) f["score"] = *score;
  Emit("progression", f);
}

void KelAnalyticsSdk::DesignEvent(const std::string& eventName, std::optional<float> eventValue) {
  nlohmann::ordered_json f;
  f["eventName"] = eventName;
  if (eventValue) f["eventValue"] = *eventValue;
  Emit("design", f);
}

void KelAnalyticsSdk::AdEvent(int adAction, int adType, const std::string& adProvider,
                              const std::string& adPlacement, std::optional<int> noAdReason) {
  nlohmann::ordered_json f;
  f["adAction"] = adAction;
  f["adType"] = adType;
  f["adProvider"] = adProvider;
  f["adPlacement"] = adPlacement;
  if (noAdReason) f["noAdReason"] = *noAdReason;
  Emit("ad", f);
}

void KelAnalyticsSdk::Emit(std::string_view kind, const nlohmann::ordered_json& fields) {
  // Made before the check below, so a held event keeps the time and user id of the moment it was
  // reported, not those of Initialize.
  KelAnalyticsEvent e = factory_.Make(kind, fields, userId_);
  if (!initialized_) {
    early_.push_back(std::move(e));  // sent once initialized, not lost
    return;
  }
  Record(std::move(e));
}

void KelAnalyticsSdk::Record(KelAnalyticsEvent event) {
  log_.Append(event.line);
  // Sent from the next Poll, so the events of one frame travel together.
  if (sender_) queue_.Push(std::move(event));
}

void KelAnalyticsSdk::Poll() {
  if (sender_) sender_->Poll();
}

void KelAnalyticsSdk::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (sender_) sender_->Shutdown();
  // Initialize empties early_, so anything left here means it never ran.
  if (!early_.empty())
    plat::Log::Warningf("analytics: {} events were never recorded: the service was not initialized",
                        early_.size());
}

std::size_t KelAnalyticsSdk::DeliveredCount() const {
  return sender_ ? sender_->DeliveredCount() : 0;
}

}  // namespace tulvane::analytics

namespace tulvane::analytics {
int KelAnalyticsSdk::FailedAttempts() const { return sender_ ? sender_->FailedAttempts() : 0; }
}  // namespace tulvane::analytics
