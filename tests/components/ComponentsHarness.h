// What the components tests share: the headless driver with a recording audio backend and host,
// the test pictures as assets, a scratch writable folder, and small readers of what a child would
// see (current animation, the picture in a skeleton slot, a saved picture's pixels).
#pragma once
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "GameHarness.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/host/HostCalls.h"
#include "engine/host/RecordingHostCalls.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Layer.h"
#include "engine/ui/MenuItem.h"

namespace components_test {

/// A saved picture; `near` reads a pixel with y counted from the bottom (design space).
struct Picture {
  int width = 0, height = 0;
  engine::PixelImage image;
  bool near(int x, int yFromBottom, engine::Color4B c, int tolerance = 2) const {
    engine::Color4B p = image.at(x, height - 1 - yFromBottom);
    auto close = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b) && close(p.a, c.a);
  }
};

/// The offscreen GLES2 renderer of the tests that read pixels back: one for the whole process, so
/// the GL driver starts once.
inline engine::Renderer* sharedGles2() {
  static engine::Gles2Renderer* gl = engine::Gles2Renderer::createHeadless(1280, 720).release();
  return gl;
}

class Harness {
 public:
  explicit Harness(bool realRenderer = false) {
    if (realRenderer) driver.setRenderer(sharedGles2());
    engine::setAssetRoot(SORVELLA_TEST_DATA);
    // One folder per test process: ctest runs the cases side by side.
    writable_ = std::filesystem::path(SORVELLA_BINARY_DIR) /
                ("test-components-writable-" + std::to_string(::getpid()));
    std::filesystem::remove_all(writable_);
    std::filesystem::create_directories(writable_);
    engine::setWritableDir(writable_.string());
    auto a = std::make_unique<engine::RecordingAudio>();
    audio_ = a.get();
    engine::setAudio(std::move(a));
    auto host = std::make_unique<engine::RecordingHostCalls>();
    host_ = host.get();
    engine::setHostCalls(std::move(host));
  }
  ~Harness() {
    engine::setAudio(nullptr);
    engine::setHostCalls(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
  }

  /// Shows `layer` in a new scene and returns it.
  template <class L>
  L* run(L* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    driver.run(scene);
    first_ = driver.runningScene();
    return layer;
  }
  void replaceWithEmptyScene() { driver.run(engine::Scene::create()); }

  void frames(int n) { driver.step(n); }
  void advance(double seconds) {
    if (seconds > 0) driver.advance(seconds - 1e-9);
  }
  static double now() { return engine::Director::shared().time(); }
  void tap(engine::Vec2 p) { driver.tap(p); }

  engine::RecordingAudio& audio() { return *audio_; }
  engine::RecordingHostCalls& host() { return *host_; }
  int hostCalls(const std::string& method) const {
    int n = 0;
    for (const std::string& m : host_->methods()) n += m == method;
    return n;
  }
  bool logged(const std::string& text) const { return driver.logged(text); }

  /// The next value random32() will draw (the sequence is reseeded to give it).
  uint32_t peekRandom() {
    const uint64_t s = ++seed_;
    engine::seedRandom(s);
    const uint32_t r = engine::random32();
    engine::seedRandom(s);
    return r;
  }

  static std::string animation(engine::SkeletonNode* s) { return s ? s->currentAnimation() : ""; }
  /// The picture a slot shows: the file of a picture swapped in, else the atlas region's name.
  static std::string slotPicture(engine::SkeletonNode* s, const std::string& slot) {
    return game_test::slotPicture(s, slot);
  }
  static std::string normalImage(engine::MenuItemImage* item) {
    return item && item->getNormalImage() ? item->getNormalImage()->textureName() : "";
  }

  /// Steps one frame and tells whether the running scene is on its way out.
  bool sceneChangeRequested() {
    frames(1);
    return engine::Director::shared().isInTransition() || driver.runningScene() != first_;
  }

  /// Position of a node in the order the running scene draws (-1 when not drawn).
  int drawOrderIndex(const engine::Node* node) const {
    int index = 0, found = -1;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
      std::vector<const engine::Node*> kids(n->getChildren().begin(), n->getChildren().end());
      std::stable_sort(kids.begin(), kids.end(),
                       [](const engine::Node* a, const engine::Node* b) { return a->getZOrder() < b->getZOrder(); });
      for (const engine::Node* k : kids)
        if (k->getZOrder() < 0) walk(k);
      if (n == node) found = index;
      ++index;
      for (const engine::Node* k : kids)
        if (k->getZOrder() >= 0) walk(k);
    };
    walk(driver.runningScene());
    return found;
  }

  Picture readPicture(const std::string& name) const {
    Picture p;
    if (engine::readPicture(engine::writablePath(name), p.image)) {
      p.width = p.image.width;
      p.height = p.image.height;
    }
    return p;
  }

  engine::HeadlessDriver driver;

 private:
  engine::RecordingAudio* audio_ = nullptr;
  engine::RecordingHostCalls* host_ = nullptr;
  engine::Scene* first_ = nullptr;
  std::filesystem::path writable_;
  uint64_t seed_ = 1000;
};

}  // namespace components_test
