// The HTTP client: requests run on one worker thread (libcurl's multi interface, many transfers
// at once); their callbacks run on the game thread, inside dispatchCompleted(), on a later frame.
// send(), dispatchCompleted() and shutdown() are game-thread calls.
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
  struct Job {
    uint64_t id;
    HttpRequest request;  // without its callback: that stays on the game thread
  };
  struct Done {
    uint64_t id;
    HttpResponse response;
  };
  struct Waiting {
    HttpCallback callback;
    std::string tag;
    uint64_t sentAt;  // dispatch count when it was sent
  };
  class Worker;

  HttpOptions options_;
  // Game-thread state.
  std::unordered_map<uint64_t, Waiting> waiting_;
  std::vector<Done> ready_;     // finished, waiting for a later frame
  std::vector<Job> outgoing_;  // sent during a dispatch, handed over when it ends
  bool dispatching_ = false;
  uint64_t nextId_ = 1;
  uint64_t dispatches_ = 0;
  std::unique_ptr<Worker> worker_;
};

/// The shared client the game uses (started on first send).
HttpClient& http();

}  // namespace engine
