// The browser build's HTTP worker: the requests made by the browser's fetch through Emscripten's
// fetch API instead of libcurl on a thread (the client's game-thread side is engine/net's own).
// The browser answers on the one thread, between frames; answers wait for the next dispatch.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "engine/net/HttpClient.h"

namespace engine {
namespace {

// Runs the client's jobs as browser fetches and collects their results. add() starts a fetch per
// job and ties it to a Transfer, which owns the memory the browser is pointed at. answered()
// serves both success and failure, sorts them by status and size, queues a Done and frees the
// Transfer. takeDone() then hands the queue to the client, so no callback runs from inside a
// browser event.
const char* methodName(HttpMethod m) {
  switch (m) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
  }
  return "GET";
}

class FetchHttpWorker final : public HttpWorker {
 public:
  explicit FetchHttpWorker(const HttpOptions& options) : options_(options) {}
  ~FetchHttpWorker() override {
    // Abandoned: closing a fetch in flight aborts it; should the browser still answer, the
    // answer finds no transfer and is dropped.
    for (auto& [fetch, transfer] : inFlight_) {
      fetch->userData = nullptr;
      emscripten_fetch_close(fetch);
    }
  }
  FetchHttpWorker(const FetchHttpWorker&) = delete;
  FetchHttpWorker& operator=(const FetchHttpWorker&) = delete;

  void add(std::vector<Job>& jobs) override {
    // start() moves the body out of each job, so the list is spent afterwards and must be emptied
    // before the client adds to it again.
    for (Job& j : jobs) start(j);
    jobs.clear();
  }
  void takeDone(std::vector<Done>& out) override {
    for (Done& d : done_) out.push_back(std::move(d));
    done_.clear();
  }

 private:
  struct Transfer {
    FetchHttpWorker* owner;
    uint64_t id;
    std::string body;  // kept alive while the browser sends it
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
  };

  void start(Job& j) {
    auto t = std::make_unique<Transfer>();
    t->owner = this;
    t->id = j.id;
    t->body = std::move(j.request.body);
    for (const std::string& h : j.request.headers) {
      const size_t colon = h.find(':');
      if (colon == std::string::npos) continue;
      t->headerText.push_back(h.substr(0, colon));
      const size_t v = h.find_first_not_of(' ', colon + 1);
      t->headerText.push_back(v == std::string::npos ? "" : h.substr(v));
    }
    for (const std::string& s : t->headerText) t->headers.push_back(s.c_str());
    t->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // attr_init zeroed the struct, so copying at most one byte less than the array leaves the name
    // terminated.
    std::strncpy(attr.requestMethod, methodName(j.request.method), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeoutMs);
    // The closing nullptr is counted, so a size of 1 means there are no headers to send.
    attr.requestHeaders = t->headers.size() > 1 ? t->headers.data() : nullptr;
    if (j.request.method == HttpMethod::Post || j.request.method == HttpMethod::Put) {
      attr.requestData = t->body.data();
      attr.requestDataSize = t->body.size();
    }
    attr.userData = t.get();
    attr.onsuccess = &FetchHttpWorker::answered;
    attr.onerror = &FetchHttpWorker::answered;
    Transfer* raw = t.get();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, j.request.url.c_str());
    // A refused fetch still queues a Done, with status 0, so the client's callback hears of the
    // failure at a later dispatch; the Transfer is freed on return.
    if (!fetch) {
      HttpResponse r;
      r.errorText = "the browser refused the request";
      done_.push_back({raw->id, std::move(r)});
      return;
    }
    // Moving the unique_ptr leaves the Transfer at the same heap address, so userData and the
    // header and body pointers stay valid.
    inFlight_[fetch] = std::move(t);
  }

  static void answered(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    FetchHttpWorker* self = t ? t->owner : nullptr;
    if (!self) {
      emscripten_fetch_close(fetch);
      return;
    }
    HttpResponse r;
    r.statusCode = fetch->status;
    // A body of exactly maxBodyBytes passes: with the default limit 1048576 bytes are accepted and
    // 1048577 fail. An overlong answer keeps its status code but delivers no body.
    if (fetch->numBytes > self->options_.maxBodyBytes) {
      r.errorText = "response longer than " + std::to_string(self->options_.maxBodyBytes) + " bytes";
    } else {
      r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      if (fetch->status == 0) {
        r.errorText = "the request failed (no answer: " + std::string(fetch->statusText) + ")";
      } else if (fetch->status < 200 || fetch->status > 299) {
        r.errorText = "HTTP status " + std::to_string(fetch->status);
      } else {
        r.succeeded = true;
      }
    }
    self->done_.push_back({t->id, std::move(r)});
    self->inFlight_.erase(fetch);  // frees the transfer
    emscripten_fetch_close(fetch);
  }

  HttpOptions options_;
  std::map<emscripten_fetch_t*, std::unique_ptr<Transfer>> inFlight_;
  std::vector<Done> done_;
};

}  // namespace

// The worker copies the options, so the reference need only last for this call.
std::unique_ptr<HttpWorker> makeHttpWorker(const HttpOptions& options) {
  return std::make_unique<FetchHttpWorker>(options);
}

}  // namespace engine
