// The browser build's HTTP client: the same game-thread side as the desktop's (callbacks in
// dispatchCompleted(), a request sent during a frame never completes in it), with the requests
// made by the browser's fetch through Emscripten's fetch API instead of a libcurl worker thread.
// The browser answers on the one thread, between frames; answers are held until the next dispatch.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/net/HttpClient.h"

namespace engine {
namespace {

// Carries each HTTP request from send() to its callback on a single thread. send() files the
// callback in waiting_ under a fresh id and passes the job to a Worker, which keeps a Transfer
// alive while the browser works on the fetch. answered() turns the browser's reply into a Done;
// dispatchCompleted() collects these, matches them to waiting_ by id and runs the callbacks whose
// request predates the current dispatch. The id is the link between the two halves, so an answer
// whose waiting_ entry is gone is dropped.
const char* methodName(HttpMethod m) {
  switch (m) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
  }
  return "GET";
}

}  // namespace

class HttpClient::Worker {
 public:
  explicit Worker(HttpOptions options) : options_(options) {}
  ~Worker() {
    // Abandoned: closing a fetch in flight aborts it; should the browser still answer, the
    // answer finds no transfer and is dropped.
    for (auto& [fetch, transfer] : inFlight_) {
      // With userData still set, answered() would erase from inFlight_ while this loop walks it.
      fetch->userData = nullptr;
      emscripten_fetch_close(fetch);
    }
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void add(std::vector<Job>& jobs) {
    for (Job& j : jobs) start(j);
    jobs.clear();
  }
  // Appends rather than replaces, because the client's ready_ may still hold answers that an
  // earlier dispatch put off.
  void takeDone(std::vector<Done>& out) {
    for (Done& d : done_) out.push_back(std::move(d));
    done_.clear();
  }

 private:
  struct Transfer {
    Worker* owner;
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
      // Splits at the first colon, so "X-Time: 10:30" gives "X-Time" and "10:30"; a line without a
      // colon is skipped.
      const size_t colon = h.find(':');
      if (colon == std::string::npos) continue;
      t->headerText.push_back(h.substr(0, colon));
      const size_t v = h.find_first_not_of(' ', colon + 1);
      t->headerText.push_back(v == std::string::npos ? "" : h.substr(v));
    }
    // Pointers are taken once headerText is complete, since a later push_back could move the
    // strings and leave them dangling.
    for (const std::string& s : t->headerText) t->headers.push_back(s.c_str());
    t->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, methodName(j.request.method), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeoutMs);
    attr.requestHeaders = t->headers.size() > 1 ? t->headers.data() : nullptr;
    if (j.request.method == HttpMethod::Post || j.request.method == HttpMethod::Put) {
      attr.requestData = t->body.data();
      attr.requestDataSize = t->body.size();
    }
    attr.userData = t.get();
    attr.onsuccess = &Worker::answered;
    attr.onerror = &Worker::answered;
    Transfer* raw = t.get();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, j.request.url.c_str());
    if (!fetch) {
      HttpResponse r;
      r.errorText = "the browser refused the request";
      done_.push_back({raw->id, std::move(r)});
      return;
    }
    inFlight_[fetch] = std::move(t);
  }

  static void answered(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    Worker* self = t ? t->owner : nullptr;
    if (!self) {
      emscripten_fetch_close(fetch);
      return;
    }
    HttpResponse r;
    r.statusCode = fetch->status;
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
    // The id is read before the erase destroys t, and the fetch is closed last because its data
    // and status are read above.
    self->done_.push_back({t->id, std::move(r)});
    self->inFlight_.erase(fetch);  // frees the transfer
    emscripten_fetch_close(fetch);
  }

  HttpOptions options_;
  std::map<emscripten_fetch_t*, std::unique_ptr<Transfer>> inFlight_;
  std::vector<Done> done_;
};

HttpClient::HttpClient(HttpOptions options) : options_(options) {}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request) {
  if (!worker_) worker_ = std::make_unique<Worker>(options_);
  uint64_t id = nextId_++;
  waiting_[id] = {std::move(request.callback), request.tag, dispatches_};
  request.callback = nullptr;
  outgoing_.push_back({id, std::move(request)});
  if (!dispatching_) worker_->add(outgoing_);
}

void HttpClient::dispatchCompleted() {
  if (worker_) worker_->takeDone(ready_);
  // A request sent while dispatches_ is 7 gets sentAt 7. The next dispatch has now = 7 and puts
  // its answer off; the one after has now = 8 and may run it.
  uint64_t now = dispatches_++;
  std::vector<Done> due;
  std::vector<Done> later;
  for (Done& d : ready_) {
    auto it = waiting_.find(d.id);
    if (it == waiting_.end()) continue;
    (it->second.sentAt < now ? due : later).push_back(std::move(d));
  }
  ready_ = std::move(later);
  dispatching_ = true;
  for (Done& d : due) {
    auto it = waiting_.find(d.id);
    if (it == waiting_.end()) continue;
    // The callback is moved out and its entry erased before the call, because the callback may
    // itself call send() or shutdown(), which change waiting_.
    HttpCallback callback = std::move(it->second.callback);
    d.response.tag = std::move(it->second.tag);
    waiting_.erase(it);
    if (callback) callback(d.response);
  }
  dispatching_ = false;
  // Hands over what the callbacks sent; worker_ is null if one of them shut the client down.
  if (worker_) worker_->add(outgoing_);
}

// Repeated calls do no harm. nextId_ and dispatches_ keep counting, so ids are not reused when a
// later send() makes a new worker.
void HttpClient::shutdown() {
  worker_.reset();
  outgoing_.clear();
  ready_.clear();
  waiting_.clear();
}

HttpClient& http() {
  static HttpClient client;
  return client;
}

}  // namespace engine
