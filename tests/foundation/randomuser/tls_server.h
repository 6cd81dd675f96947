#pragma once
// An HTTPS server on 127.0.0.1 for the random-user tests, with a
// certificate for "localhost" made once per test binary by the openssl
// command (the client trusts it through its CA-file setting).

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace randomuser_test {

struct TestCertificate {
  std::filesystem::path dir;
  std::string cert, key;
  bool ok = false;

  TestCertificate() {
    dir = std::filesystem::temp_directory_path() / ("brindle-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    cert = (dir / "cert.pem").string();
    key = (dir / "key.pem").string();
    std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=localhost -addext subjectAltName=DNS:localhost"
        " -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    ok = std::system(cmd.c_str()) == 0;
  }
  ~TestCertificate() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

class TlsServer {
 public:
  explicit TlsServer(const TestCertificate& c) : server(c.cert.c_str(), c.key.c_str()) {}
  ~TlsServer() { Stop(); }

  bool Start() {
    server.set_keep_alive_max_count(1);
    if (!server.is_valid()) return false;
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  void Stop() {
    if (!thread_.joinable()) return;
    server.stop();
    thread_.join();
  }
  // An address on this server by the certificate's name.
  std::string Url(const std::string& path) const {
    return "https://localhost:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }

  httplib::SSLServer server;

 private:
  std::thread thread_;
  int port_ = -1;
};

}  // namespace randomuser_test
