// The world every scene test of the game stands in: the headless driver with the recording audio
// backend and host calls, a scratch writable folder with a real settings file, analytics sent to a
// closed loopback port, the device language at launch, and a clean tear-down. Main (test) thread only.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "shell/GameApp.h"
#include "shell/GameGlobals.h"
#include "shell/GoogleAnalytics.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Paths.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/net/HttpClient.h"
#include "engine/store/SettingsStore.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/Loopback.h"

namespace game_test {

/// Points the asset folder at the generated game assets; a base listed before `GameWorld` so the
/// driver starts on them.
struct GeneratedAssets {
  GeneratedAssets() { engine::setAssetRoot(SORVELLA_ASSET_DIR); }
};

class GameWorld {
 public:
  /// A world with nothing launched yet. The scratch folder is named after `name`; a given `writable`
  /// is used and kept (a relaunch on the same device).
  explicit GameWorld(const std::string& name, uint64_t seed = 1, std::string writable = {}) {
    if (writable.empty()) {
      writable = (std::filesystem::temp_directory_path() /
                  ("sorvella-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial())))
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

    GoogleAnalytics::setEndpoint("http://127.0.0.1:" + std::to_string(engine::closedLoopbackPort()));
    resetGameGlobals();
    engine::HeadlessOptions o;
    o.seed = seed;
    driver_ = std::make_unique<engine::HeadlessDriver>(o);
  }

  ~GameWorld() {
    driver_.reset();
    // Hits still in flight go with this world, not into the next test's log.
    engine::http().shutdown();
    engine::setHostCalls(nullptr);
    engine::setAudio(nullptr);
    GoogleAnalytics::setEndpoint("");
    resetGameGlobals();
    if (ownsWritable_) {
      std::error_code ignored;
      std::filesystem::remove_all(writable_, ignored);
    }
  }

  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  /// Launches the game as the renderer start does, on a device whose language is `locale`.
  void launch(const char* locale = "en_US.UTF-8") {
    setenv("LC_ALL", locale, 1);
    driver_->launch(new GameApp());
  }

  engine::HeadlessDriver& driver() { return *driver_; }
  engine::RecordingAudio& audio() { return *audio_; }
  engine::RecordingHostCalls& host() { return *host_; }
  const engine::HeadlessDriver& driver() const { return *driver_; }
  const engine::RecordingAudio& audio() const { return *audio_; }
  const engine::RecordingHostCalls& host() const { return *host_; }
  const std::string& writable() const { return writable_; }
  /// Steps the driver by `seconds` of game time.
  void advance(double seconds) { driver_->advance(seconds); }

  template <class T>
  T* scene() {
    return driver_->runningLayer<T>();
  }

  /// How often `file` was started as an effect.
  int effectsPlayed(const std::string& file) const {
    int n = 0;
    for (const std::string& f : audio_->effectsPlayed()) n += f == file;
    return n;
  }

 private:
  static int& serial() {
    static int n = 0;
    return n;
  }
  std::string writable_;
  bool ownsWritable_ = false;
  engine::RecordingAudio* audio_ = nullptr;
  engine::RecordingHostCalls* host_ = nullptr;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace game_test
