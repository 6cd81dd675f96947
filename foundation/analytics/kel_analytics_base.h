#pragma once
// The common part of analytics services: level numbers become progression
// events "Level-" + number, and the service initializes itself before its
// first frame unless told not to.

#include <optional>
#include <string>

#include "foundation/analytics/kel_analytics.h"
#include "foundation/singletons/kel_singleton_component_base.h"

namespace tulvane::analytics {

// A continuous singleton: found in a loaded scene (the boot scene) or made
// on first use, and kept through scene loads.
template <class T>
class KelAnalyticsBase : public KelContinuousSingletonComponentBase<T>, public IKelAnalytics {
  using Base = KelContinuousSingletonComponentBase<T>;
  PLAT_COMPONENT(KelAnalyticsBase, Base)

 public:
  static constexpr const char* levelPrefix = "Level-";

  // The interface's and the singleton base's are one state.
  bool IsInitialized() const override { return Base::IsInitialized(); }
  void Initialize() override { Base::Initialize(); }

  bool IsAutoInitialized() const override { return isAutoInitialized; }
  void SetIsAutoInitialized(bool value) override { isAutoInitialized = value; }
  const std::optional<std::string>& UserId() const override { return userId_; }
  void SetUserId(std::optional<std::string> value) override { userId_ = std::move(value); }

  void Start() override {
    if (!IsAutoInitialized()) return;  // the owner calls Initialize(userId) itself
    Initialize();
    SetIsInitialized(true);
  }

  void Initialize(const std::optional<std::string>& userId) override {
    if (userId && !userId->empty()) SetUserId(*userId);
    Initialize();
  }

  void LevelFail(std::int32_t levelIndex) override { LevelFail(LevelText(levelIndex)); }
  void LevelFail(const std::string& progression) override {
    NewProgressionEvent(KelAnalyticsProgressionStatus::Fail, progression);
  }
  void LevelSuccess(std::int32_t levelIndex) override { LevelSuccess(LevelText(levelIndex)); }
  void LevelSuccess(const std::string& progression) override {
    NewProgressionEvent(KelAnalyticsProgressionStatus::Success, progression);
  }
  void LevelStart(std::int32_t levelIndex) override { LevelStart(LevelText(levelIndex)); }
  void LevelStart(const std::string& progression) override {
    NewProgressionEvent(KelAnalyticsProgressionStatus::Start, progression);
  }

 protected:
  using Base::SetIsInitialized;

  // No 1 is added: level 0 reports "Level-0".
  static std::string LevelText(std::int32_t levelIndex) {
    return levelPrefix + std::to_string(levelIndex);
  }

  bool isAutoInitialized = true;

 private:
  std::optional<std::string> userId_;
};

}  // namespace tulvane::analytics
