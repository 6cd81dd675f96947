/*
 * Declares the calls through which game code starts analytics and reports levels, ads, design
 * events and progression. It holds no state of its own: the user id and the auto-initialize flag
 * live in the implementation. Level calls come in pairs, by number or by ready-made text, and
 * KelAnalyticsBase turns both into NewProgressionEvent, leaving the ad, design and progression
 * calls to the service.
 */
#pragma once
// What game code reports to analytics through, without knowing which
// service receives it.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/analytics/analytics_enums.h"
#include "foundation/singletons/initializable.h"

namespace tulvane::analytics {

class IKelAnalytics : public IKelInitializable<> {
 public:
  using IKelInitializable<>::Initialize;

  virtual bool IsAutoInitialized() const = 0;
  // KelAnalyticsBase reads this in Start, so a change after that no longer affects whether it
  // initializes itself.
  virtual void SetIsAutoInitialized(bool value) = 0;
  // Absent until someone gives one.
  virtual const std::optional<std::string>& UserId() const = 0;
  virtual void SetUserId(std::optional<std::string> value) = 0;
  // Takes `userId` as the user id when it is present and not empty, then
  // initializes.
  virtual void Initialize(const std::optional<std::string>& userId) = 0;
  virtual void LevelFail(std::int32_t levelIndex) = 0;
  // KelAnalyticsBase passes this text on as it is, without the prefix that the number form gets.
  virtual void LevelFail(const std::string& progression) = 0;
  virtual void LevelSuccess(std::int32_t levelIndex) = 0;
  virtual void LevelSuccess(const std::string& progression) = 0;
  virtual void LevelStart(std::int32_t levelIndex) = 0;
  virtual void LevelStart(const std::string& progression) = 0;
  virtual void NewAdEvent(KelAdAction adAction, KelAdType adType, const std::string& adProviderName,
                          const std::string& adPlacement) = 0;
  virtual void NewAdEvent(KelAdAction adAction, KelAdType adType, const std::string& adProviderName,
                          const std::string& adPlacement, KelAdError noAdReason) = 0;
  virtual void NewDesignEvent(const std::string& eventName) = 0;
  virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
  virtual void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                                   const std::string& progression) = 0;
  virtual void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                                   const std::string& progression, std::int32_t score) = 0;
};

}  // namespace tulvane::analytics
