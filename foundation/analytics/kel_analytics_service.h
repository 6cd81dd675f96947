#pragma once
// The analytics service of the game: forwards every event to the analytics
// SDK (analytics_sdk.h), with this library's enums mapped to the SDK's codes.
// It initializes once, however many callers ask.

#include "foundation/analytics/analytics_sdk.h"
#include "foundation/analytics/kel_analytics_base.h"

namespace tulvane::analytics {

class KelAnalyticsService : public KelAnalyticsBase<KelAnalyticsService> {
  PLAT_COMPONENT(KelAnalyticsService, KelAnalyticsBase<KelAnalyticsService>)
 public:
  static void Declare(plat::TypeBuilder<KelAnalyticsService>& t);

  using KelAnalyticsBase::Initialize;
  void Initialize() override;
  const std::optional<std::string>& UserId() const override { return KelAnalyticsBase::UserId(); }
  void SetUserId(std::optional<std::string> value) override;

  void NewAdEvent(KelAdAction adAction, KelAdType adType, const std::string& adProviderName,
                  const std::string& adPlacement) override;
  void NewAdEvent(KelAdAction adAction, KelAdType adType, const std::string& adProviderName,
                  const std::string& adPlacement, KelAdError noAdReason) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewDesignEvent(const std::string& eventName, float eventValue) override;
  void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                           const std::string& progression) override;
  void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                           const std::string& progression, std::int32_t score) override;

  // This library's values as the SDK's codes; a value not listed gives 0.
  static int ConvertAdActionToSdk(KelAdAction adAction);
  static int ConvertAdTypeToSdk(KelAdType adType);
  static int ConvertAdErrorToSdk(KelAdError noAdReason);
  static int ConvertProgressionStatusToSdk(KelAnalyticsProgressionStatus status);

  const KelAnalyticsSdk& Sdk() const { return sdk_; }

  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  KelAnalyticsSdk sdk_;
};

}  // namespace tulvane::analytics
