#pragma once
// Fetches random user pictures from a random-user web service: a GET of
// the service's address, then a download of the picture its answer names.
// Both run on the net module's worker; the routine (run by the caller's
// component) polls for them once a frame, so frames go on while a server is
// slow. The answer comes from outside, so the address it names is held to
// the same rules as the service's: https only, a host on the allowed list, a
// size cap and timeouts; bad answers reach onError.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/gfx/image.h"

namespace plat {
class HttpClient;
}

namespace tulvane::randomuserapi {

struct KelRandomUserApiSettings {
  // The service's address; answers a plain GET with the users' JSON.
  std::string url = "https://randomuser.example/api/";
  // Hosts the service and its pictures may be fetched from (lower case).
  std::vector<std::string> allowedHosts{"randomuser.example"};
  // Certificate authorities to trust instead of the system's; empty: the system's.
  std::string caFile;
  std::size_t maxAnswerBytes = 64 * 1024;
  std::size_t maxPictureBytes = 2 * 1024 * 1024;
  double connectTimeoutSeconds = 5;
  double timeoutSeconds = 10;
};

class KelRandomUserApiRestClient {
 public:
  using OnGet = std::function<void(const plat::PixelImage&)>;
  using OnError = std::function<void(const std::string&)>;

  explicit KelRandomUserApiRestClient(KelRandomUserApiSettings settings = {});
  virtual ~KelRandomUserApiRestClient();

  const std::string& Url() const { return settings_.url; }
  const KelRandomUserApiSettings& Settings() const { return settings_; }

  bool IsGetRandomUserPictureRoutineCancelled = false;

  // Delivers pictures to onGet until cancelled or an error, waiting
  // `waitSeconds` of game time between passes; -1 waits one frame. A
  // request still open when the routine is stopped is cancelled.
  virtual plat::Routine GetRandomUserPictureRoutine(OnGet onGet, OnError onError = {},
                                                    float waitSeconds = 0.25f);

  // Empty when `url` may be fetched: https and a host on the allowed list.
  std::string CheckAddress(const std::string& url) const;

 private:
  KelRandomUserApiSettings settings_;
  std::shared_ptr<plat::HttpClient> http_;
};

}  // namespace tulvane::randomuserapi
