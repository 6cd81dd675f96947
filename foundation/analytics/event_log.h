#pragma once
// The events file: every event, one JSON line each, in the order made.
// A file that is not a list of event lines is set aside when opened and a
// new one begun.

#include <string>

#include "foundation/analytics/data_file.h"

namespace tulvane::analytics {

class KelEventLog {
 public:
  // False when the file cannot be written (reported); events then go on
  // without it.
  bool Open(const std::string& path);
  void Append(const std::string& line);
  bool IsOpen() const { return file_.IsOpen(); }
  // Where a corrupt file was moved to; empty when none was.
  const std::string& SetAsidePath() const { return setAside_; }

 private:
  std::string path_;
  std::string setAside_;
  AppendFile file_;
  bool writeFailed_ = false;
};

}  // namespace tulvane::analytics
