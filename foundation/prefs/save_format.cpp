/*
 * Reads the stored version before writing it, so repeated saves write the version key only once.
 */
#include "foundation/prefs/save_format.h"

#include "platform/prefs/prefs.h"

namespace tulvane::data {

int KelSaveFormat::StoredVersion() {
  return plat::Prefs::GetInt(kVersionKey, 0);
}

void KelSaveFormat::MarkCurrent() {
  if (StoredVersion() < kCurrentVersion) plat::Prefs::SetInt(kVersionKey, kCurrentVersion);
}

}  // namespace tulvane::data
