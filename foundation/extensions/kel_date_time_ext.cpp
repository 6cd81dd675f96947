/*
 * Writes a time as zero-padded fields from year down to ticks, so stamps with four-digit years
 * sort as text chronologically.
 */
#include "foundation/extensions/kel_date_time_ext.h"

#include <cstdio>

namespace tulvane {

std::string KelDateTimeExt::ToLongTimeStampString(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%07lld", t.Year(), t.Month(), t.Day(),
                t.Hour(), t.Minute(), t.Second(), static_cast<long long>(t.FractionTicks()));
  return buf;
}

}  // namespace tulvane
