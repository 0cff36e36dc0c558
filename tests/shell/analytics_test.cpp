// The analytics hit against a real HTTP server on loopback: one request per scene built, its path
// and query in their fixed order with the values unencoded, and play going on when the server is
// down.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "shell/ScreenNames.h"
#include "ShellHarness.h"

namespace {

using shell_test::ShellGame;

// Records the raw request target (path and query as sent) of every request it gets.
class CollectServer {
 public:
  CollectServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(req.target);
      }
      res.set_content("ok", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~CollectServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }
  size_t count() const { return targets().size(); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
};

// The query the collector expects for a screen, parameter by parameter in the order it is sent.
std::string expectedTarget(const std::string& screen) {
  const std::string tid = GoogleAnalytics::trackingId();
  return "/collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Sorvella&a=448166238&tid=" + tid +
         "&aid=" + GoogleAnalytics::appId() + "&cid=Sorvella" + tid +
         "&_u=.sB&av=1.0.0&_v=ma1b3&cd=" + screen + "&qt=2500&z=185";
}

TEST(Analytics, TrackingIdIsTheAccountAndPropertyOfTheProperty) {
  const std::string tid = GoogleAnalytics::trackingId();
  ASSERT_EQ(tid.rfind("UA-", 0), 0u) << tid;
  const size_t dash = tid.find('-', 3);
  ASSERT_NE(dash, std::string::npos) << tid;
  EXPECT_GT(dash, 3u);
  EXPECT_LT(dash + 1, tid.size());
}

TEST(Analytics, EveryBuiltSceneSendsOneHitInTheCollectorsOrder) {
  CollectServer server;
  ShellGame game;
  GoogleAnalytics::setEndpoint(server.endpoint());
  game.launch();
  engine::HeadlessDriver& d = game.driver();

  // The title screen, built at launch.
  ASSERT_TRUE(game.stepUntilNetwork([&] { return server.count() >= 1; }));
  // The map, through the play button's fade.
  d.tap({415, 140});
  ASSERT_TRUE(game.stepUntilNetwork([&] { return server.count() >= 2; }));
  // Back to the title once the map's back key answers.
  d.advance(2.1);
  d.pressBack();
  ASSERT_TRUE(game.stepUntilNetwork([&] { return server.count() >= 3; }));
  ASSERT_TRUE(game.stepUntilNetwork([&] { return d.logged("Success. Thank You") && d.countLogged("POST test1 completed") >= 3; }));
  d.step(30);

  const std::vector<std::string> expected = {expectedTarget("SRVL_Mainscreen"),
                                             expectedTarget("SRVL_Levelscreen"),
                                             expectedTarget("SRVL_Mainscreen")};
  EXPECT_EQ(server.targets(), expected);
  EXPECT_TRUE(d.logged("response code: 200"));
  EXPECT_TRUE(d.logged("response code: HTTP Status Code: 200, tag = POST test1"));
  EXPECT_FALSE(d.logged("response failed"));
  // The runner's events stream shows each hit as the URL it fetched.
  const std::vector<std::string> hits = d.eventsOf("analytics");
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[1], server.endpoint() + expectedTarget("SRVL_Levelscreen"));
}

TEST(Analytics, WithTheServerDownTheLogSaysSoAndPlayGoesOn) {
  ShellGame game;  // its endpoint is a loopback port nobody listens on
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  ASSERT_TRUE(game.stepUntilNetwork([&] { return d.logged("response failed"); }));
  EXPECT_TRUE(d.logged("POST test1 completed"));
  EXPECT_TRUE(d.logged("response code: 0"));
  EXPECT_TRUE(d.logged("error buffer: "));
  EXPECT_FALSE(d.logged("Success. Thank You"));

  // The title screen answers as before: play leads to the map.
  d.advance(2.0);
  d.tap({415, 140});
  d.advance(2.0);
  EXPECT_NE(game.scene<LevelScreen>(), nullptr);
}

TEST(Analytics, ScreenNamesAreSentUnencodedAndTheDancePartyCountsAsTheBeach) {
  // A name with characters a URL would normally escape goes out as it is.
  EXPECT_NE(GoogleAnalytics::hitURL("SRVL Test/ä", {1024, 768}).find("&cd=SRVL Test/ä&qt=2500"),
            std::string::npos);
  EXPECT_NE(GoogleAnalytics::hitURL(ScreenName::DancePartyView, {1024, 768}).find("&cd=SRVL_BeachView&"),
            std::string::npos);
  EXPECT_NE(GoogleAnalytics::hitURL(ScreenName::BathView, {1024, 768}).find("&sr=1024x768&"),
            std::string::npos);
}

}  // namespace
