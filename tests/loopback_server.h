#pragma once
// A cpp-httplib server on 127.0.0.1 for the network tests, run on its own
// thread, with a gate that handlers can wait at to hold a request open.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace plat_test {

// Closed until Open; handlers waiting at it return when it opens or after
// `limit` (so a test that goes wrong ends instead of hanging).
class Gate {
 public:
  // True when opened, false when the limit passed.
  bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m_);
    ++waiting_;
    cv_.notify_all();
    bool opened = cv_.wait_for(lock, limit, [&] { return open_; });
    --waiting_;
    cv_.notify_all();
    return opened;
  }
  void Open() {
    std::lock_guard lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  // Blocks until a handler waits at the gate (or the limit passes).
  bool AwaitWaiter(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, limit, [&] { return waiting_ > 0; });
  }
  int Waiting() {
    std::lock_guard lock(m_);
    return waiting_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
  int waiting_ = 0;
};

// A cpp-httplib server of type S (plain or TLS) on 127.0.0.1; routes are
// added to `server` before Start.
template <class S>
class BasicLoopbackServer {
 public:
  S server;

  template <class... Args>
  explicit BasicLoopbackServer(Args&&... args) : server(std::forward<Args>(args)...) {}
  ~BasicLoopbackServer() { Stop(); }
  BasicLoopbackServer(const BasicLoopbackServer&) = delete;
  BasicLoopbackServer& operator=(const BasicLoopbackServer&) = delete;

  // On a free port, or on `port` when given; false when it cannot bind (or
  // a TLS server could not read its certificate).
  bool Start(int port = 0) {
    // One request per connection: stop() need not wait out idle keep-alives.
    server.set_keep_alive_max_count(1);
    if (!server.is_valid()) return false;
    if (port == 0)
      port_ = server.bind_to_any_port("127.0.0.1");
    else
      port_ = server.bind_to_port("127.0.0.1", port) ? port : -1;
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server.listen_after_bind(); });
    // stop() only reaches a server that runs.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  void Stop() {
    if (!thread_.joinable()) return;
    server.stop();
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  std::thread thread_;
  int port_ = -1;
};

class LoopbackServer : public BasicLoopbackServer<httplib::Server> {
 public:
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + path;
  }
};

// A port on 127.0.0.1 that nothing listens on (free a moment ago).
inline int UnusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

}  // namespace plat_test
