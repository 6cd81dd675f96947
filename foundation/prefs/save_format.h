#pragma once
// The version of the saved forms (docs/save-format.md lists every key).
// Saving a record marks the store with the current version, so a later
// build can tell what wrote it; a store without the key holds forms of
// version 1 or holds no record.

namespace tulvane::data {

class KelSaveFormat {
 public:
  static constexpr const char* kVersionKey = "SaveFormatVersion";
  static constexpr int kCurrentVersion = 1;

  // 0 when nothing marked the store.
  static int StoredVersion();
  // Writes the current version unless the store already has it or a
  // newer one (a newer build's data is never marked older).
  static void MarkCurrent();
};

}  // namespace tulvane::data
