// The desktop's HTTP worker: libcurl's multi interface on one thread of its own, every transfer at
// once; answers are handed back to the client's game-thread side under a lock.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/net/HttpClient.h"

namespace engine {
namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns the curl multi handle and every transfer.
class CurlHttpWorker final : public HttpWorker {
 public:
  explicit CurlHttpWorker(const HttpOptions& options) : options_(options) {
    initCurlOnce();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
  }

  ~CurlHttpWorker() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      abort_ = true;
    }
    wake_.notify_all();
    if (multi_) curl_multi_wakeup(multi_);
    thread_.join();
    if (multi_) curl_multi_cleanup(multi_);
  }

  // Hands jobs over with one lock and one wakeup however many there are.
  void add(std::vector<Job>& jobs) override {
    if (jobs.empty()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (Job& j : jobs) incoming_.push_back(std::move(j));
    }
    jobs.clear();
    wake_.notify_all();
    if (multi_) curl_multi_wakeup(multi_);
  }

  void takeDone(std::vector<Done>& out) override {
    // Most frames have nothing: a plain load spares them the lock the worker keeps taking.
    if (doneCount_.load(std::memory_order_acquire) == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Done& d : done_) out.push_back(std::move(d));
    done_.clear();
    doneCount_.store(0, std::memory_order_relaxed);
  }

 private:
  struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t limit = 0;
    bool tooLong = false;
    char error[CURL_ERROR_SIZE] = {};
  };

  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * count;
    if (t->body.size() + len > t->limit) {
      t->body.append(data, t->limit - t->body.size());
      t->tooLong = true;
      return 0;  // anything but len aborts the transfer
    }
    t->body.append(data, len);
    return len;
  }

  void finish(uint64_t id, HttpResponse r) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_.push_back({id, std::move(r)});
    doneCount_.store(done_.size(), std::memory_order_release);
  }

  void start(Job& job) {
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->limit = options_.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!multi_ || !t->easy) {
      if (t->easy) curl_easy_cleanup(t->easy);
      finish(job.id, {.errorText = "http client could not start a transfer"});
      return;
    }
    CURL* e = t->easy;
    const HttpRequest& r = job.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Never leave the machine through a proxy named in the environment.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    // Quitting must not wait for a name lookup that is still running.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlHttpWorker::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    switch (r.method) {
      case HttpMethod::Get:
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
      case HttpMethod::Post:
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        break;
      case HttpMethod::Put:
      case HttpMethod::Delete:
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method == HttpMethod::Put ? "PUT" : "DELETE");
        if (!r.body.empty()) {
          curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
          curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        break;
    }
    for (const std::string& h : r.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      curl_slist_free_all(t->headers);
      curl_easy_cleanup(e);
      finish(job.id, {.errorText = "http client could not start a transfer"});
      return;
    }
    transfers_.push_back(std::move(t));
  }

  void release(Transfer* t) {
    curl_multi_remove_handle(multi_, t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
  }

  void collect() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      CURLcode result = msg->data.result;
      HttpResponse r;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
      r.body = std::move(t->body);
      if (t->tooLong) {
        r.errorText = "response longer than " + std::to_string(t->limit) + " bytes";
      } else if (result != CURLE_OK) {
        r.errorText = t->error[0] ? t->error : curl_easy_strerror(result);
      } else if (r.statusCode < 200 || r.statusCode > 299) {
        r.errorText = "HTTP status " + std::to_string(r.statusCode);
      } else {
        r.succeeded = true;
      }
      uint64_t id = t->id;
      release(t);
      auto it = std::find_if(transfers_.begin(), transfers_.end(),
                             [t](const auto& p) { return p.get() == t; });
      if (it != transfers_.end()) transfers_.erase(it);
      finish(id, std::move(r));
    }
  }

  void run() {
    for (;;) {
      std::deque<Job> jobs;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (abort_) break;
        jobs.swap(incoming_);
      }
      for (Job& j : jobs) start(j);
      if (!multi_) {
        // No curl at all: every job fails at once; sleep until there are more, or quit.
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return abort_ || !incoming_.empty(); });
        continue;
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      collect();
      // Sleeps until a socket is ready, a timeout is due or wakeup() is called (new job, quit).
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : transfers_) release(t.get());
    transfers_.clear();
  }

  HttpOptions options_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;  // only waited on when curl could not start
  bool abort_ = false;
  std::deque<Job> incoming_;
  std::vector<Done> done_;
  std::atomic<size_t> doneCount_{0};
  std::vector<std::unique_ptr<Transfer>> transfers_;  // worker thread only
  std::thread thread_;
};

}  // namespace

std::unique_ptr<HttpWorker> makeHttpWorker(const HttpOptions& options) {
  return std::make_unique<CurlHttpWorker>(options);
}

}  // namespace engine
