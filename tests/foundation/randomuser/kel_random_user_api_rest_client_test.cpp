/*
 * Runs the random-user client against a local HTTPS server and checks pictures, errors, timing and
 * cancelling. A test sets the answer of /api, builds a client from Settings() and starts its
 * routine on a component in a World; ticking that World drives the routine, whose callbacks fill
 * pictures_ and errors_. Requests are handled on server threads, so the counters and the stall
 * flag are atomic, and the answer has to be set before the client starts.
 */
#include "foundation/randomuser/kel_random_user_api_rest_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "loopback_server.h"
#include "param_names.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "tls_server.h"

namespace randomuser_test {
namespace {
using namespace plat;
using namespace tulvane::randomuserapi;

// An empty component that gives the tests something to start the routine on.
class Runner : public Component {
  PLAT_COMPONENT(Runner, Component)
};

// A file that cannot be opened gives an empty string, which SetUp checks for when it loads the
// picture.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// BRINDLE_ASSETS overrides the asset folder; without it the path is relative to the working
// directory.
std::string Avatar() {
  return ReadFile(
      std::string(std::getenv("BRINDLE_ASSETS") ? std::getenv("BRINDLE_ASSETS") : "assets") +
      "/avatars/avatar0.png");
}

// The service at /api and a picture at /picture.png; what /api answers is
// set per test. Requests are counted.
class RandomUserClient : public ::testing::Test {
 protected:
  // gtest calls this once per test suite, so the plain tests and the BadAnswers tests each make a
  // certificate and delete it at their end.
  static void SetUpTestSuite() { certificate_ = new TestCertificate(); }
  static void TearDownTestSuite() {
    delete certificate_;
    certificate_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(certificate_->ok) << "openssl could not make the test certificate";
    tls_ = std::make_unique<TlsServer>(*certificate_);
    tls_->server.Get("/api", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the gate, so a request that is being held has already been counted.
      ++apiRequests_;
      if (stall_) gate_.Wait();
      api_(res);
    });
    tls_->server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
      ++pictureRequests_;
      res.set_content(picture_, "image/png");
    });
    ASSERT_TRUE(tls_->Start());
    picture_ = Avatar();
    ASSERT_FALSE(picture_.empty());
    runner_ = w.CreateObject("Runner")->AddComponent<Runner>();
  }
  void TearDown() override {
    gate_.Open();  // a held request ends, then the server stops
    tls_->Stop();
    EXPECT_EQ(w.ErrorCount(), 0) << "an error was raised in a callback";
  }

  // The URL uses localhost because the certificate is issued for that name, and caFile makes the
  // client trust this self-signed certificate. Tests change their own copy before building a
  // client.
  KelRandomUserApiSettings Settings() const {
    KelRandomUserApiSettings s;
    s.url = tls_->Url("/api");
    s.allowedHosts = {"localhost"};
    s.caFile = certificate_->cert;
    s.connectTimeoutSeconds = 2;
    s.timeoutSeconds = 5;
    return s;
  }
  // The answer naming the picture at `address`.
  static std::string AnswerFor(const std::string& address) {
    // The address goes into the JSON as it is, so it must not contain characters that need
    // escaping.
    return R"({"results":[{"gender":"x","picture":{"large":")" + address +
           R"(","thumbnail":"t"}}],"info":{}})";
  }
  void Answer(std::string body, int status = 200) {
    // The handler owns the body and can send it again, which tests with several passes rely on.
    api_ = [body = std::move(body), status](httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    };
  }

  // Runs the client's routine until it ends or `frames` have passed.
  void Run(KelRandomUserApiRestClient& client, float wait = 0.25f, int frames = 600,
           std::function<void(const PixelImage&)> onGet = {}) {
    // onGet is captured by copy because the routine can outlive this call, while the parameter
    // ends with it. The other captures reach fixture members.
    routine_ = runner_->StartRoutine(client.GetRandomUserPictureRoutine(
        [&, onGet](const PixelImage& img) {
          pictures_.push_back(img);
          if (onGet) onGet(img);
        },
        [&](const std::string& e) { errors_.push_back(e); }, wait));
    // Stops at the first error, when finished_ says so, or at the frame limit. The default
    // finished_ is always false, so tests that expect an error need not set it.
    for (int i = 0; i < frames && errors_.empty() && !finished_(); ++i) {
      w.Tick(1.0 / 60);
      ++frames_;
      // World time and clock time run apart: 600 frames are 10 s for the routine but take at least
      // 1.2 s by the clock. The sleep gives the network threads time to work.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  static TestCertificate* certificate_;
  std::unique_ptr<TlsServer> tls_;
  std::function<void(httplib::Response&)> api_;
  std::function<bool()> finished_ = [] { return false; };
  std::string picture_;
  std::atomic<bool> stall_{false};  // /api holds requests at the gate until the test ends
  plat_test::Gate gate_;
  std::atomic<int> apiRequests_{0};
  std::atomic<int> pictureRequests_{0};
  World w;
  // Points into w, where the component was created.
  Runner* runner_ = nullptr;
  RoutineId routine_{};
  std::vector<PixelImage> pictures_;
  std::vector<std::string> errors_;
  int frames_ = 0;
};
TestCertificate* RandomUserClient::certificate_ = nullptr;

TEST_F(RandomUserClient, AGoodAnswerShowsAPictureAndACancelInsideOnGetStopsAtOne) {
  Answer(AnswerFor(tls_->Url("/picture.png")));
  KelRandomUserApiRestClient client(Settings());
  // Waiting past frame 60 gives a wrongly started second pass time to show: it would be due 0.25
  // s, or 15 frames, after the first.
  finished_ = [&] { return !pictures_.empty() && frames_ > 60; };
  Run(client, 0.25f, 600,
      [&](const PixelImage&) { client.IsGetRandomUserPictureRoutineCancelled = true; });
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  ASSERT_EQ(pictures_.size(), 1u);
  EXPECT_EQ(pictures_[0].width, 32);
  EXPECT_EQ(pictures_[0].height, 32);
  EXPECT_EQ(apiRequests_, 1);
  EXPECT_EQ(pictureRequests_, 1);
}

TEST_F(RandomUserClient, WaitsBetweenPassesAndMinusOneMeansOneFrame) {
  Answer(AnswerFor(tls_->Url("/picture.png")));
  KelRandomUserApiRestClient client(Settings());
  finished_ = [&] { return pictures_.size() >= 3; };
  Run(client, -1);
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_GE(pictures_.size(), 3u);
  // Each pass spans at least one frame per request and one between passes.
  EXPECT_GE(frames_, 3 * 3 - 1);
}

struct BadCase {
  // Becomes part of the gtest test name, so it may hold just letters and digits.
  std::string name;
  // Sets up the server and the settings for the case.
  std::function<void(RandomUserClient&, KelRandomUserApiSettings&)> arrange;
  std::string expected;  // a part of the error text
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// The using lines make protected helpers public, because the case lambdas are not members. Those
// lambdas receive a RandomUserClient, BadCase being declared before this class, and cast it back;
// that is valid because the test passes a BadAnswers.
class BadAnswers : public RandomUserClient, public ::testing::WithParamInterface<BadCase> {
 public:
  using RandomUserClient::Answer;
  using RandomUserClient::AnswerFor;
  TlsServer& Server() { return *tls_; }
  void SetBody(std::string s) { Answer(std::move(s)); }
};

TEST_P(BadAnswers, ReachOnError) {
  KelRandomUserApiSettings s = Settings();
  // A good answer comes first, so a case that changes just the settings still has a working
  // service behind it.
  Answer(AnswerFor(tls_->Url("/picture.png")));
  // The case must run before the client is built, since it edits the settings the client is given.
  GetParam().arrange(*this, s);
  KelRandomUserApiRestClient client(s);
  Run(client);
  ASSERT_EQ(errors_.size(), 1u) << "no error reached onError";
  EXPECT_NE(errors_[0].find(GetParam().expected), std::string::npos) << errors_[0];
  EXPECT_TRUE(pictures_.empty());
}

// Each row breaks one thing and names a piece of the message that must result, so a failure for
// some other reason does not pass. In the last row, clearing caFile removes the trust in the test
// certificate, and the connection itself fails.
INSTANTIATE_TEST_SUITE_P(
    RandomUserClient, BadAnswers,
    ::testing::Values(
        BadCase{"PlainHttpService",
                [](RandomUserClient&, KelRandomUserApiSettings& s) {
                  // The message must be about the scheme, not about a failed connection to this
                  // port.
                  s.url = "http://localhost:1/api";
                },
                "only https"},
        BadCase{"PictureOnAHostNotAllowed",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  // The service answers properly here; it is the picture's host that is missing
                  // from allowedHosts, which holds just localhost.
                  static_cast<BadAnswers&>(t).SetBody(
                      BadAnswers::AnswerFor("https://elsewhere.example/p.png"));
                },
                "not on the allowed list"},
        BadCase{"PictureOverHttp",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  // The host is an allowed one, so the scheme alone is what gets this address
                  // refused.
                  static_cast<BadAnswers&>(t).SetBody(
                      BadAnswers::AnswerFor("http://localhost/p.png"));
                },
                "only https"},
        BadCase{"PictureAsAFile",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  static_cast<BadAnswers&>(t).SetBody(BadAnswers::AnswerFor("file:///etc/passwd"));
                },
                "only https"},
        BadCase{"AnswerOverTheCap",
                [](RandomUserClient& t, KelRandomUserApiSettings& s) {
                  // The body is valid JSON with an empty result list, yet the size must be
                  // reported, not the emptiness. Its 5000 padding characters are well over the cap
                  // of 1000.
                  s.maxAnswerBytes = 1000;
                  static_cast<BadAnswers&>(t).SetBody(R"({"results":[],"padding":")" +
                                                      std::string(5000, 'x') + R"("})");
                },
                "larger than 1000 bytes"},
        BadCase{"PictureOverTheCap",
                [](RandomUserClient&, KelRandomUserApiSettings& s) { s.maxPictureBytes = 50; },
                "larger than 50 bytes"},
        BadCase{"EmptyResults",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  static_cast<BadAnswers&>(t).SetBody(R"({"results":[]})");
                },
                "empty"},
        BadCase{"MalformedJson",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  // The text breaks off inside the object, as a cut-short answer would.
                  static_cast<BadAnswers&>(t).SetBody(R"({"results":[{"picture":)");
                },
                "not JSON"},
        BadCase{"MissingPicture",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  static_cast<BadAnswers&>(t).SetBody(R"({"results":[{"name":"x"}]})");
                },
                "no \"picture\""},
        BadCase{"MissingLarge",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  // A picture object is there but offers another size, so the message must name
                  // the inner field.
                  static_cast<BadAnswers&>(t).SetBody(
                      R"({"results":[{"picture":{"medium":"m"}}]})");
                },
                "no \"large\""},
        BadCase{"ErrorStatus",
                [](RandomUserClient& t, KelRandomUserApiSettings&) {
                  // The body is valid JSON, so the error has to come from the status.
                  static_cast<BadAnswers&>(t).Answer("{}", 503);
                },
                "HTTP 503"},
        BadCase{"UntrustedCertificate",
                [](RandomUserClient&, KelRandomUserApiSettings& s) { s.caFile.clear(); },
                "transport"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST_F(RandomUserClient, ARedirectIsNotFollowed) {
  // The service address itself moved: the answer is a redirect, reported, and nothing else is
  // fetched.
  std::string to = "https://127.0.0.1:" + std::to_string(tls_->Port()) + "/api";
  // set_redirect sends status 302 unless told otherwise, which is the number looked for below.
  tls_->server.Get("/moved",
                   [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to); });
  KelRandomUserApiSettings s = Settings();
  s.url = tls_->Url("/moved");
  KelRandomUserApiRestClient client(s);
  Run(client);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("HTTP 302"), std::string::npos) << errors_[0];
  // The redirect points back at this server's /api, so following it would have raised this
  // counter.
  EXPECT_EQ(apiRequests_, 0);
}

TEST_F(RandomUserClient, AStalledServerTimesOutWhileFramesGoOn) {
  stall_ = true;
  Answer(AnswerFor(tls_->Url("/picture.png")));
  KelRandomUserApiSettings s = Settings();
  // Shorter than the fixture's 5 s, so the timeout falls well inside the 2000 frames, which take
  // at least 4 s by the clock.
  s.timeoutSeconds = 0.5;
  KelRandomUserApiRestClient client(s);
  auto start = std::chrono::steady_clock::now();
  Run(client, 0.25f, 2000);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("timeout"), std::string::npos) << errors_[0];
  // The lower limit leaves 0.05 s of slack under the 0.5 s timeout; it shows that the error came
  // from waiting and not from an early failure.
  EXPECT_GE(waited, 0.45);
  EXPECT_LT(waited, 5);
  // Frames completed the whole time the server held the request.
  EXPECT_GE(frames_, 50);
}

TEST_F(RandomUserClient, AStoppedRoutineCancelsItsRequest) {
  stall_ = true;
  Answer(AnswerFor(tls_->Url("/picture.png")));
  KelRandomUserApiRestClient client(Settings());
  // Started directly and not through Run, which would keep ticking until an error or the frame
  // limit.
  routine_ = runner_->StartRoutine(
      client.GetRandomUserPictureRoutine([&](const PixelImage& img) { pictures_.push_back(img); },
                                         [&](const std::string& e) { errors_.push_back(e); }));
  // Makes sure the request has reached the server before the routine is stopped. No frame has been
  // ticked yet, so starting the routine must be enough to send it.
  ASSERT_TRUE(gate_.AwaitWaiter());
  runner_->StopRoutine(routine_);
  // Opened after the stop, so the server can now answer; a request that was still listened to
  // would deliver during the frames below.
  gate_.Open();
  for (int i = 0; i < 30; ++i) {
    w.Tick(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(pictures_.empty());
  EXPECT_TRUE(errors_.empty());
  // A routine that had carried on would have asked for the picture next.
  EXPECT_EQ(pictureRequests_, 0);
}

}  // namespace
}  // namespace randomuser_test
