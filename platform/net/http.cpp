/*
 * Sends HTTP requests in the background and runs their callbacks on the thread that calls Poll.
 * Send gives a request an id, stores its callback, and then either queues a refusal or hands a
 * Transfer to the Worker. On the desktop the Worker is a thread driving a libcurl multi handle; in
 * the browser it uses emscripten's fetch. Both put finished responses into `done` under the mutex,
 * from where Poll matches them to callbacks by id. The callback list has no lock, so Send, Poll
 * and Cancel belong on one thread.
 */
#include "platform/net/http.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#else
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#endif

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "http", "http or https", "a, b or c".
std::string JoinChoices(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With three items, i = 1 adds a comma and i = 2, the last, adds "or".
    if (i) out += i + 1 == items.size() ? " or " : ", ";
    out += items[i];
  }
  return out;
}

bool HasLineBreakOrNul(std::string_view s) {
  // The length 3 is given explicitly; without it the set would end at the NUL and not contain it.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

#ifndef __EMSCRIPTEN__
// One request and its libcurl state. libcurl keeps pointers to this object and its error buffer,
// so it must not move while running; the lists hold it by unique_ptr for that reason.
struct Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The handle goes first, since libcurl does not copy the header list and the handle still
    // refers to it.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

// The size is checked before appending, so `body` stays within the limit: with a limit of 100, 90
// bytes held and 20 arriving, the 20 are dropped and the transfer fails. `tooLarge` lets Result
// tell this from other write errors.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->body.size() + n > t->request.maxResponseBytes) {
    t->tooLarge = true;
    return 0;  // libcurl stops the transfer
  }
  t->body.append(data, n);
  return n;
}

// Rounds to the nearest millisecond, so 0.0126 s becomes 13. Zero and negative values become 0,
// which libcurl reads as no total limit, or as its default for the connect timeout.
long Millis(double seconds) {
  return seconds > 0 ? static_cast<long>(seconds * 1000 + 0.5) : 0;
}
#else
struct Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  void* worker = nullptr;  // the client's Worker, which answers it
  emscripten_fetch_t* fetch = nullptr;
  double startMs = 0;
  // What emscripten's fetch reads while the request runs: the method and
  // the headers as name and value strings, null-terminated.
  std::string method;
  std::vector<std::string> headerParts;
  std::vector<const char*> headerPointers;
};
#endif

}  // namespace

const char* HttpErrorName(HttpError e) {
  switch (e) {
    case HttpError::None:
      return "none";
    case HttpError::Refused:
      return "refused";
    case HttpError::Transport:
      return "transport";
    case HttpError::Timeout:
      return "timeout";
    case HttpError::TooLarge:
      return "too large";
    case HttpError::Cancelled:
      return "cancelled";
  }
  return "?";
}

// Returns an empty string for an acceptable address and otherwise a message saying what is wrong.
// Send relies on that: a non-empty result becomes the refusal.
std::string CheckUrl(std::string_view url, const std::vector<std::string>& allowedSchemes) {
  std::string shown = "'" + std::string(url) + "'";
  if (url.empty()) return "an empty address";
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
      return shown + " holds a blank or a control character";
  auto sep = url.find("://");
  bool schemeOk =
      sep != std::string_view::npos && sep > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  // A scheme must start with a letter, tested above, and go on with letters, digits, '+', '-' or
  // '.'. The loop ends at the first character that breaks this.
  for (std::size_t i = 0; schemeOk && i < sep; ++i) {
    char c = url[i];
    schemeOk = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  if (!schemeOk) return shown + " is not an absolute address (scheme://host/...)";
  // Both sides are lowered, so "HTTPS" matches an allowed "https".
  std::string scheme = Lower(url.substr(0, sep));
  bool allowed = std::any_of(allowedSchemes.begin(), allowedSchemes.end(),
                             [&](const std::string& s) { return Lower(s) == scheme; });
  if (!allowed)
    return shown + " has the scheme '" + scheme + "'; only " + JoinChoices(allowedSchemes) +
           " addresses are allowed";
  std::string_view rest = url.substr(sep + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Drops user information up to the last '@'. An authority of "user@:80" shrinks to ":80", which
  // is then refused for having a port but no host.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty() || authority[0] == ':') return shown + " names no host";
  return {};
}

// Gives the host in lower case without user information or port, or an empty string when there is
// no "://" or a bracket is left open.
std::string UrlHost(std::string_view url) {
  auto sep = url.find("://");
  if (sep == std::string_view::npos) return {};
  std::string_view rest = url.substr(sep + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority[0] == '[') {
    auto close = authority.find(']');
    // For "[v6]:80" the closing bracket is at 3, so substr(1, 2) yields "v6". The brackets are
    // handled first because an IPv6 host holds colons itself.
    return close == std::string_view::npos ? std::string{} : Lower(authority.substr(1, close - 1));
  }
  return Lower(authority.substr(0, authority.find(':')));
}

// The worker thread and what it shares with the owner. Everything under
// `mutex` is touched by both; the rest only by the worker.
#ifndef __EMSCRIPTEN__
struct HttpClient::Worker {
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<HttpRequestId> cancels;
  std::vector<std::pair<HttpRequestId, HttpResponse>> done;
  bool stopping = false;
  Clock::time_point deadline{};

  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);  // reference counted by libcurl
    multi = curl_multi_init();
  }
  // Stop joins the thread before the multi handle is cleaned up, since Run uses that handle until
  // it returns.
  ~Worker() {
    Stop(std::chrono::milliseconds(0));
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }

  void Submit(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard lock(mutex);
      incoming.push_back(std::move(t));
    }
    // The thread starts with the first request, so a client that sends nothing has none. The
    // transfer is queued beforehand and is found in the first pass of Run.
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    // Ends a running curl_multi_poll early; otherwise the request could wait up to 200 ms.
    curl_multi_wakeup(multi);
  }

  void CancelTransfer(HttpRequestId id) {
    {
      std::lock_guard lock(mutex);
      cancels.push_back(id);
    }
    curl_multi_wakeup(multi);
  }

  // The first call fixes the deadline, and the grace of a later call is ignored. Blocks until Run
  // has returned; a second call finds nothing left to join.
  void Stop(std::chrono::milliseconds grace) {
    {
      std::lock_guard lock(mutex);
      if (!stopping) {
        stopping = true;
        deadline = Clock::now() + grace;
      }
    }
    curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
  }

  void Finish(std::unique_ptr<Transfer>& t, HttpResponse r) {
    std::lock_guard lock(mutex);
    done.emplace_back(t->id, std::move(r));
  }

  void Start(Transfer& t) {
    const HttpRequest& r = t.request;
    t.easy = curl_easy_init();
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // a worker thread may not take signals
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(r.timeoutSeconds));
    // Lets libcurl give up early when the server announces too large a size; WriteBody catches
    // responses that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
    // Redirects are not followed, so a 3xx answer reaches the caller as an ordinary response with
    // its status.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Builds a comma-separated list: "HTTP" and "https" become "http,https". It holds libcurl to
    // the same schemes that CheckUrl accepted.
    std::string schemes;
    for (const std::string& s : r.allowedSchemes)
      schemes += (schemes.empty() ? "" : ",") + Lower(s);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, schemes.c_str());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, schemes.c_str());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "brindle");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
    for (const std::string& h : r.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (r.method == HttpMethod::Post) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      // libcurl keeps this pointer without copying, so the body must stay unchanged in the
      // Transfer until the handle is removed. The explicit size allows NUL bytes in it.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_multi_add_handle(multi, e);
  }

  // Any HTTP status counts as success here, 404 included; `error` is set only when the transfer
  // itself failed.
  HttpResponse Result(Transfer& t, CURLcode code) {
    HttpResponse res;
    if (code == CURLE_OK) {
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &res.status);
      res.body = std::move(t.body);
      return res;
    }
    res.message = t.error[0] ? t.error : curl_easy_strerror(code);
    // Tested first because the stop forced by WriteBody arrives as a write error and would
    // otherwise end up as Transport.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      res.error = HttpError::TooLarge;
      res.message =
          "the response is larger than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      res.error = HttpError::Timeout;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
      res.error = HttpError::Refused;
    } else {
      res.error = HttpError::Transport;
    }
    return res;
  }

  // The worker's loop: take over new requests and cancels, drive libcurl, collect what finished,
  // then leave or wait. `running` is local to this thread and needs no lock.
  void Run() {
    std::vector<std::unique_ptr<Transfer>> running;
    // Detaches the handle from the multi before the Transfer can be destroyed and passes ownership
    // to the caller. A caller that ignores the result destroys the transfer at once, as the cancel
    // loop does.
    auto remove = [&](Transfer* t) {
      curl_multi_remove_handle(multi, t->easy);
      auto it = std::find_if(running.begin(), running.end(), [&](auto& p) { return p.get() == t; });
      std::unique_ptr<Transfer> owned = std::move(*it);
      running.erase(it);
      return owned;
    };
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> added;
      std::vector<HttpRequestId> cancelled;
      bool stop;
      Clock::time_point until;
      {
        // The queues are only swapped out under the lock, so Submit and CancelTransfer do not wait
        // for network work.
        std::lock_guard lock(mutex);
        added.swap(incoming);
        cancelled.swap(cancels);
        stop = stopping;
        until = deadline;
      }
      // Additions come before cancels, so a request sent and cancelled between two passes is
      // already in `running` when its cancel is looked up.
      for (auto& t : added) {
        Start(*t);
        running.push_back(std::move(t));
      }
      for (HttpRequestId id : cancelled) {
        auto it =
            std::find_if(running.begin(), running.end(), [&](auto& p) { return p->id == id; });
        // Nothing is recorded in `done`, because Cancel has already dropped the callback. An id
        // that has finished meanwhile is not found and is passed over.
        if (it != running.end()) remove(it->get());
      }
      int active = 0;
      curl_multi_perform(multi, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // Read before remove, since the message is no longer valid once its handle leaves the
        // multi.
        CURLcode code = msg->data.result;
        auto owned = remove(raw);
        Finish(owned, Result(*owned, code));
      }
      auto now = Clock::now();
      // With a grace of 0 the deadline has already been reached, so whatever did not finish in
      // this one pass is answered as Cancelled.
      if (stop && (running.empty() || now >= until)) {
        while (!running.empty()) {
          auto owned = remove(running.back().get());
          HttpResponse r;
          r.error = HttpError::Cancelled;
          r.message = "the client shut down before the response arrived";
          Finish(owned, std::move(r));
        }
        return;
      }
      int waitMs = 200;
      // Sleeps no longer than the grace that remains: 50 ms left gives 51, and 500 gives 200. The
      // added 1 makes up for the fraction the cast cuts off, so the loop does not wake just short
      // of the deadline.
      if (stop)
        waitMs = static_cast<int>(std::clamp<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1, 1,
            200));
      curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
  }
};
#else
// In the browser the page's own network does the work: emscripten's fetch
// (XMLHttpRequest underneath), on the main thread, its callbacks run by the
// browser between frames. The checks before sending are the same; what the
// browser decides alone is said in docs/architecture.md (redirects, the
// certificate store, headers it forbids).
struct HttpClient::Worker {
  std::mutex mutex;  // Send and Poll share `done` as on the desktop
  std::vector<std::pair<HttpRequestId, HttpResponse>> done;
  std::vector<std::unique_ptr<Transfer>> running;

  void Submit(std::unique_ptr<Transfer> t) {
    const HttpRequest& r = t->request;
    t->worker = this;
    t->method = r.method == HttpMethod::Post ? "POST" : "GET";
    for (const std::string& h : r.headers) {
      auto colon = h.find(':');
      // A header line without a colon is left out.
      if (colon == std::string::npos) continue;
      std::string name = h.substr(0, colon), value = h.substr(colon + 1);
      // Strips leading blanks; a value of blanks only becomes empty, because npos erases it all.
      value.erase(0, value.find_first_not_of(" \t"));
      t->headerParts.push_back(std::move(name));
      t->headerParts.push_back(std::move(value));
    }
    // The pointers are taken only after all parts are stored: growing the vector moves the
    // strings, and short ones keep their characters inside themselves.
    for (const std::string& p : t->headerParts) t->headerPointers.push_back(p.c_str());
    t->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t a;
    emscripten_fetch_attr_init(&a);
    std::snprintf(a.requestMethod, sizeof a.requestMethod, "%s", t->method.c_str());
    a.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    a.requestHeaders = t->headerPointers.data();
    if (r.method == HttpMethod::Post) {
      a.requestData = r.body.data();
      a.requestDataSize = r.body.size();
    }
    // The browser has one timeout for the whole exchange.
    a.timeoutMSecs = r.timeoutSeconds > 0 ? static_cast<unsigned long>(r.timeoutSeconds * 1000) : 0;
    a.userData = t.get();
    a.onsuccess = &Worker::Answered;
    a.onerror = &Worker::Answered;
    t->startMs = emscripten_get_now();
    // Moving the unique_ptr leaves the Transfer where it is, so `raw` and the pointers already in
    // the attributes stay valid.
    Transfer* raw = t.get();
    running.push_back(std::move(t));
    raw->fetch = emscripten_fetch(&a, raw->request.url.c_str());
  }

  // Both outcomes: a response of any status, or none. A fetch closed while
  // running (a cancel, a shutdown) comes here from inside the close.
  static void Answered(emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    if (!t) return;  // answered already; the close below may call again
    Worker& w = *static_cast<Worker*>(t->worker);
    HttpResponse res;
    // Emscripten sets the status to this value when a fetch is closed while still running.
    bool closing = f->status == static_cast<unsigned short>(-1);
    if (closing) {
      res.error = HttpError::Cancelled;
      res.message = "the client shut down before the response arrived";
    } else if (f->status == 0) {
      // No response: the browser tells a timeout from a refused or failed
      // connection only by the time it took.
      double ms = emscripten_get_now() - t->startMs;
      // The measured time may fall slightly short of the limit, so 95 percent of it is enough:
      // with a 10 s limit, a failure after 9500 ms counts as a timeout.
      bool timedOut =
          t->request.timeoutSeconds > 0 && ms >= t->request.timeoutSeconds * 1000 * 0.95;
      res.error = timedOut ? HttpError::Timeout : HttpError::Transport;
      res.message = timedOut ? "the request timed out"
                             : "no response (network error or refused by the browser)";
    } else if (static_cast<std::size_t>(f->numBytes) > t->request.maxResponseBytes) {
      res.error = HttpError::TooLarge;
      res.message =
          "the response is larger than " + std::to_string(t->request.maxResponseBytes) + " bytes";
    } else {
      res.status = f->status;
      if (f->data && f->numBytes) res.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    HttpRequestId id = t->id;
    t->fetch = nullptr;
    auto it =
        std::find_if(w.running.begin(), w.running.end(), [&](auto& p) { return p.get() == t; });
    // Keeps the Transfer alive until the function returns, after it has left the list.
    std::unique_ptr<Transfer> owned;
    if (it != w.running.end()) {
      owned = std::move(*it);
      w.running.erase(it);
    }
    {
      std::lock_guard lock(w.mutex);
      w.done.emplace_back(id, std::move(res));
    }
    // Cleared before the close, so if closing calls back in here the null check above returns at
    // once. With `closing` set, the close is already under way and is not started again.
    f->userData = nullptr;
    if (!closing) emscripten_fetch_close(f);
  }

  // Closing the fetch runs Answered, which records a Cancelled response; Poll then drops it
  // because the callback is gone.
  void CancelTransfer(HttpRequestId id) {
    auto it = std::find_if(running.begin(), running.end(), [&](auto& p) { return p->id == id; });
    if (it != running.end() && (*it)->fetch) emscripten_fetch_close((*it)->fetch);
  }

  // The page cannot wait inside a frame: what still runs is cancelled at once.
  void Stop(std::chrono::milliseconds) {
    while (!running.empty()) {
      Transfer* t = running.back().get();
      if (t->fetch) {
        emscripten_fetch_close(t->fetch);  // Answered takes it off the list
      } else {
        // An entry without a fetch has nothing that would call Answered, so it is taken off here;
        // otherwise the loop would not end.
        running.pop_back();
      }
    }
  }
  ~Worker() { Stop(std::chrono::milliseconds(0)); }
};
#endif

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}

// Callbacks still waiting are dropped without being run, since only Poll runs them.
HttpClient::~HttpClient() {
  Shutdown(std::chrono::milliseconds(0));
}

// A refusal takes the same way as an answer, through `done` and Poll, so the callback does not run
// before the caller has the id.
HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback done) {
  HttpRequestId id = nextId_++;
  callbacks_.emplace_back(id, std::move(done));
  HttpResponse refused;
  refused.error = HttpError::Refused;
  if (shutDown_) {
    refused.error = HttpError::Cancelled;
    refused.message = "the client is shut down";
  } else if (std::string why = CheckUrl(request.url, request.allowedSchemes); !why.empty()) {
    refused.message = why;
  } else {
    // A line break inside one entry could turn it into several header lines.
    for (const std::string& h : request.headers)
      if (HasLineBreakOrNul(h)) refused.message = "a header line holds a line break";
  }
  // The message doubles as the sign of refusal, so every refusing branch above has to set one.
  if (!refused.message.empty()) {
    std::lock_guard lock(worker_->mutex);
    worker_->done.emplace_back(id, std::move(refused));
    return id;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->request = std::move(request);
  worker_->Submit(std::move(t));
  return id;
}

// Returns how many finished requests were matched to a callback entry, counting those whose
// callback is empty.
int HttpClient::Poll() {
  std::vector<std::pair<HttpRequestId, HttpResponse>> done;
  {
    std::lock_guard lock(worker_->mutex);
    // Swapped out so that callbacks run without the lock: one that calls Send may lock the same
    // mutex, which is not recursive. An answer queued meanwhile waits for the next Poll.
    done.swap(worker_->done);
  }
  int ran = 0;
  for (auto& entry : done) {
    // Not a structured binding: clang 14 (emscripten's) cannot capture one.
    HttpRequestId id = entry.first;
    const HttpResponse& response = entry.second;
    auto it =
        std::find_if(callbacks_.begin(), callbacks_.end(), [&](auto& c) { return c.first == id; });
    if (it == callbacks_.end()) continue;  // cancelled
    // Moved out and erased before the call, because the callback may itself call Send or Cancel,
    // which change the list and would invalidate `it`.
    HttpCallback cb = std::move(it->second);
    callbacks_.erase(it);
    if (cb) cb(response);
    ++ran;
  }
  return ran;
}

// Erasing the callback is what keeps it from running, even if the answer already waits in `done`;
// stopping the transfer merely saves work. Unknown or finished ids are ignored.
void HttpClient::Cancel(HttpRequestId id) {
  auto it =
      std::find_if(callbacks_.begin(), callbacks_.end(), [&](auto& c) { return c.first == id; });
  if (it == callbacks_.end()) return;
  callbacks_.erase(it);
  worker_->CancelTransfer(id);
}

// Poll remains usable afterwards and delivers the answers that arrived in time as well as the
// Cancelled ones.
void HttpClient::Shutdown(std::chrono::milliseconds grace) {
  if (shutDown_) return;
  shutDown_ = true;
  worker_->Stop(grace);
}

}  // namespace plat
