/*
 * Runs the shared Director by hand for tests: the constructor resets it, sets sizes, renderer and
 * random seed, and hooks the log and event sinks; launch or run supplies a scene; step then calls
 * mainLoop with a fixed interval. The other stepping helpers go through step, so frames_ counts
 * the frames stepped here. Touch helpers convert design points with toView and hand them to the
 * director's input. Captured lines and events sit in vectors guarded by one mutex.
 */
#include "engine/testing/HeadlessDriver.h"

#include <cmath>
#include <deque>

#include "engine/core/Application.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

HeadlessDriver::HeadlessDriver(HeadlessOptions options) : options_(std::move(options)) {
  Director& d = Director::shared();
  d.purge();
  d.setFrameSize(options_.window);
  d.setDesignResolution(options_.design);
  d.setFrameInterval(kFrame);
  if (options_.makeRenderer) owned_ = options_.makeRenderer();
  // Falls back to the recorder both when no factory is set and when the factory returns null.
  d.setRenderer(owned_ ? owned_.get() : &recorder_);
  seedRandom(options_.seed);
  setLogToStderr(options_.echoLog);
  logSink_ = addLogSink([this](const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back(line);
  });
  eventSink_ = addEventSink([this](const std::string& kind, const std::string& details) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({kind, details});
  });
}

HeadlessDriver::~HeadlessDriver() {
  // Scenes go first, while the application still exists; the second purge clears whatever its
  // destructor left in the director. The sinks come off after that, so lines logged during
  // teardown are still accepted, but before the members they write to are destroyed.
  Director::shared().purge();
  app_.reset();
  Director::shared().purge();
  removeLogSink(logSink_);
  removeEventSink(eventSink_);
  setLogToStderr(true);
}

bool HeadlessDriver::launch(Application* app) {
  if (!app) {
    log("HeadlessDriver: no application to launch");
    return false;
  }
  app_.reset(app);
  return app_->run() == 0;
}

void HeadlessDriver::run(Scene* scene) {
  Director& d = Director::shared();
  // A replacement needs one frame to take effect, so this path adds one to frames_; showing a
  // first scene steps none.
  if (d.runningScene()) {
    d.replaceScene(scene);
    step();
  } else {
    d.runWithScene(scene);
  }
}

void HeadlessDriver::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    Director::shared().mainLoop(kFrame);
    ++frames_;
  }
}

void HeadlessDriver::advance(double seconds) {
  if (seconds <= 0) return;
  // The small subtraction stops rounding noise from adding a frame: 0.5 s gives 29.999999 and so
  // 30 frames, while 0.51 s gives 30.599999 and so 31.
  step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)));
}

bool HeadlessDriver::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // The frame comes before the check, so a condition that already holds still costs one frame.
    step();
    if (done()) return true;
  }
  return false;
}

double HeadlessDriver::time() const { return Director::shared().time(); }

Vec2 HeadlessDriver::toView(Vec2 design) const { return Director::shared().convertToUI(design); }

void HeadlessDriver::touchDown(Vec2 p, int id) { Director::shared().input().touchBegan(id, toView(p)); }
void HeadlessDriver::touchMove(Vec2 p, int id) { Director::shared().input().touchMoved(id, toView(p)); }
void HeadlessDriver::touchUp(Vec2 p, int id) { Director::shared().input().touchEnded(id, toView(p)); }
void HeadlessDriver::touchCancel(Vec2 p, int id) {
  Director::shared().input().touchCancelled(id, toView(p));
}

void HeadlessDriver::tap(Vec2 p, int id) {
  touchDown(p, id);
  step();
  touchUp(p, id);
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, int moves, int id) {
  touchDown(from, id);
  for (int i = 1; i <= moves; ++i) {
    step();
    // With 10 moves from (0, 0) to (100, 0) the first lands at (10, 0) and the last, with t = 1,
    // at the end point; zero moves skip the loop and this division.
    float t = static_cast<float>(i) / static_cast<float>(moves);
    touchMove(from + (to - from) * t, id);
  }
  step();
  touchUp(to, id);
}

void HeadlessDriver::pressBack() { Director::shared().input().backKey(); }

void HeadlessDriver::enterBackground() {
  Director::shared().input().cancelEveryTouch();  // as every host does: no lift will come
  if (Application* a = Application::sharedApplication()) {
    a->applicationDidEnterBackground();
  } else {
    Director::shared().stopAnimation();
  }
}

void HeadlessDriver::enterForeground() {
  if (Application* a = Application::sharedApplication()) {
    a->applicationWillEnterForeground();
  } else {
    Director::shared().startAnimation();
  }
}

void HeadlessDriver::seed(uint64_t s) { seedRandom(s); }

std::vector<std::string> HeadlessDriver::logLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

// Takes no lock itself: countLogged locks the mutex, which is not recursive.
bool HeadlessDriver::logged(const std::string& substring) const { return countLogged(substring) > 0; }

int HeadlessDriver::countLogged(const std::string& substring) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const std::string& l : log_) n += l.find(substring) != std::string::npos ? 1 : 0;
  return n;
}

void HeadlessDriver::clearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
}

std::vector<HeadlessDriver::EventLine> HeadlessDriver::events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<std::string> HeadlessDriver::eventsOf(const std::string& kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (const EventLine& e : events_) {
    if (e.kind == kind) out.push_back(e.details);
  }
  return out;
}

bool HeadlessDriver::hasEvent(const std::string& kind, const std::string& substring) const {
  for (const std::string& d : eventsOf(kind)) {
    if (d.find(substring) != std::string::npos) return true;
  }
  return false;
}

void HeadlessDriver::clearEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

void HeadlessDriver::walk(Node* root, const std::function<bool(Node*)>& visit) {
  if (!root) return;
  std::deque<Node*> queue{root};
  while (!queue.empty()) {
    Node* n = queue.front();
    queue.pop_front();
    // Children are read after the visit, so nodes it adds below n are visited too. The queue holds
    // plain pointers, so visit must not free nodes still waiting.
    if (!visit(n)) return;
    for (Node* c : n->getChildren()) queue.push_back(c);
  }
}

std::vector<Sprite*> HeadlessDriver::spritesShowing(const std::string& picture) const {
  std::vector<Sprite*> out;
  walk(runningScene(), [&](Node* n) {
    if (auto* s = dynamic_cast<Sprite*>(n); s && s->textureName() == picture) out.push_back(s);
    return true;
  });
  return out;
}

Sprite* HeadlessDriver::spriteShowing(const std::string& picture) const {
  std::vector<Sprite*> all = spritesShowing(picture);
  return all.empty() ? nullptr : all.front();
}

Vec2 HeadlessDriver::centreOf(const Node* n) {
  Size s = n->getContentSize();
  return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Null selects the recorder even if makeRenderer supplied another renderer.
void HeadlessDriver::setRenderer(Renderer* r) { Director::shared().setRenderer(r ? r : &recorder_); }

}  // namespace engine
