// The HTTP client against real servers on loopback: answers with and without success, a server
// that is down, one that never answers, thirty requests at once, and quitting mid-flight.
// Frames are stepped by hand; between them the test waits on the real network, never on game time.
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpOptions;
using engine::HttpRequest;
using engine::HttpResponse;
using namespace std::chrono_literals;

namespace {

// A cpp-httplib server on 127.0.0.1 and a free port, with room for many handlers at once.
class TestServer {
 public:
  TestServer() {
    server.new_task_queue = [] { return new httplib::ThreadPool(48); };
  }
  void start() {
    port = server.bind_to_any_port("127.0.0.1");  // listening from here on
    ASSERT_GT(port, 0);
    thread_ = std::thread([this] { server.listen_after_bind(); });
  }
  ~TestServer() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  httplib::Server server;
  int port = 0;

 private:
  std::thread thread_;
};

// A socket bound on loopback. listen() makes a server that accepts connections (the kernel
// completes them) but never answers; without it the port refuses connections.
class RawSocket {
 public:
  explicit RawSocket(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (listening) {
      ::listen(fd_, 128);
    } else {
      ::close(fd_);  // nobody listens on this port any more: connections are refused
      fd_ = -1;
    }
  }
  ~RawSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Steps frames (one dispatch each, ~1 ms apart) until `done` holds; returns the frames stepped,
// or -1 when 20 s of real time pass first.
int stepUntil(HttpClient& client, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  for (int frame = 1;; ++frame) {
    client.dispatchCompleted();
    if (done()) return frame;
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(1ms);
  }
}

// Sends one request and steps frames until its answer comes back.
HttpResponse fetch(HttpClient& client, HttpRequest request) {
  std::optional<HttpResponse> got;
  request.callback = [&](const HttpResponse& r) { got = r; };
  client.send(std::move(request));
  EXPECT_GT(stepUntil(client, [&] { return got.has_value(); }), 0);
  return got.value_or(HttpResponse{});
}

TEST(HttpClient, AnswersArriveOnTheGameThreadWithStatusBodyAndTag) {
  TestServer s;
  s.server.Get("/collect", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("hello " + req.get_param_value("cd"), "text/plain");
  });
  s.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("boom", "text/plain");
  });
  s.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("got " + req.body, "text/plain");
  });
  s.start();
  HttpClient client;

  struct Case {
    HttpRequest request;
    bool succeeded;
    long status;
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {{s.url("/collect?cd=SRVL_BathView"), HttpMethod::Get, "POST test1"}, true, 200,
       "hello SRVL_BathView", ""},
      {{s.url("/fail"), HttpMethod::Get, "t500"}, false, 500, "boom", "HTTP status 500"},
      {{s.url("/missing"), HttpMethod::Get, ""}, false, 404, "", "HTTP status 404"},
      {{.url = s.url("/echo"), .method = HttpMethod::Post, .tag = "p", .body = "a=1&b=2"}, true,
       200, "got a=1&b=2", ""},
  };
  auto gameThread = std::this_thread::get_id();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.url);
    std::optional<HttpResponse> got;
    std::thread::id ranOn;
    HttpRequest r = c.request;
    r.callback = [&](const HttpResponse& resp) {
      got = resp;
      ranOn = std::this_thread::get_id();
    };
    client.send(r);
    EXPECT_EQ(client.pending(), 1u);
    ASSERT_GT(stepUntil(client, [&] { return got.has_value(); }), 0);
    EXPECT_EQ(ranOn, gameThread);
    EXPECT_EQ(got->succeeded, c.succeeded);
    EXPECT_EQ(got->statusCode, c.status);
    EXPECT_EQ(got->body, c.body);
    EXPECT_EQ(got->errorText, c.error);
    EXPECT_EQ(got->tag, c.request.tag);
    EXPECT_EQ(client.pending(), 0u);
  }
}

TEST(HttpClient, ACallbackNeverRunsInTheFrameItsRequestWasSent) {
  TestServer s;
  std::atomic<bool> answered{false};
  s.server.Get("/collect", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
    answered = true;
  });
  s.start();
  HttpClient client;
  int calls = 0;
  client.send({s.url("/collect"), HttpMethod::Get, "t", [&](const HttpResponse&) { ++calls; }});
  // Let the answer arrive well before the frame's dispatch.
  while (!answered) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(200ms);
  client.dispatchCompleted();  // the frame the request was sent in
  EXPECT_EQ(calls, 0);
  client.dispatchCompleted();  // the next frame
  EXPECT_EQ(calls, 1);
}

TEST(HttpClient, AServerThatIsDownFailsWithTheReason) {
  RawSocket closed(false);
  HttpClient client;
  HttpResponse r = fetch(client, {closed.url(), HttpMethod::Get, "down"});
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.statusCode, 0);
  EXPECT_NE(r.errorText.find("onnect"), std::string::npos) << r.errorText;
  EXPECT_EQ(r.tag, "down");
}

TEST(HttpClient, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
  RawSocket silent(true);
  HttpClient client(HttpOptions{.connectTimeoutMs = 5000, .totalTimeoutMs = 300});
  std::optional<HttpResponse> got;
  client.send({silent.url(), HttpMethod::Get, "slow", [&](const HttpResponse& r) { got = r; }});
  int frames = stepUntil(client, [&] { return got.has_value(); });
  ASSERT_GT(frames, 0);
  // The game thread kept stepping frames for the whole wait instead of blocking in one of them.
  EXPECT_GT(frames, 20);
  EXPECT_FALSE(got->succeeded);
  EXPECT_EQ(got->statusCode, 0);
  EXPECT_NE(got->errorText.find("timed out"), std::string::npos) << got->errorText;
}

TEST(HttpClient, ThirtyRequestsAreInFlightAtOnce) {
  constexpr int kRequests = 30;
  TestServer s;
  std::mutex m;
  std::condition_variable cv;
  int inside = 0;
  int mostInside = 0;
  // Each handler holds its answer until all thirty requests are inside the server together.
  s.server.Get("/collect", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(m);
    mostInside = std::max(mostInside, ++inside);
    cv.notify_all();
    cv.wait_for(lock, 15s, [&] { return mostInside >= kRequests; });
    res.set_content("ok", "text/plain");
  });
  s.start();
  HttpClient client;
  int succeeded = 0;
  for (int i = 0; i < kRequests; ++i) {
    client.send({s.url("/collect"), HttpMethod::Get, "n" + std::to_string(i),
                 [&](const HttpResponse& r) { succeeded += r.succeeded; }});
  }
  EXPECT_EQ(client.pending(), static_cast<size_t>(kRequests));
  ASSERT_GT(stepUntil(client, [&] { return client.pending() == 0; }), 0);
  EXPECT_EQ(succeeded, kRequests);
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(mostInside, kRequests);
}

TEST(HttpClient, AnAnswerLongerThanTheCapFails) {
  TestServer s;
  s.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  s.start();
  HttpClient client(HttpOptions{.maxBodyBytes = 1000});
  HttpResponse r = fetch(client, {s.url("/big"), HttpMethod::Get, "big"});
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.body.size(), 1000u);
  EXPECT_NE(r.errorText.find("longer than 1000 bytes"), std::string::npos) << r.errorText;
}

TEST(HttpClient, QuittingWithRequestsInFlightDropsThemWithoutWaiting) {
  RawSocket silent(true);
  int calls = 0;
  {
    HttpClient client;  // the game's own 5 s / 15 s timeouts
    for (int i = 0; i < 10; ++i) {
      client.send({silent.url(), HttpMethod::Get, "q", [&](const HttpResponse&) { ++calls; }});
    }
    for (int frame = 0; frame < 3; ++frame) client.dispatchCompleted();
    client.shutdown();  // returns at once, long before any timeout
    EXPECT_EQ(client.pending(), 0u);
    client.dispatchCompleted();

    // The client starts afresh after a shutdown, and its destructor also quits mid-flight.
    client.send({silent.url(), HttpMethod::Get, "q", [&](const HttpResponse&) { ++calls; }});
    client.dispatchCompleted();
  }
  EXPECT_EQ(calls, 0);
}

TEST(HttpClient, TheSharedClientWorks) {
  TestServer s;
  s.server.Get("/collect", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("shared", "text/plain");
  });
  s.start();
  HttpResponse r = fetch(engine::http(), {s.url("/collect"), HttpMethod::Get, "POST test1"});
  EXPECT_TRUE(r.succeeded);
  EXPECT_EQ(r.body, "shared");
  engine::http().shutdown();
}

}  // namespace
