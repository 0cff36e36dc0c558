// What the shell tests share: the headless driver with the recording audio backend and host calls,
// the pictures the title screen, the map and the language pop-up need (one colour each, at sizes
// that give them real hit areas), the localisation table, a scratch writable folder with a real
// settings file, and a device language. The analytics endpoint points at a closed loopback port
// unless a test brings its own server.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Paths.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/TestPictures.h"

namespace shell_test {

/// A loopback port nobody listens on: connections to it are refused at once.
inline int closedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

/// Picture sizes in pixels (design units at scale 1).
struct PictureDef {
  const char* name;
  int width, height;
};
inline constexpr PictureDef kPictures[] = {
    {"main_bg01.png", 1024, 768},       {"LevelScreen_Ipad_Bg.png", 1024, 768},
    {"title.png", 400, 150},            {"Hindi.png", 400, 150},
    {"French.png", 400, 150},           {"Play.png", 120, 80},
    {"Soundon.png", 80, 80},            {"Soundoff.png", 80, 80},
    {"mic-on.png", 80, 80},             {"mic-off.png", 80, 80},
    {"Multi.png", 70, 70},              {"Back.png", 60, 70},
    {"Complete_PopupBg.png", 1024, 768}, {"PopUp_Box.png", 600, 800},
    {"PopUp_Close.png", 60, 60},
};
/// "Language_%d.png": 150 × 100, shown at 0.6.
inline constexpr int kLanguageButtonWidth = 150, kLanguageButtonHeight = 100;

class ShellGame {
 public:
  /// A game world with nothing launched yet; `writable` is kept when given (a relaunch).
  explicit ShellGame(std::string writable = {}) {
    for (const PictureDef& p : kPictures) assets_.addPicture(p.name, p.width, p.height);
    for (int i = 0; i <= 10; ++i) {
      assets_.addPicture("Language_" + std::to_string(i) + ".png", kLanguageButtonWidth,
                         kLanguageButtonHeight);
    }
    std::ifstream table(std::string(SORVELLA_TEST_DATA) + "/MultiLanguage.plist");
    std::stringstream text;
    text << table.rdbuf();
    assets_.addFile("MultiLanguage.plist", text.str());

    if (writable.empty()) {
      writable = (std::filesystem::temp_directory_path() /
                  ("sorvella-shell-" + std::to_string(getpid()) + "-" + std::to_string(++serial())))
                     .string();
      std::filesystem::remove_all(writable);
      ownsWritable_ = true;
    }
    writable_ = writable;
    engine::setWritableDir(writable_);
    engine::resetSettingsForTest();

    auto audio = std::make_unique<engine::RecordingAudio>();
    audio_ = audio.get();
    engine::setAudio(std::move(audio));
    auto host = std::make_unique<engine::RecordingHostCalls>();
    host_ = host.get();
    engine::setHostCalls(std::move(host));

    GoogleAnalytics::setEndpoint("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
    resetGameGlobals();
    driver_ = std::make_unique<engine::HeadlessDriver>();
  }

  ~ShellGame() {
    driver_.reset();
    // Hits still in flight go with this world, not into the next test's log.
    engine::http().shutdown();
    engine::setHostCalls(nullptr);
    engine::setAudio(nullptr);
    GoogleAnalytics::setEndpoint("");
    resetGameGlobals();
    if (ownsWritable_) std::filesystem::remove_all(writable_);
  }

  /// Launches the game as the renderer start does, on a device whose language is `locale`.
  void launch(const char* locale = "en_US.UTF-8") {
    setenv("LC_ALL", locale, 1);
    driver_->launch(new GameApp());
  }

  engine::HeadlessDriver& driver() { return *driver_; }
  engine::RecordingAudio& audio() { return *audio_; }
  engine::RecordingHostCalls& host() { return *host_; }
  const std::string& writable() const { return writable_; }

  /// The host calls made since the last clear, as "method" or "method text".
  std::vector<std::string> hostCalls() const {
    std::vector<std::string> out;
    for (const engine::HostCall& c : host_->calls()) out.push_back(c.text ? c.method + " " + *c.text : c.method);
    return out;
  }

  template <class T>
  T* scene() {
    return driver_->runningLayer<T>();
  }

  /// Steps frames until `done` holds, waiting on the real network between frames (up to 5 s).
  template <class F>
  bool stepUntilNetwork(F done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      driver_->step();
      usleep(10000);
    }
    return done();
  }

 private:
  static int& serial() {
    static int n = 0;
    return n;
  }
  engine::TestAssetFolder assets_;
  std::string writable_;
  bool ownsWritable_ = false;
  engine::RecordingAudio* audio_ = nullptr;
  engine::RecordingHostCalls* host_ = nullptr;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace shell_test
