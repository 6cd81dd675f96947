/*
 * Passes analytics calls on to the SDK object the service owns, turning enums into integer codes
 * on the way. Initialize hands the SDK its resolved configuration, Update polls it, and quitting
 * or destruction shuts it down. The event methods neither check for initialization nor hold
 * anything back; each call goes straight to the SDK.
 */
#include "foundation/analytics/kel_analytics_service.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::analytics {

void KelAnalyticsService::Declare(plat::TypeBuilder<KelAnalyticsService>& t) {
  using S = KelAnalyticsService;
  // The flag is a protected member of the base template, so it has to be named through S, and the
  // expression then has the base's member-pointer type; the cast makes it a member of S.
  t.Field("isAutoInitialized", static_cast<bool S::*>(&S::isAutoInitialized));
}

PLAT_REGISTER(KelAnalyticsService);

// Also reached from the overload with a user id, which sets the id first, so SetCustomUserId can
// run before the SDK is initialized.
void KelAnalyticsService::Initialize() {
  // The producer that creates the service initializes it, and so does its
  // own start; the SDK is initialized by the first only.
  if (IsInitialized()) return;
  sdk_.Initialize(KelAnalyticsConfig::Resolve(GetWorld()));
  SetIsInitialized(true);
}

// The base keeps the optional as given, while the SDK gets an empty string for an absent id.
// UserId() can therefore still tell absent from empty.
void KelAnalyticsService::SetUserId(std::optional<std::string> value) {
  KelAnalyticsBase::SetUserId(value);
  sdk_.SetCustomUserId(value.value_or(std::string()));
}

void KelAnalyticsService::NewAdEvent(KelAdAction adAction, KelAdType adType,
                                     const std::string& adProviderName,
                                     const std::string& adPlacement) {
  sdk_.AdEvent(ConvertAdActionToSdk(adAction), ConvertAdTypeToSdk(adType), adProviderName,
               adPlacement);
}

void KelAnalyticsService::NewAdEvent(KelAdAction adAction, KelAdType adType,
                                     const std::string& adProviderName,
                                     const std::string& adPlacement, KelAdError noAdReason) {
  sdk_.AdEvent(ConvertAdActionToSdk(adAction), ConvertAdTypeToSdk(adType), adProviderName,
               adPlacement, ConvertAdErrorToSdk(noAdReason));
}

void KelAnalyticsService::NewDesignEvent(const std::string& eventName) {
  sdk_.DesignEvent(eventName);
}

void KelAnalyticsService::NewDesignEvent(const std::string& eventName, float eventValue) {
  sdk_.DesignEvent(eventName, eventValue);
}

void KelAnalyticsService::NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                                              const std::string& progression) {
  sdk_.ProgressionEvent(ConvertProgressionStatusToSdk(progressionStatus), progression);
}

void KelAnalyticsService::NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                                              const std::string& progression, std::int32_t score) {
  sdk_.ProgressionEvent(ConvertProgressionStatusToSdk(progressionStatus), progression, score);
}

// An action that is not listed is still sent, with code 0, because the callers do not filter the
// result.
int KelAnalyticsService::ConvertAdActionToSdk(KelAdAction adAction) {
  switch (adAction) {
    case KelAdAction::Loaded:
      return 6;
    case KelAdAction::Show:
      return 2;
    case KelAdAction::Error:
      return 3;  // failed to show
    default:
      return 0;
  }
}

int KelAnalyticsService::ConvertAdTypeToSdk(KelAdType adType) {
  switch (adType) {
    case KelAdType::Video:
      return 1;
    case KelAdType::RewardedVideo:
      return 2;
    case KelAdType::Interstitial:
      return 4;
    case KelAdType::Banner:
      return 6;
    default:
      return 0;
  }
}

// Unlike the other conversions this one goes by the enum's numeric value, so renumbering
// KelAdError changes what is reported: 4 stays 4, while 7 and -1 become 0.
int KelAnalyticsService::ConvertAdErrorToSdk(KelAdError noAdReason) {
  int v = static_cast<int>(noAdReason);
  return v >= 1 && v <= 6 ? v : 0;  // the SDK's no-ad reasons share these numbers
}

int KelAnalyticsService::ConvertProgressionStatusToSdk(KelAnalyticsProgressionStatus status) {
  switch (status) {
    case KelAnalyticsProgressionStatus::Start:
      return 1;
    case KelAnalyticsProgressionStatus::Success:
      return 2;  // complete
    case KelAnalyticsProgressionStatus::Fail:
      return 3;
    default:
      return 0;
  }
}

// The SDK is polled from here alone, so it gets no turn while this component is not updated.
void KelAnalyticsService::Update() {
  sdk_.Poll();
}

void KelAnalyticsService::OnApplicationQuit() {
  sdk_.Shutdown();
}

// Covers a service destroyed without a quit; after a quit, Shutdown is called a second time.
void KelAnalyticsService::OnDestroy() {
  sdk_.Shutdown();
}

}  // namespace tulvane::analytics
