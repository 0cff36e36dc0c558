// The HTTP client's game-thread side, the same for every backend: callbacks run in
// dispatchCompleted(), never in the frame their request was sent, and a shut-down client drops
// what is in flight without waiting for it. The requests themselves go through the build's
// HttpWorker (makeHttpWorker).
#include "engine/net/HttpClient.h"

#include <utility>

namespace engine {

HttpClient::HttpClient(HttpOptions options) : options_(options) {}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest request) {
  if (!worker_) worker_ = makeHttpWorker(options_);
  uint64_t id = nextId_++;
  waiting_[id] = {std::move(request.callback), request.tag, dispatches_};
  request.callback = nullptr;
  outgoing_.push_back({id, std::move(request)});
  // Requests sent from callbacks go out together when the dispatch ends.
  if (!dispatching_) worker_->add(outgoing_);
}

void HttpClient::dispatchCompleted() {
  if (worker_) worker_->takeDone(ready_);
  uint64_t now = dispatches_++;
  // Run what was sent before this frame began; the rest waits for the next dispatch.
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
    if (it == waiting_.end()) continue;  // shut down by an earlier callback
    HttpCallback callback = std::move(it->second.callback);
    d.response.tag = std::move(it->second.tag);
    waiting_.erase(it);
    if (callback) callback(d.response);
  }
  dispatching_ = false;
  if (worker_) worker_->add(outgoing_);
}

void HttpClient::shutdown() {
  worker_.reset();
  outgoing_.clear();
  ready_.clear();
  // Dropped here, on the game thread, so whatever the callbacks hold is released where it lives.
  waiting_.clear();
}

HttpClient& http() {
  static HttpClient client;
  return client;
}

}  // namespace engine
