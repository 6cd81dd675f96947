#pragma once
// The one place where the level manager meets the analytics service: the
// service it reports to by default and the two reports it sends.

#include <cstdint>

namespace tulvane {
class IKelAnalytics;
}

namespace tulvane::hypercasual {

// The game's analytics service, as its interface.
IKelAnalytics* PavDefaultAnalytics();
void PavReportLevelSuccess(IKelAnalytics* analytics, std::int32_t levelIndex);
void PavReportLevelFail(IKelAnalytics* analytics, std::int32_t levelIndex);

}  // namespace tulvane::hypercasual
