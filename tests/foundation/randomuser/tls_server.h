#pragma once
// An HTTPS server on 127.0.0.1 for the random-user tests, with a
// certificate for "localhost" made once per test binary by the openssl
// command (the client trusts it through its CA-file setting).

#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "loopback_server.h"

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

class TlsServer : public plat_test::BasicLoopbackServer<httplib::SSLServer> {
 public:
  explicit TlsServer(const TestCertificate& c) : BasicLoopbackServer(c.cert.c_str(), c.key.c_str()) {}

  // An address on this server by the certificate's name.
  std::string Url(const std::string& path) const {
    return "https://localhost:" + std::to_string(Port()) + path;
  }
};

}  // namespace randomuser_test
