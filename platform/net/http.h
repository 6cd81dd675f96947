#pragma once
// A small HTTP client for the game: GET and POST with headers, a body,
// timeouts, a cap on the response size and a list of allowed schemes.
// Requests run on one worker thread per client (libcurl); the frame never
// waits on the network. Results come back on the thread that calls Poll,
// normally the main thread once per frame.
//
//   plat::HttpClient http;
//   plat::HttpRequest r;
//   r.method = plat::HttpMethod::Post;
//   r.url = "https://example.org/collect";
//   r.headers = {"Content-Type: application/json"};
//   r.body = text;
//   http.Send(std::move(r), [](const plat::HttpResponse& res) { ... });
//   ... each frame: http.Poll();
//   ... at quit: http.Shutdown(std::chrono::milliseconds(500));

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  // Whole header lines, "Name: value".
  std::vector<std::string> headers;
  std::string body;  // sent with Post
  double connectTimeoutSeconds = 10;
  // The whole exchange, connection included; 0 waits for ever.
  double timeoutSeconds = 30;
  // A longer response is cut off and reported as HttpError::TooLarge.
  std::size_t maxResponseBytes = std::size_t{1} << 20;
  // Lower case. Redirects are not followed, so these hold for the whole exchange.
  std::vector<std::string> allowedSchemes{"http", "https"};
  // A PEM file of the certificate authorities to trust instead of the
  // system's (a private server, a test's own certificate); empty: the system's.
  // Peers are always verified.
  std::string caFile;
};

enum class HttpError {
  None,       // a response arrived (of any status)
  Refused,    // not sent: a bad address, a scheme not allowed, a header with a line break
  Transport,  // no response: connection refused, reset, TLS, name lookup
  Timeout,
  TooLarge,
  Cancelled,  // shut down before it finished
};

const char* HttpErrorName(HttpError e);

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string message;  // what went wrong; empty when a response arrived
  long status = 0;      // the HTTP status when a response arrived
  std::string body;
  // A 2xx response.
  bool Ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

using HttpRequestId = std::uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

// Empty when `url` is an absolute address with one of the allowed schemes
// (compared without regard to case) and a host; otherwise what is wrong.
std::string CheckUrl(std::string_view url, const std::vector<std::string>& allowedSchemes);
// The host of an absolute address, lower case, without user, port or
// brackets; empty when there is none.
std::string UrlHost(std::string_view url);

class HttpClient {
 public:
  HttpClient();
  // Shuts down at once if Shutdown was not called.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a request; `done` runs later, inside Poll. A request refused
  // before sending (Refused, or after Shutdown: Cancelled) completes the same way.
  HttpRequestId Send(HttpRequest request, HttpCallback done);
  // Runs the callbacks of the requests that finished; returns how many ran.
  int Poll();
  // The callback will not run; a running transfer is stopped.
  void Cancel(HttpRequestId id);
  // Requests sent whose callback has not run yet.
  std::size_t Pending() const { return callbacks_.size(); }

  // Takes no more requests, gives the running ones up to `grace` to
  // finish, stops the rest (Cancelled) and joins the worker. Their
  // callbacks run on the next Poll. Never waits much longer than `grace`.
  void Shutdown(std::chrono::milliseconds grace);
  bool IsShutDown() const { return shutDown_; }

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  std::vector<std::pair<HttpRequestId, HttpCallback>> callbacks_;
  HttpRequestId nextId_ = 1;
  bool shutDown_ = false;
};

}  // namespace plat
