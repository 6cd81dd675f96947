/*
 * Does the disk work under the events file and the queue, with failures reported through return
 * values and an error text. Appends go straight to an open descriptor, while whole rewrites go to
 * a temporary file that is synced and then renamed over the old one. New and renamed files also
 * get their folder synced, because the name is stored there and not in the file. BackgroundSync
 * moves syncing to a worker thread that takes descriptors from a list guarded by a mutex.
 */
#include "foundation/analytics/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace tulvane::analytics {
namespace {
namespace fs = std::filesystem;

// Reads errno, so it has to run before any other call that may change it.
std::string Why(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A write may take only part of the data: if 60 of 100 bytes go out, the next round starts at byte
// 60 with 40 left. An interrupted write is simply tried again.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename is durable once the folder that holds it is synced.
void SyncFolderOf(const std::string& path) {
  // A bare file name has no parent path; its folder is the current one.
  std::string dir = fs::path(path).parent_path().string();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool MakePrivateFolder(const std::string& folder, std::string& error) {
  fs::path dir(folder);
  if (dir.empty()) return true;
  std::error_code ec;
  // Ends the recursion: for /a/b/c with only /a present, b is made first and then c. Folders that
  // already exist keep their permissions.
  if (fs::is_directory(dir, ec)) return true;
  // The root is its own parent, so the comparison stops the recursion there.
  if (dir.has_parent_path() && dir.parent_path() != dir &&
      !MakePrivateFolder(dir.parent_path().string(), error))
    return false;
  // EEXIST is no failure, as another process may have made the folder since the check above.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Why("cannot make the folder '" + folder + "'");
    return false;
  }
  return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& endsWithBreak,
               std::string& error) {
  lines.clear();
  endsWithBreak = true;
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = Why("cannot read '" + path + "'");
    return false;
  }
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    // "a\nb" gives the lines a and b with endsWithBreak false; "a\n" gives only a, with it true.
    if (end == std::string::npos) {
      lines.push_back(all.substr(start));
      endsWithBreak = false;
      break;
    }
    lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

std::string SetAside(const std::string& path, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string base = path + ".corrupt-" + stamp;
  std::string target = base;
  std::error_code ec;
  // rename would silently replace an existing file, so a free name is looked for first: the plain
  // stamp, then -2, -3 and so on.
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = Why("cannot rename '" + path + "' to '" + target + "'");
    return {};
  }
  SyncFolderOf(path);
  return target;
}

bool AppendFile::Open(const std::string& path, std::string& error) {
  Close();
  std::error_code ec;
  // Must be asked before the open, which creates the file.
  bool existed = fs::exists(path, ec);
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error = Why("cannot open '" + path + "'");
    return false;
  }
  if (!existed) SyncFolderOf(path);  // the new name itself must survive a crash
  return true;
}

void AppendFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AppendFile::Append(const std::string& line, bool sync, std::string& error) {
  if (fd_ < 0) {
    error = "the file is not open";
    return false;
  }
  std::string data = line + "\n";
  if (!WriteAll(fd_, data.data(), data.size()) || (sync && ::fdatasync(fd_) != 0)) {
    error = Why("cannot write");
    return false;
  }
  return true;
}

// Run empties pending_ before it obeys stopping_, so requests already made are still synced before
// the join returns.
BackgroundSync::~BackgroundSync() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundSync::Request(int fd) {
#ifdef __EMSCRIPTEN__
  // The page has no threads, and its files live in memory: the sync is
  // nothing to wait for.
  ::fdatasync(fd);
  return;
#endif
  // The worker gets its own descriptor, so the caller may close its one, for instance to replace
  // the file, before the sync has run.
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    ::fdatasync(fd);  // no descriptor to spare: sync here
    return;
  }
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(copy);
  }
  // The thread starts with the first request. thread_ is not covered by the mutex, so requests
  // have to come from one thread at a time.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  cv_.notify_all();
}

void BackgroundSync::Wait() {
  std::unique_lock lock(mutex_);
  // A batch being synced has already left pending_, so running_ must be zero too before the work
  // is done.
  cv_.wait(lock, [&] { return pending_.empty() && running_ == 0; });
}

void BackgroundSync::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    cv_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopping, and nothing left to sync
    std::vector<int> batch;
    batch.swap(pending_);
    running_ = static_cast<int>(batch.size());
    // The syncs run unlocked, so Request never waits for the disk.
    lock.unlock();
    // One sync per file covers every write to it made before the sync.
    std::vector<std::pair<dev_t, ino_t>> synced;
    for (int fd : batch) {
      struct stat st {};
      bool known = ::fstat(fd, &st) == 0;
      // Device and inode name the file behind a descriptor: three requests for one file cost one
      // sync and three closes.
      std::pair<dev_t, ino_t> file{st.st_dev, st.st_ino};
      if (!known || std::find(synced.begin(), synced.end(), file) == synced.end()) {
        ::fdatasync(fd);
        if (known) synced.push_back(file);
      }
      ::close(fd);
    }
    lock.lock();
    running_ = 0;
    cv_.notify_all();
  }
}

bool RewriteLines(const std::string& path, const std::vector<std::string>& lines,
                  std::string& error) {
  // Placed beside the target, since a rename cannot cross file systems.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Why("cannot create '" + tmp + "'");
    return false;
  }
  std::string data;
  for (const std::string& l : lines) data += l + "\n";
  // Synced before the rename; otherwise a crash could leave the final name on content that never
  // reached the disk.
  bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  if (!ok) error = Why("cannot write '" + tmp + "'");
  ::close(fd);
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = Why("cannot replace '" + path + "'");
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

}  // namespace tulvane::analytics
