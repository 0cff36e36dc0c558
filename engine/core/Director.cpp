#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/FrameWork.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Ref.h"
#include "engine/core/ResidentMemory.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

Director& Director::shared() {
  // The engine's statics that nodes reach (this director, the autorelease pool, the walk stack,
  // the picture cache, log and event sinks, notifications) are never destroyed: a scene or node
  // held by any other static may be freed while the process exits, and its tear-down walks them.
  static Director& d = *new Director();
  return d;
}

Director::Director() : input_(std::make_unique<InputDispatcher>()) {}

Director::~Director() = default;

InputDispatcher& Director::input() { return *input_; }

// --- scenes ---------------------------------------------------------------------------------------

namespace {

// A scene asked to be left stops its play at once: every node it holds now stands still.
void pauseTree(Node* n) {
  n->pause();
  for (Node* c : n->getChildren()) pauseTree(c);
}

}  // namespace

void Director::releaseScene(Scene* s) {
  if (!s) return;
  if (s->isRunning()) s->onExit();
  s->cleanup();
  s->release();
  // Its pictures go with it, unless a live node (the next scene's) uses them too.
  TextureCache::shared().removeUnusedTextures();
  returnFreePages();
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("runWithScene: the scene is null");
    return;
  }
  if (current_) {
    log("runWithScene: a scene is already showing; replacing it");
    replaceScene(scene);
    return;
  }
  if (auto* t = dynamic_cast<TransitionRoundFade*>(scene)) scene = t->incomingScene();
  scene->retain();
  current_ = scene;
  ++sceneSerial_;
  input_->cancelAll();
  current_->onEnter();
}

void Director::replaceScene(Scene* scene) {
  if (auto* t = dynamic_cast<TransitionRoundFade*>(scene)) {
    replaceScene(t->incomingScene(), t->getDuration());
    return;
  }
  replaceScene(scene, 0);
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
  if (!scene) {
    log("replaceScene: the scene is null");
    return;
  }
  if (!current_ && !pending_) {
    runWithScene(scene);
    return;
  }
  if (scene == current_ || scene == outgoing_) {
    log("replaceScene: that scene is already showing");
    return;
  }
  scene->retain();
  if (pending_) pending_->release();  // the later request wins
  pending_ = scene;
  pendingFade_ = fadeSeconds > 0 ? fadeSeconds : 0;
  if (current_) pauseTree(current_);
  // The scene to fade to is built already, and its pictures are queued for decoding: they wait
  // until the showing scene's pictures have gone (coverOutgoing).
  TextureCache::shared().hold(pendingFade_ > 0 && current_);
}

void Director::applyPendingScene() {
  if (!pending_) return;
  Scene* next = pending_;
  pending_ = nullptr;
  if (outgoing_) finishTransition();
  ++sceneSerial_;
  input_->cancelAll();
  Scene* old = current_;
  current_ = next;
  if (pendingFade_ > 0 && old) {
    outgoing_ = old;  // keeps running (and ticking) until the fade ends
    fadeDuration_ = pendingFade_;
    fadeElapsed_ = 0;
    covered_ = false;
    TextureCache::shared().hold(true);
    current_->onEnter();
  } else {
    TextureCache::shared().hold(false);
    releaseScene(old);
    current_->onEnter();
  }
}

float Director::fadeProgress() const {
  return fadeDuration_ > 0 ? static_cast<float>(fadeElapsed_ / fadeDuration_) : 1;
}

void Director::coverOutgoing() {
  covered_ = true;
  // The outgoing scene is never drawn again, but it lives on (paused) until the fade ends, and
  // leaves then as every scene does: only the copies of its pictures go now. What the incoming
  // scene shows too stays.
  std::vector<const Texture*> gone, kept;
  outgoing_->collectPictures(gone);
  current_->collectPictures(kept);
  TextureCache& cache = TextureCache::shared();
  cache.releaseCopies(gone, std::move(kept));
  cache.hold(false);
  returnFreePages();
}

void Director::finishTransition() {
  Scene* old = outgoing_;
  outgoing_ = nullptr;
  fadeDuration_ = fadeElapsed_ = 0;
  covered_ = false;
  TextureCache::shared().hold(false);
  releaseScene(old);
}

// --- view -----------------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) { frame_ = pixels; }

void Director::setDesignResolution(Size design, ResolutionPolicy) {
  if (design.width <= 0 || design.height <= 0) {
    log("setDesignResolution: %.0f x %.0f is not a size", design.width, design.height);
    return;
  }
  design_ = design;
}

Size Director::winSize() const {
  if (design_.width > 0 && design_.height > 0) return design_;
  return frame_;
}

Vec2 Director::convertToGL(Vec2 p) const {
  Size d = winSize();
  if (frame_.width <= 0 || frame_.height <= 0) return {p.x, d.height - p.y};
  float sx = frame_.width / d.width, sy = frame_.height / d.height;
  return {p.x / sx, d.height - p.y / sy};
}

Vec2 Director::convertToUI(Vec2 p) const {
  Size d = winSize();
  if (frame_.width <= 0 || frame_.height <= 0) return {p.x, d.height - p.y};
  float sx = frame_.width / d.width, sy = frame_.height / d.height;
  return {p.x * sx, (d.height - p.y) * sy};
}

// --- frame loop -----------------------------------------------------------------------------------

void Director::setFrameInterval(double seconds) {
  if (seconds > 0) interval_ = seconds;
}

int Director::addFrameHook(std::function<void()> fn) {
  int id = nextHook_++;
  hooks_.push_back({id, std::move(fn)});
  return id;
}

void Director::removeFrameHook(int id) {
  for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
    if (it->id == id) {
      hooks_.erase(it);
      return;
    }
  }
}

void Director::mainLoop(float dt) {
  if (dt < 0) dt = 0;
  if (animating_) {
    // The frame's time first: everything the frame does, its scene change included, happens at it.
    time_.store(time() + dt, std::memory_order_relaxed);
    ++frames_;
    FrameWorkSpan span(FrameWork::Tick);
    applyPendingScene();
    Node::beginTickPhase();
    // Hold both scenes through the ticks: a callback may ask for a change, which waits for the next frame.
    Scene* out = outgoing_;
    Scene* cur = current_;
    if (out) out->retain();
    if (cur) cur->retain();
    ticking_ = out;
    if (out) out->tick(dt);
    ticking_ = cur;
    if (cur) cur->tick(dt);
    ticking_ = nullptr;
    Node::endTickPhase();
    if (out) out->release();
    if (cur) cur->release();
    if (outgoing_) {
      fadeElapsed_ += dt;
      if (fadeElapsed_ + 1e-6 >= fadeDuration_) {
        finishTransition();
      } else if (!covered_ && fadeProgress() >= 0.5f) {
        coverOutgoing();
      }
    }
  }
  // A second of game time: a picture swapped out and straight back in keeps its copy.
  if (animating_) TextureCache::shared().releaseIdleCopies(time(), 1.0);
  std::vector<Hook> hooks = hooks_;  // a hook may remove itself
  for (Hook& h : hooks) h.fn();
  if (animating_) draw();
  AutoreleasePool::drain();
}

namespace {

// Takes a frame's draws without drawing them and keeps the pictures they use, leaving out what
// the fade's box hides on the screen (the renderer does not ask for those either).
class PictureProbe : public Renderer {
 public:
  void beginFrame(Size) override {}
  void drawTriangles(const Texture* texture, const Vertex* v, int vn, const uint16_t*, int,
                     BlendMode) override {
    if (!texture || vn <= 0) return;
    if (box_ && !target_) {
      float left = v[0].pos.x, right = left, bottom = v[0].pos.y, top = bottom;
      for (int i = 1; i < vn; ++i) {
        left = std::min(left, v[i].pos.x);
        right = std::max(right, v[i].pos.x);
        bottom = std::min(bottom, v[i].pos.y);
        top = std::max(top, v[i].pos.y);
      }
      if (right <= box_->minX() || left >= box_->maxX() || top <= box_->minY() ||
          bottom >= box_->maxY()) {
        return;
      }
    }
    pictures.push_back(texture);
  }
  void beginTarget(Texture* target, Color4B) override {
    ++target_;
    pictures.push_back(target);
  }
  void endTarget() override { --target_; }
  void endFrame() override {}
  void clipScreen(const Rect* box) override {
    if (box) {
      boxCopy_ = *box;
      box_ = &boxCopy_;
    } else {
      box_ = nullptr;
    }
  }
  std::vector<const Texture*> pictures;

 private:
  Rect boxCopy_;
  const Rect* box_ = nullptr;
  int target_ = 0;
};

}  // namespace

bool Director::picturesReady() {
  // Only pictures still queued can keep a frame waiting: with none, nothing is probed.
  if (!Texture::decodesWaiting()) return true;
  PictureProbe probe;
  drawScene(probe);
  bool ready = true;
  // From the last drawn back, so the first drawn (the background, usually) is decoded first.
  for (auto it = probe.pictures.rbegin(); it != probe.pictures.rend(); ++it) {
    const Texture* t = *it;
    if (t->backendHandle || t->pixelsReady()) continue;
    ready = false;
    t->decodeSoon();  // ahead of what the frame does not show
  }
  return ready;
}

void Director::draw() {
  if (!renderer_) return;
  if (pictureWaitFrames_ > 0 && waitedFrames_ < pictureWaitFrames_ && !picturesReady()) {
    ++waitedFrames_;
    return;
  }
  waitedFrames_ = 0;
  Renderer& r = *renderer_;
  r.beginFrame(winSize());
  drawScene(r);
  r.endFrame();
}

void Director::drawScene(Renderer& r) {
  const Size d = winSize();
  if (outgoing_) {
    const float p = fadeProgress();
    Scene* shown = p < 0.5f ? outgoing_ : current_;
    // Only the middle of the scene shows through the iris.
    const Rect box = TransitionRoundFade::irisBox(d, p);
    r.clipScreen(&box);
    if (shown) shown->visit(r, Affine::identity());
    r.clipScreen(nullptr);
    TransitionRoundFade::drawIris(r, d, p);
  } else if (current_) {
    current_->visit(r, Affine::identity());
  }
}

// --- shutdown -------------------------------------------------------------------------------------

void Director::purge() {
  input_->cancelAll();
  Scene* scenes[] = {pending_, outgoing_, current_};
  pending_ = outgoing_ = current_ = nullptr;
  TextureCache::shared().hold(false);
  covered_ = false;
  for (Scene* s : scenes) releaseScene(s);
  hooks_.clear();
  NotificationCenter::shared().clear();
  // Autoreleased objects may hold pictures; drain until nothing is left, then drop the cache.
  for (int i = 0; i < 8 && AutoreleasePool::pendingCount() > 0; ++i) AutoreleasePool::drain();
  TextureCache::shared().removeAllTextures();
  AutoreleasePool::drain();
  Texture::stopDecoders();
  fadeDuration_ = fadeElapsed_ = 0;
  pendingFade_ = 0;
  frame_ = design_ = Size();
  displayStats_ = false;
  interval_ = 1.0 / 60;
  pictureWaitFrames_ = waitedFrames_ = 0;
  animating_ = true;
  time_ = 0;
  frames_ = 0;
  renderer_ = nullptr;
}

void Director::end() {
  purge();
  ended_ = true;
}

}  // namespace engine
