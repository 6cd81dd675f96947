#include "framework/level/pav_level_analytics.h"

// The analytics service is a module of its own; until it is part of the
// build there is no service and results are not reported.
#if __has_include("foundation/analytics/kel_analytics_service.h")
#include "foundation/analytics/kel_analytics_service.h"
#define PAV_HAS_ANALYTICS 1
#else
#define PAV_HAS_ANALYTICS 0
#endif

namespace tulvane::hypercasual {

#if PAV_HAS_ANALYTICS
IKelAnalytics* PavDefaultAnalytics() { return KelAnalyticsService::Instance(); }
void PavReportLevelSuccess(IKelAnalytics* analytics, std::int32_t levelIndex) {
  if (analytics) analytics->LevelSuccess(levelIndex);
}
void PavReportLevelFail(IKelAnalytics* analytics, std::int32_t levelIndex) {
  if (analytics) analytics->LevelFail(levelIndex);
}
#else
IKelAnalytics* PavDefaultAnalytics() { return nullptr; }
void PavReportLevelSuccess(IKelAnalytics*, std::int32_t) {}
void PavReportLevelFail(IKelAnalytics*, std::int32_t) {}
#endif

}  // namespace tulvane::hypercasual
