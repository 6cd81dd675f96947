#pragma once
// The file operations the events file and the queue share: a private
// folder, appends that reach the disk, whole rewrites that are either
// complete or absent after a crash, and setting a bad file aside.

#include <string>
#include <vector>

namespace tulvane::analytics {

// Makes `folder` and its missing parents, each private to the user.
bool MakePrivateFolder(const std::string& folder, std::string& error);

// The lines of a text file; a last line without its line break is kept as
// is (the caller decides whether that is torn). False when it cannot be read;
// a missing file reads as no lines.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& endsWithBreak,
               std::string& error);

// Renames `path` to `path` + ".corrupt-<UTC time>" (with a counter when
// taken); returns the new name, empty when the rename failed.
std::string SetAside(const std::string& path, std::string& error);

// An open file that lines are appended to (0600 when created).
class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile() { Close(); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // `line` plus a line break in one write; with `sync`, on the disk before it returns.
  bool Append(const std::string& line, bool sync, std::string& error);

 private:
  int fd_ = -1;
};

// Replaces `path` with exactly `lines` through a synced temporary file and a
// rename, so a crash leaves the old or the new content, never a mix.
bool RewriteLines(const std::string& path, const std::vector<std::string>& lines,
                  std::string& error);

}  // namespace tulvane::analytics
