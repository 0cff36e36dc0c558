// The world every scene test of the game stands in: the headless driver with the recording audio
// backend and host calls, a scratch writable folder with a real settings file, analytics sent to a
// closed loopback port, the device language at launch, and a clean tear-down; a child's hands on it,
// and readers of what a scene made. Main (test) thread only.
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
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/store/SettingsStore.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/Loopback.h"

namespace game_test {

/// Points the asset folder at the generated game assets; a base listed before `GameWorld` so the
/// driver starts on them.
struct GeneratedAssets {
  GeneratedAssets() { engine::setAssetRoot(SORVELLA_ASSET_DIR); }
};

/// A child's hands on the scene a headless driver runs, in design units: each touch event is
/// followed by one frame, as a finger's events come a frame apart.
class Hands {
 public:
  explicit Hands(engine::HeadlessDriver& driver) : driver_(&driver) {}

  void down(engine::Vec2 p) { driver_->touchDown(p); driver_->step(); }
  void move(engine::Vec2 p) { driver_->touchMove(p); driver_->step(); }
  void up(engine::Vec2 p) { driver_->touchUp(p); driver_->step(); }
  void tap(engine::Vec2 p) { down(p); up(p); }
  /// `n` move events near `p`, alternating one unit either side so every event is a real move.
  void wiggle(engine::Vec2 p, int n) {
    for (int i = 0; i < n; ++i) move({p.x + (i % 2 ? 1.0f : -1.0f), p.y});
  }
  /// `n` moves along the line from `from` to `to` (the last one at `to`).
  void glide(engine::Vec2 from, engine::Vec2 to, int n) {
    for (int i = 1; i <= n; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
  }

 protected:
  /// Hands whose driver is made after them, given by `reach`.
  Hands() = default;
  void reach(engine::HeadlessDriver& driver) { driver_ = &driver; }

 private:
  engine::HeadlessDriver* driver_ = nullptr;
};

/// How many bursts of `file` stand among the children of `holder`.
inline int burstsIn(const engine::Node* holder, const std::string& file) {
  int n = 0;
  for (engine::Node* c : holder->getChildren()) {
    auto* p = dynamic_cast<engine::ParticleSystem*>(c);
    n += p && p->getFile() == file;
  }
  return n;
}

/// The picture a slot of a skeleton shows: the file of a picture swapped in, else the atlas
/// region's name ("" for no skeleton, slot or attachment).
inline std::string slotPicture(engine::SkeletonNode* s, const std::string& slot) {
  const engine::skel::Slot* sl = s ? s->findSlot(slot) : nullptr;
  if (!sl || !sl->attachment) return "";
  if (sl->attachment->type == engine::skel::AttachmentType::Region)
    return static_cast<const engine::skel::RegionAttachment*>(sl->attachment)->path;
  return sl->attachment->name;
}

class GameWorld : public Hands {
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
    reach(*driver_);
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
  /// How many effects were started.
  int effectCount() const { return static_cast<int>(audio_->effectsPlayed().size()); }
  /// How often the host was called on `method`.
  int hostCalls(const std::string& method) const {
    int n = 0;
    for (const std::string& m : host_->methods()) n += m == method;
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
