// What HTTP traffic costs the game thread: a frame (the HTTP client's per-frame dispatch plus a
// fixed bit of game work) with 50 requests in flight against a frame with none. The requests go
// to a small server on loopback that answers each one 10 ms after it arrives; every answer's
// callback sends a new request, so 50 stay in flight. The ratio counter is the figure to watch
// (goal: at most 1.05).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;

namespace {

// One thread, poll() over every connection: read a request, answer it `delay` later, close.
class SlowServer {
 public:
  explicit SlowServer(std::chrono::milliseconds delay) : delay_(delay) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 256);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~SlowServer() {
    stop_ = true;
    thread_.join();
    for (Conn& c : conns_) ::close(c.fd);
    ::close(listen_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

 private:
  struct Conn {
    int fd;
    std::string in;
    Clock::time_point answerAt{};
    bool haveRequest = false;
  };

  void run() {
    static const std::string kAnswer =
        "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 2\r\n"
        "Connection: close\r\n\r\nok";
    while (!stop_) {
      std::vector<pollfd> fds{{listen_, POLLIN, 0}};
      for (const Conn& c : conns_) fds.push_back({c.fd, static_cast<short>(c.haveRequest ? 0 : POLLIN), 0});
      ::poll(fds.data(), fds.size(), 2);
      if (fds[0].revents & POLLIN) {
        int fd;
        while ((fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
          conns_.push_back({fd});
        }
      }
      auto now = Clock::now();
      for (size_t i = 0; i < conns_.size();) {
        Conn& c = conns_[i];
        bool drop = false;
        if (!c.haveRequest) {
          char buf[2048];
          ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
          if (n > 0) {
            c.in.append(buf, static_cast<size_t>(n));
            if (c.in.find("\r\n\r\n") != std::string::npos) {
              c.haveRequest = true;
              c.answerAt = now + delay_;
            }
          } else if (n == 0) {
            drop = true;
          }
        } else if (now >= c.answerAt) {
          ::send(c.fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
          drop = true;
        }
        if (drop) {
          ::close(c.fd);
          conns_[i] = conns_.back();
          conns_.pop_back();
        } else {
          ++i;
        }
      }
    }
  }

  std::chrono::milliseconds delay_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<Conn> conns_;
  std::thread thread_;
};

// The fixed part of a frame: a little arithmetic standing in for the scene's update.
void gameWork() {
  static float values[512];
  for (int i = 0; i < 512; ++i) values[i] = std::sin(values[i] + static_cast<float>(i) * 0.01f);
  benchmark::DoNotOptimize(values);
}

// Keeps `count` requests in flight on `client` until stopped.
class Traffic {
 public:
  Traffic(HttpClient& client, std::string url, int count) : client_(client), url_(std::move(url)) {
    for (int i = 0; i < count; ++i) sendOne();
  }
  ~Traffic() { stopping_ = true; }
  size_t completed() const { return completed_; }

 private:
  void sendOne() {
    client_.send({url_, HttpMethod::Get, "bench", [this](const HttpResponse&) {
                    ++completed_;
                    if (!stopping_) sendOne();
                  }});
  }
  HttpClient& client_;
  std::string url_;
  size_t completed_ = 0;
  bool stopping_ = false;
};

void BM_Frame(benchmark::State& state) {
  SlowServer server(std::chrono::milliseconds(10));
  HttpClient client;
  size_t completed = 0;
  {
    Traffic traffic(client, server.url(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
      client.dispatchCompleted();
      gameWork();
    }
    completed = traffic.completed();
    client.shutdown();
  }
  state.counters["answers"] = static_cast<double>(completed);
  state.counters["in_flight"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(50)->UseRealTime();

// Both kinds of frame measured in alternating blocks, so drift on the machine hits both alike.
void BM_FrameRatio(benchmark::State& state) {
  constexpr int kFramesPerBlock = 2000;
  SlowServer server(std::chrono::milliseconds(10));
  HttpClient idle;
  HttpClient busy;
  Clock::duration idleTime{}, busyTime{};
  size_t answers = 0;
  {
    Traffic traffic(busy, server.url(), 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the traffic settle
    bool idleFirst = true;
    for (auto _ : state) {
      // The order flips every block pair: whichever block runs first is a little slower.
      for (int pass = 0; pass < 2; ++pass) {
        bool runIdle = (pass == 0) == idleFirst;
        HttpClient& client = runIdle ? idle : busy;
        auto t0 = Clock::now();
        for (int i = 0; i < kFramesPerBlock; ++i) {
          client.dispatchCompleted();
          gameWork();
        }
        (runIdle ? idleTime : busyTime) += Clock::now() - t0;
      }
      idleFirst = !idleFirst;
    }
    answers = traffic.completed();
    busy.shutdown();
  }
  auto frames = static_cast<double>(state.iterations()) * kFramesPerBlock;
  state.counters["idle_ns"] = std::chrono::duration<double, std::nano>(idleTime).count() / frames;
  state.counters["busy_ns"] = std::chrono::duration<double, std::nano>(busyTime).count() / frames;
  state.counters["ratio"] = std::chrono::duration<double>(busyTime).count() /
                            std::chrono::duration<double>(idleTime).count();
  state.counters["answers"] = static_cast<double>(answers);
}
BENCHMARK(BM_FrameRatio)->UseRealTime()->MinTime(2.0);

}  // namespace
