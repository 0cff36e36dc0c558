// What the menu tests share: the whole game launched through the headless driver on the generated
// assets, with the recording audio backend and host calls, a scratch writable folder, a seeded random
// source, and readers of what a child would see and hear (pictures, animations, sounds playing).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameGlobals.h"
#include "GoogleAnalytics.h"
#include "LevelScreen.h"
#include "MainScreen.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/MenuItem.h"

namespace menus_test {

/// A loopback port nobody listens on: analytics hits are refused at once and go nowhere.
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

class MenusGame {
 public:
  explicit MenusGame(uint64_t seed = 1) {
    engine::setAssetRoot(SORVELLA_ASSET_DIR);
    writable_ = std::filesystem::temp_directory_path() /
                ("sorvella-menus-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    std::filesystem::remove_all(writable_);
    engine::setWritableDir(writable_.string());
    engine::resetSettingsForTest();
    auto audio = std::make_unique<engine::RecordingAudio>();
    audio_ = audio.get();
    engine::setAudio(std::move(audio));
    auto host = std::make_unique<engine::RecordingHostCalls>();
    host_ = host.get();
    engine::setHostCalls(std::move(host));
    GoogleAnalytics::setEndpoint("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
    resetGameGlobals();
    engine::HeadlessOptions o;
    o.seed = seed;
    driver_ = std::make_unique<engine::HeadlessDriver>(o);
  }
  ~MenusGame() {
    driver_.reset();
    engine::http().shutdown();
    engine::setHostCalls(nullptr);
    engine::setAudio(nullptr);
    GoogleAnalytics::setEndpoint("");
    resetGameGlobals();
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
  }

  /// Launches the game as the renderer start does: the title screen comes up.
  MainScreen* launch() {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    driver_->launch(new GameApp());
    return scene<MainScreen>();
  }
  /// Launch, wait for the title's touch, press play and wait out the fade: the map.
  LevelScreen* toMap() {
    launch();
    advance(2.1);
    driver_->tap({415, 140});
    advance(1.6);
    return scene<LevelScreen>();
  }

  engine::HeadlessDriver& driver() { return *driver_; }
  engine::RecordingAudio& audio() { return *audio_; }
  engine::RecordingHostCalls& host() { return *host_; }
  void advance(double seconds) { driver_->advance(seconds); }
  double now() const { return driver_->time(); }

  template <class T>
  T* scene() {
    return driver_->runningLayer<T>();
  }

  int hostCalls(const std::string& method) const {
    int n = 0;
    for (const std::string& m : host_->methods()) n += m == method;
    return n;
  }
  int effectsPlayed(const std::string& file) const {
    int n = 0;
    for (const std::string& f : audio_->effectsPlayed()) n += f == file;
    return n;
  }
  /// The effect ids of `file` that were started and not stopped since.
  std::vector<unsigned> playing(const std::string& file) const {
    std::vector<unsigned> ids;
    for (const engine::AudioCall& c : audio_->calls()) {
      if (c.kind == engine::AudioCall::Kind::PlayEffect && c.file == file && audio_->isEffectPlaying(c.id))
        ids.push_back(c.id);
    }
    return ids;
  }

  static std::string normalImage(const engine::MenuItemImage* item) {
    return item && item->getNormalImage() ? item->getNormalImage()->textureName() : "";
  }

 private:
  static int& serial() {
    static int n = 0;
    return n;
  }
  std::filesystem::path writable_;
  engine::RecordingAudio* audio_ = nullptr;
  engine::RecordingHostCalls* host_ = nullptr;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace menus_test
