/*
 * Runs HttpClient against a real server on the loopback address. Send starts a request and takes a
 * callback, which runs later inside Poll on the thread that polls, so a test has to keep polling
 * until its answer is in. A shared gate lets a server handler hold a request open, which is how
 * the timeout, cancel and shutdown tests catch one in flight. CheckUrl is tested on its own from a
 * table, without a server.
 */
#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "loopback_server.h"

namespace {
using namespace plat;
using namespace std::chrono_literals;
using plat_test::Gate;
using plat_test::LoopbackServer;

// Polls until the callback ran (or a few seconds passed).
std::optional<HttpResponse> Await(HttpClient& http, std::optional<HttpResponse>& got) {
  // The deadline uses the steady clock, which a change of the system time cannot move. If it
  // passes, the result is empty and the caller decides what that means.
  auto end = std::chrono::steady_clock::now() + 10s;
  while (!got && std::chrono::steady_clock::now() < end) {
    http.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return got;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // The gate opens first, because a handler still waiting in it could hold up the server's stop.
  void TearDown() override {
    gate.Open();
    srv.Stop();
  }
  // Takes the request by value, so a test can change a field and send the same one again. Without
  // an answer the test is marked as failed, but a default response comes back so that the checks
  // after it can still run.
  HttpResponse Run(HttpRequest r) {
    std::optional<HttpResponse> got;
    http.Send(std::move(r), [&](const HttpResponse& res) {
      EXPECT_EQ(std::this_thread::get_id(), testThread) << "callbacks run in Poll, on its thread";
      got = res;
    });
    auto res = Await(http, got);
    EXPECT_TRUE(res.has_value()) << "no answer";
    return res.value_or(HttpResponse{});
  }
  // Set while the fixture is built, which happens on the same thread that runs the test body.
  std::thread::id testThread = std::this_thread::get_id();
  Gate gate;
  LoopbackServer srv;
  // Declared last and so destroyed first, while the gate and the server object still exist.
  HttpClient http;
};

TEST_F(HttpClientTest, PostCarriesHeadersAndBodyAndTheAnswerComesBackInPoll) {
  std::string seenBody, seenType, seenExtra;
  srv.server.Post("/in", [&](const httplib::Request& q, httplib::Response& res) {
    // The handler runs on a server thread. The test reads these strings only after the answer has
    // arrived, when the handler is done with them.
    seenBody = q.body;
    seenType = q.get_header_value("Content-Type");
    seenExtra = q.get_header_value("X-Batch");
    res.status = 201;
    res.set_content("stored", "text/plain");
  });
  ASSERT_TRUE(srv.Start());
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = srv.Url("/in");
  r.headers = {"Content-Type: application/json", "X-Batch: 7"};
  r.body = R"({"a":1})";
  HttpResponse res = Run(r);
  EXPECT_EQ(res.error, HttpError::None) << res.message;
  EXPECT_EQ(res.status, 201);
  EXPECT_TRUE(res.Ok());
  EXPECT_EQ(res.body, "stored");
  EXPECT_EQ(seenBody, R"({"a":1})");
  EXPECT_EQ(seenType, "application/json");
  EXPECT_EQ(seenExtra, "7");
}

TEST_F(HttpClientTest, GetReadsTheBodyAndAnErrorStatusIsAnAnswerNotOk) {
  srv.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
  });
  srv.server.Get("/broken",
                 [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  ASSERT_TRUE(srv.Start());
  // No method is set, and the Get handler answers, so GET is the default.
  HttpRequest ok;
  ok.url = srv.Url("/text");
  EXPECT_EQ(Run(ok).body, "hello");
  HttpRequest bad;
  bad.url = srv.Url("/broken");
  HttpResponse res = Run(bad);
  // error tells whether the exchange itself worked, and status what the server said. A 500 is a
  // complete exchange, so only Ok() is false.
  EXPECT_EQ(res.error, HttpError::None);
  EXPECT_EQ(res.status, 500);
  EXPECT_FALSE(res.Ok());
}

TEST_F(HttpClientTest, AResponseOverTheCapIsCutOff) {
  srv.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  ASSERT_TRUE(srv.Start());
  HttpRequest r;
  r.url = srv.Url("/big");
  // The body is 5000 bytes long, five times this cap.
  r.maxResponseBytes = 1000;
  HttpResponse res = Run(r);
  EXPECT_EQ(res.error, HttpError::TooLarge) << HttpErrorName(res.error) << ": " << res.message;
  EXPECT_FALSE(res.Ok());
  r.maxResponseBytes = 5000;  // exactly the size is allowed
  EXPECT_EQ(Run(r).body.size(), 5000u);
}

TEST_F(HttpClientTest, AServerThatDoesNotAnswerTimesOut) {
  srv.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    // Nothing opens the gate before TearDown, so the client's limit of 0.2 seconds runs out first.
    gate.Wait();
    res.set_content("late", "text/plain");
  });
  ASSERT_TRUE(srv.Start());
  HttpRequest r;
  r.url = srv.Url("/slow");
  r.timeoutSeconds = 0.2;
  HttpResponse res = Run(r);
  EXPECT_EQ(res.error, HttpError::Timeout) << HttpErrorName(res.error) << ": " << res.message;
}

TEST_F(HttpClientTest, NobodyListeningIsATransportError) {
  HttpRequest r;
  r.url = "http://127.0.0.1:" + std::to_string(plat_test::UnusedPort()) + "/";
  HttpResponse res = Run(r);
  EXPECT_EQ(res.error, HttpError::Transport) << HttpErrorName(res.error);
  EXPECT_FALSE(res.message.empty());
}

TEST_F(HttpClientTest, RefusedRequestsNeverReachTheServer) {
  // Atomic because handlers run on the server's threads while the test reads the count from its
  // own.
  std::atomic<int> hits = 0;
  srv.server.Get("/", [&](const httplib::Request&, httplib::Response&) { ++hits; });
  ASSERT_TRUE(srv.Start());
  HttpRequest scheme;
  scheme.url = srv.Url("/");
  scheme.allowedSchemes = {"https"};  // this server speaks http
  HttpResponse res = Run(scheme);
  EXPECT_EQ(res.error, HttpError::Refused);
  EXPECT_NE(res.message.find("only https"), std::string::npos) << res.message;
  HttpRequest header;
  header.url = srv.Url("/");
  // The line break would end the first header and start a second one, so a value like this must be
  // refused before anything is sent.
  header.headers = {"X-A: 1\r\nX-Injected: 2"};
  EXPECT_EQ(Run(header).error, HttpError::Refused);
  // Checked after both refusals. The handler for "/" would have counted either request had it
  // arrived.
  EXPECT_EQ(hits, 0);
}

TEST_F(HttpClientTest, ACancelledRequestRunsNoCallback) {
  srv.server.Get("/slow", [&](const httplib::Request&, httplib::Response&) { gate.Wait(); });
  ASSERT_TRUE(srv.Start());
  HttpRequest r;
  r.url = srv.Url("/slow");
  bool ran = false;
  HttpRequestId id = http.Send(r, [&](const HttpResponse&) { ran = true; });
  // Waits until the handler has the request, so that Cancel meets one in flight and not one still
  // being set up.
  ASSERT_TRUE(gate.AwaitWaiter());
  http.Cancel(id);
  // The request stops counting as pending at once, although the server is still holding it.
  EXPECT_EQ(http.Pending(), 0u);
  gate.Open();
  // With the gate open the server can answer now. About 50 ms of polling give a late callback the
  // chance to show up.
  for (int i = 0; i < 50; ++i) {
    http.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(ran);
}

TEST_F(HttpClientTest, ShutdownStopsARequestAServerHoldsOpen) {
  srv.server.Get("/hold", [&](const httplib::Request&, httplib::Response&) { gate.Wait(); });
  ASSERT_TRUE(srv.Start());
  HttpRequest r;
  r.url = srv.Url("/hold");
  r.timeoutSeconds = 0;  // would wait for ever
  std::optional<HttpResponse> got;
  http.Send(r, [&](const HttpResponse& res) { got = res; });
  ASSERT_TRUE(gate.AwaitWaiter());
  auto start = std::chrono::steady_clock::now();
  // The request has no timeout of its own and the gate stays shut, so once the grace of 50 ms is
  // over it can end only by being cancelled.
  http.Shutdown(50ms);
  // Well under the gate's own limit: the client let go, the server did not.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(gate.Waiting(), 1) << "the server still holds the request";
  http.Poll();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->error, HttpError::Cancelled);
  // Nothing more is sent once shut down.
  std::optional<HttpResponse> after;
  // A request sent after the shutdown still gets its callback, with Cancelled, so a caller is not
  // left waiting.
  http.Send(r, [&](const HttpResponse& res) { after = res; });
  http.Poll();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->error, HttpError::Cancelled);
}

TEST_F(HttpClientTest, ShutdownLetsARunningRequestFinishWithinTheGrace) {
  srv.server.Get("/short", [&](const httplib::Request&, httplib::Response& res) {
    // Nobody opens the gate in this test, so the wait works as a delay. Unlike a plain sleep, it
    // also lets AwaitWaiter see that the request has arrived.
    gate.Wait(100ms);  // answers after 0.1 s
    res.set_content("done", "text/plain");
  });
  ASSERT_TRUE(srv.Start());
  HttpRequest r;
  r.url = srv.Url("/short");
  std::optional<HttpResponse> got;
  http.Send(r, [&](const HttpResponse& res) { got = res; });
  ASSERT_TRUE(gate.AwaitWaiter());
  // The grace of 5 seconds is far longer than the handler's 0.1, so the answer is complete before
  // the client stops, and the Poll after it delivers it.
  http.Shutdown(5s);
  http.Poll();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->body, "done");
}

// One row of the table below. The text in says is compared only when ok is false, so accepted rows
// leave it empty.
struct UrlCase {
  const char* name;
  const char* url;
  bool ok;
  const char* says;  // part of the message when refused
  friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }
};

class CheckUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(CheckUrlTest, AcceptsOnlyAbsoluteAddressesWithAnAllowedScheme) {
  const UrlCase& c = GetParam();
  // CheckUrl returns the reason for a refusal, and an empty string when the address is fine.
  std::string why = CheckUrl(c.url, {"http", "https"});
  if (c.ok) {
    EXPECT_EQ(why, "");
  } else {
    // An address accepted by mistake fails here too, since a non-empty text is not found in an
    // empty reason.
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

// The accepted rows show that the scheme may be in capitals and that a user name, a port or a
// query may be present. The refused rows each aim at one reason, such as ":80", which has a port
// but no host. The row names become part of the test names, so they must be unique and contain no
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Urls, CheckUrlTest,
    ::testing::Values(UrlCase{"Http", "http://127.0.0.1:8080/collect", true, ""},
                      UrlCase{"Https", "https://stats.example/a?b=c", true, ""},
                      UrlCase{"UpperCaseScheme", "HTTPS://stats.example/", true, ""},
                      UrlCase{"UserInfo", "http://u:p@127.0.0.1/", true, ""},
                      UrlCase{"Ftp", "ftp://127.0.0.1/x", false, "only http or https"},
                      UrlCase{"File", "file:///etc/passwd", false, "scheme 'file'"},
                      UrlCase{"NoScheme", "127.0.0.1/collect", false, "not an absolute"},
                      UrlCase{"Empty", "", false, "empty"},
                      UrlCase{"NoHost", "http:///collect", false, "no host"},
                      UrlCase{"PortOnly", "http://:80/", false, "no host"},
                      UrlCase{"Blank", "http://127.0.0.1/a b", false, "blank"},
                      UrlCase{"LineBreak", "http://127.0.0.1/\r\nX: 1", false, "control"}),
    [](const ::testing::TestParamInfo<UrlCase>& i) { return std::string(i.param.name); });

}  // namespace
