// The HTTP client: requests go out through a worker (on the desktop libcurl's multi interface on
// one thread, many transfers at once; in the browser its fetch); their callbacks run on the game
// thread, inside dispatchCompleted(), on a later frame. send(), dispatchCompleted() and shutdown()
// are game-thread calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };

struct HttpResponse {
  /// True when the answer arrived whole with a 2xx status.
  bool succeeded = false;
  /// The HTTP status, 0 when no answer came (no connection, timeout).
  long statusCode = 0;
  std::string body;
  /// Why the request failed ("Failed to connect...", "HTTP status 500"); empty on success.
  std::string errorText;
  std::string tag;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpRequest {
  std::string url;
  HttpMethod method = HttpMethod::Get;
  std::string tag;
  HttpCallback callback;
  std::string body;                  // sent with POST and PUT
  std::vector<std::string> headers;  // "Name: value" lines
};

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  /// A longer answer is cut off here and reported as failed.
  size_t maxBodyBytes = 1 << 20;
};

/// What carries the requests: the build's backend fills it (engine/net/CurlHttpWorker.cpp on the
/// desktop, engine/net/web/FetchHttpWorker.cpp in the browser). It never sees a callback: those
/// stay with the client on the game thread. Both calls come from the game thread.
class HttpWorker {
 public:
  struct Job {
    uint64_t id;
    HttpRequest request;  // without its callback
  };
  struct Done {
    uint64_t id;
    HttpResponse response;
  };
  /// Abandons what is in flight without waiting for the network.
  virtual ~HttpWorker() = default;
  /// Starts the jobs (however many, at once) and empties the list.
  virtual void add(std::vector<Job>& jobs) = 0;
  /// Appends what has finished since the last call.
  virtual void takeDone(std::vector<Done>& out) = 0;
};

/// The build's worker.
std::unique_ptr<HttpWorker> makeHttpWorker(const HttpOptions& options);

class HttpClient {
 public:
  explicit HttpClient(HttpOptions options = {});
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  /// Shuts down: in-flight requests are abandoned, their callbacks never run.
  ~HttpClient();

  /// Starts a request in the background; its callback runs in a later dispatchCompleted().
  void send(HttpRequest request);
  /// Runs the callbacks of finished requests. Call once per frame on the game thread. A request
  /// sent during one frame never completes in that same frame, whichever order the frame uses.
  void dispatchCompleted();
  /// Requests sent whose callbacks have not run yet.
  size_t pending() const { return waiting_.size(); }
  /// Abandons every request in flight without waiting for the network and stops the worker;
  /// their callbacks never run. A later send() starts afresh.
  void shutdown();

 private:
  using Job = HttpWorker::Job;
  using Done = HttpWorker::Done;
  struct Waiting {
    HttpCallback callback;
    std::string tag;
    uint64_t sentAt;  // dispatch count when it was sent
  };

  HttpOptions options_;
  // Game-thread state.
  std::unordered_map<uint64_t, Waiting> waiting_;
  std::vector<Done> ready_;     // finished, waiting for a later frame
  std::vector<Job> outgoing_;  // sent during a dispatch, handed over when it ends
  bool dispatching_ = false;
  uint64_t nextId_ = 1;
  uint64_t dispatches_ = 0;
  std::unique_ptr<HttpWorker> worker_;
};

/// The shared client the game uses (started on first send).
HttpClient& http();

}  // namespace engine
