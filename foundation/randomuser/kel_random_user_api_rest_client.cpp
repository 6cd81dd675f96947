/*
 * Runs a loop in which each pass makes two requests in turn: the service's JSON answer, then the
 * picture named by its first user. Both addresses go through CheckAddress before anything is sent,
 * and both requests are polled from the routine, which yields a frame between polls. A decoded
 * image goes to onGet; the first failure goes to onError and ends the routine, with no retry. The
 * cancel flag is read between these steps, not while a request is being polled.
 */
#include "foundation/randomuser/kel_random_user_api_rest_client.h"

#include <algorithm>

#include "foundation/randomuser/kel_random_user_api_response.h"
#include "platform/net/http.h"

namespace tulvane::randomuserapi {
namespace {

// One request, awaited by polling the client each frame. Cancelled when the
// routine holding it ends early (the request is released with its step).
class PendingRequest {
 public:
  PendingRequest(std::shared_ptr<plat::HttpClient> http, plat::HttpRequest request)
      : http_(std::move(http)) {
    // The callback holds its own share of the state instead of this object, so a late response
    // still has somewhere to write after the request is destroyed.
    auto state = state_;
    id_ = http_->Send(std::move(request), [state](const plat::HttpResponse& r) {
      state->response = r;
      state->done = true;
    });
  }
  // A finished request needs no cancel; one dropped halfway, as when the routine is destroyed
  // while waiting, does.
  ~PendingRequest() {
    if (!state_->done) http_->Cancel(id_);
  }
  // A copy would share the id, and destroying either one would cancel the request for both.
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;

  // Reads the flag again after Poll, so a response that arrives during this call counts in the
  // same frame.
  bool Done() {
    if (!state_->done) http_->Poll();
    return state_->done;
  }
  // Holds a default response until Done returns true, and the reference is valid only while the
  // state lives.
  const plat::HttpResponse& Response() const { return state_->response; }

 private:
  struct State {
    bool done = false;
    plat::HttpResponse response;
  };
  std::shared_ptr<plat::HttpClient> http_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  plat::HttpRequestId id_ = 0;
};

// Separates a transport error from an unwelcome status: with no error and status 503 the text ends
// in "answered HTTP 503".
std::string Failure(const std::string& what, const plat::HttpResponse& r) {
  if (r.error != plat::HttpError::None)
    return what + " failed (" + plat::HttpErrorName(r.error) + "): " + r.message;
  return what + " answered HTTP " + std::to_string(r.status);
}

}  // namespace

KelRandomUserApiRestClient::KelRandomUserApiRestClient(KelRandomUserApiSettings settings)
    : settings_(std::move(settings)), http_(std::make_shared<plat::HttpClient>()) {
  // CheckAddress compares hosts exactly, so the list is put in lower case once here. The unsigned
  // char parameter matters because tolower is undefined for negative values.
  for (std::string& h : settings_.allowedHosts)
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
}

KelRandomUserApiRestClient::~KelRandomUserApiRestClient() = default;

// The host must equal a list entry in full: "randomuser.example" does not admit
// "img.randomuser.example".
std::string KelRandomUserApiRestClient::CheckAddress(const std::string& url) const {
  if (std::string why = plat::CheckUrl(url, {"https"}); !why.empty()) return why;
  std::string host = plat::UrlHost(url);
  const auto& hosts = settings_.allowedHosts;
  if (std::find(hosts.begin(), hosts.end(), host) == hosts.end())
    return "'" + url + "' is on the host '" + host + "', which is not on the allowed list";
  return {};
}

plat::Routine KelRandomUserApiRestClient::GetRandomUserPictureRoutine(OnGet onGet, OnError onError,
                                                                      float waitSeconds) {
  // The client object must outlive the routine (it reads the settings and
  // the cancel flag); the HTTP client is shared with the pending requests.
  std::shared_ptr<plat::HttpClient> http = http_;
  auto fail = [&](const std::string& message) {
    if (onError) onError(message);
  };
  // A cancel set before this point is cleared.
  IsGetRandomUserPictureRoutineCancelled = false;
  for (bool first = true;; first = false) {
    if (!first) {
      // -1 still gives the frame back: no request storm, no frozen game.
      if (waitSeconds == -1 || waitSeconds <= 0)
        co_await plat::NextFrame{};
      else
        co_await plat::WaitForSeconds{waitSeconds};
    }
    if (IsGetRandomUserPictureRoutineCancelled) co_return;

    // Both requests share these settings and differ only in address and size cap: by default 65536
    // bytes for the answer and 2097152 for the picture.
    auto request = [&](const std::string& url, std::size_t cap) {
      plat::HttpRequest r;
      r.url = url;
      r.allowedSchemes = {"https"};
      r.caFile = settings_.caFile;
      r.maxResponseBytes = cap;
      r.connectTimeoutSeconds = settings_.connectTimeoutSeconds;
      r.timeoutSeconds = settings_.timeoutSeconds;
      return r;
    };

    // Declared outside the block so that the address outlives the answer and its request, which
    // are released before the download begins.
    std::string pictureUrl;
    {
      if (std::string why = CheckAddress(settings_.url); !why.empty()) {
        fail("the service address is refused: " + why);
        co_return;
      }
      PendingRequest answer(http, request(settings_.url, settings_.maxAnswerBytes));
      while (!answer.Done()) co_await plat::NextFrame{};
      if (!answer.Response().Ok()) {
        fail(Failure("the random user request", answer.Response()));
        co_return;
      }
      KelRandomUserApiResponse parsed;
      if (std::string why = KelRandomUserApiResponse::Parse(answer.Response().body, parsed);
          !why.empty()) {
        fail("the random user answer is unusable: " + why);
        co_return;
      }
      // Parse succeeds only with at least one user, so front() is valid here; further users are
      // ignored.
      pictureUrl = parsed.results.front().picture.large;
    }
    if (std::string why = CheckAddress(pictureUrl); !why.empty()) {
      fail("the picture address is refused: " + why);
      co_return;
    }
    {
      PendingRequest picture(http, request(pictureUrl, settings_.maxPictureBytes));
      while (!picture.Done()) co_await plat::NextFrame{};
      if (!picture.Response().Ok()) {
        fail(Failure("the picture download", picture.Response()));
        co_return;
      }
      // A cancel set during either request takes effect here, before the decoding, and onGet is
      // not called.
      if (IsGetRandomUserPictureRoutineCancelled) co_return;
      plat::PixelImage image = plat::PixelImage::Decode(picture.Response().body);
      if (image.Empty()) {
        fail("the picture at '" + pictureUrl + "' is not a PNG or JPEG image");
        co_return;
      }
      if (onGet) onGet(image);
    }
    // Lets onGet stop the loop by setting the flag, without a further pause.
    if (IsGetRandomUserPictureRoutineCancelled) co_return;
  }
}

}  // namespace tulvane::randomuserapi
