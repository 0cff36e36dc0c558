#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Log.h"

namespace engine {

// --- frame bookkeeping ----------------------------------------------------------------------------
//
// Each frame the director ticks the running scenes between beginTickPhase() and endTickPhase(). A timer
// or an action created inside that phase remembers the frame's serial and is skipped until the next
// frame, so it never receives time from before it existed (whether its node was ticked earlier or later
// in the same frame). Made between frames (in a touch handler, in init()), it counts from the next frame.

namespace {
uint64_t gSerial = 1;
bool gInTick = false;
uint64_t gArrival = 0;

uint64_t bornNow() { return gInTick ? gSerial : 0; }
bool bornThisFrame(uint64_t born) { return gInTick && born == gSerial; }

// Snapshots of child and action lists while they are walked, as one stack shared by every level of the
// walk (indices, not iterators: nested walks push above and pop back to their base).
std::vector<Ref*>& scratch() {
  static auto& s = *new std::vector<Ref*>();  // never destroyed: see Director::shared
  return s;
}

// A retained snapshot of a node's children on the scratch stack, released when it goes out of scope:
// a callback may remove any child (or this node) during the walk and nothing is freed under it.
class ChildSnapshot {
 public:
  explicit ChildSnapshot(const std::vector<Node*>& children)
      : base_(scratch().size()), n_(children.size()) {
    for (Node* c : children) {
      c->retain();
      scratch().push_back(c);
    }
  }
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;
  ~ChildSnapshot() {
    std::vector<Ref*>& s = scratch();
    for (size_t k = 0; k < n_; ++k) s[base_ + k]->release();
    s.resize(base_);
  }
  size_t size() const { return n_; }
  Node* operator[](size_t i) const { return static_cast<Node*>(scratch()[base_ + i]); }

 private:
  size_t base_, n_;
};

constexpr double kTimeEpsilon = 1e-6;  // stepped frames add up to an interval within this
constexpr int kMaxCatchUp = 60;        // runs one timer may make in a single (long) frame
}  // namespace

void Node::beginTickPhase() {
  ++gSerial;
  gInTick = true;
}

void Node::endTickPhase() { gInTick = false; }

// --- timers ---------------------------------------------------------------------------------------

struct Node::Timer {
  TimerKey key;
  std::function<void(float)> fn;
  double interval = 0;
  unsigned repeat = kRepeatForever;
  double delay = 0;
  bool useDelay = false;
  double elapsed = 0;     // towards the next run (carries the overshoot, so no drift)
  double sinceLast = 0;   // handed to the callback
  unsigned runs = 0;
  bool dead = false;
  uint64_t born = 0;

  /// Asked to run once with no delay, and not run yet: it runs on the next frame even when paused.
  bool dueAtOnce() const { return runs == 0 && repeat == 0 && !useDelay && interval <= 0; }
};

Node::Node() = default;

Node::~Node() {
  for (RunningAction& ra : actions_) {
    ra.action->stop();
    ra.action->release();
  }
  actions_.clear();
  timers_.clear();
  for (Node* c : children_) {
    if (c->running_) c->onExit();
    c->parent_ = nullptr;
    c->release();
  }
  children_.clear();
}

// --- tree -----------------------------------------------------------------------------------------

void Node::insertChildSorted(Node* child) {
  auto pos = std::upper_bound(children_.begin(), children_.end(), child, [](Node* a, Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  children_.insert(pos, child);
}

void Node::addChild(Node* child, int z, int tag) {
  if (!child) {
    log("addChild: the child is null (a picture or node that could not be made?)");
    return;
  }
  if (child->parent_) {
    log("addChild: the %s already has a parent", child->kindName());
    return;
  }
  for (Node* p = this; p; p = p->parent_) {
    if (p == child) {
      log("addChild: a %s cannot be added below itself", child->kindName());
      return;
    }
  }
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  if (tag != -1) child->tag_ = tag;
  child->arrival_ = ++gArrival;
  insertChildSorted(child);
  if (running_ && !child->running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanupChild) {
  if (!child || child->parent_ != this) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  if (child->running_) child->onExit();
  if (cleanupChild) child->cleanup();
  // onExit may have edited the tree; find the child again before dropping it.
  it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeFromParent(bool cleanupNode) {
  if (parent_) parent_->removeChild(this, cleanupNode);
}

void Node::removeAllChildren(bool cleanupChildren) {
  std::vector<Node*> old;
  old.swap(children_);
  for (Node* c : old) {
    if (c->running_) c->onExit();
    if (cleanupChildren) c->cleanup();
    c->parent_ = nullptr;
    c->release();
  }
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  if (child->z_ == z) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->z_ = z;
  child->arrival_ = ++gArrival;
  insertChildSorted(child);
}

void Node::setZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    z_ = z;
  }
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_) {
    if (c->tag_ == tag) return c;
  }
  return nullptr;
}

// --- geometry -------------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

Affine Node::nodeToParentTransform() const {
  // Local point p goes to: position + R(rotation, clockwise) · S(scale) · (p − anchor in points).
  double rad = static_cast<double>(rotation_) * 3.14159265358979323846 / 180.0;
  float c = static_cast<float>(std::cos(rad));
  float s = static_cast<float>(std::sin(rad));
  Affine t;
  t.a = c * scaleX_;
  t.b = -s * scaleX_;
  t.c = s * scaleY_;
  t.d = c * scaleY_;
  Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
  t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
  t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
  return t;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
  return transformRect(Rect(0, 0, contentSize_.width, contentSize_.height), nodeToParentTransform());
}

// --- drawing --------------------------------------------------------------------------------------

void Node::collectPictures(std::vector<const Texture*>& out) const {
  addOwnPictures(out);
  for (const RunningAction& a : actions_) a.action->addPictures(out);
  for (const Node* c : children_) c->collectPictures(out);
}

void Node::visit(Renderer& r, const Affine& parentWorld) {
  if (!visible_) return;
  Affine world = parentWorld * nodeToParentTransform();
  ChildSnapshot kids(children_);
  size_t i = 0;
  for (; i < kids.size(); ++i) {
    Node* c = kids[i];
    if (c->z_ >= 0) break;
    if (c->parent_ == this) c->visit(r, world);
  }
  draw(r, world);
  for (; i < kids.size(); ++i) {
    Node* c = kids[i];
    if (c->parent_ == this) c->visit(r, world);
  }
}

void Node::draw(Renderer&, const Affine&) {}

// --- actions --------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    log("runAction: the action is null");
    return nullptr;
  }
  for (const RunningAction& ra : actions_) {
    if (ra.action == action) return action;  // already running here
  }
  if (action->getTarget()) {
    // One action object drives one node; a second node gets its own copy.
    log("runAction: the action is already running on another node; running a copy");
    action = action->clone();
    if (!action) return nullptr;
  }
  action->retain();
  actions_.push_back({action, bornNow()});
  action->startWithTarget(this);
  return action;
}

void Node::stopAndRelease(Action* a) {
  a->stop();
  a->release();
}

void Node::stopAction(Action* action) {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    if (it->action == action) {
      actions_.erase(it);
      stopAndRelease(action);
      return;
    }
  }
}

void Node::stopAllActions() {
  std::vector<RunningAction> old;
  old.swap(actions_);
  for (RunningAction& ra : old) stopAndRelease(ra.action);
}

void Node::stopActionByTag(int tag) {
  if (Action* a = getActionByTag(tag)) stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
  for (const RunningAction& ra : actions_) {
    if (ra.action->getTag() == tag) return ra.action;
  }
  return nullptr;
}

int Node::numberOfRunningActions() const { return static_cast<int>(actions_.size()); }

// --- timers ---------------------------------------------------------------------------------------

void Node::scheduleTimer(const TimerKey& key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay) {
  double iv = std::max(0.0f, interval);
  for (auto& t : timers_) {
    if (!t->dead && t->key == key) {
      t->interval = iv;  // keeps its running timer (elapsed time, runs, delay) and the repeat count
      return;
    }
  }
  auto t = std::make_unique<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->interval = iv;
  t->repeat = repeat;
  t->delay = std::max(0.0f, delay);
  t->useDelay = delay > 0;
  t->born = bornNow();
  timers_.push_back(std::move(t));
}

void Node::unscheduleTimer(const TimerKey& key) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (!(*it)->dead && (*it)->key == key) {
      if (ticking_) {
        (*it)->dead = true;
      } else {
        timers_.erase(it);
      }
      return;
    }
  }
}

bool Node::hasTimer(const TimerKey& key) const {
  for (const auto& t : timers_) {
    if (!t->dead && t->key == key) return true;
  }
  return false;
}

int Node::timerCount() const {
  int n = updateScheduled_ ? 1 : 0;
  for (const auto& t : timers_) n += t->dead ? 0 : 1;
  return n;
}

void Node::scheduleUpdate() {
  if (updateScheduled_) return;
  updateScheduled_ = true;
  updateBorn_ = bornNow();
}

void Node::unscheduleUpdate() { updateScheduled_ = false; }

void Node::unscheduleAllSelectors() {
  updateScheduled_ = false;
  if (ticking_) {
    for (auto& t : timers_) t->dead = true;
  } else {
    timers_.clear();
  }
}

void Node::update(float) {}

// --- life cycle -----------------------------------------------------------------------------------

void Node::onEnter() {
  running_ = true;
  ChildSnapshot kids(children_);
  for (size_t i = 0; i < kids.size(); ++i) {
    Node* c = kids[i];
    if (c->parent_ == this && running_ && !c->running_) c->onEnter();
  }
}

void Node::onExit() {
  running_ = false;
  ChildSnapshot kids(children_);
  for (size_t i = 0; i < kids.size(); ++i) {
    Node* c = kids[i];
    if (c->parent_ == this && c->running_) c->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  ChildSnapshot kids(children_);
  for (size_t i = 0; i < kids.size(); ++i) kids[i]->cleanup();
}

void Node::pause() { paused_ = true; }

void Node::resume() { paused_ = false; }

// --- ticking --------------------------------------------------------------------------------------

void Node::tick(float dt) {
  if (!running_) return;
  retain();  // a callback may remove this node from its parent: it lives until the walk is done

  if (updateScheduled_ && !paused_ && !bornThisFrame(updateBorn_)) update(dt);

  ++ticking_;
  for (size_t i = 0; i < timers_.size() && running_; ++i) {
    Timer* t = timers_[i].get();
    if (t->dead || bornThisFrame(t->born)) continue;
    if (paused_ && !t->dueAtOnce()) continue;
    t->elapsed += dt;
    t->sinceLast += dt;
    for (int runs = 0; running_ && !t->dead; ++runs) {
      double need = t->useDelay ? t->delay : t->interval;
      if (t->elapsed + kTimeEpsilon < need) break;
      if (runs == kMaxCatchUp) {  // a frame far longer than the interval: don't try to catch up
        t->elapsed = 0;
        break;
      }
      t->elapsed = std::max(0.0, t->elapsed - need);
      t->useDelay = false;
      ++t->runs;
      bool last = t->repeat != kRepeatForever && t->runs > t->repeat;
      // A timer on its last run is no longer scheduled while its callback runs, so the callback
      // may schedule the same member afresh.
      if (last) t->dead = true;
      float since = static_cast<float>(t->sinceLast);
      t->sinceLast = 0;
      // A cancelled timer is only marked dead while the walk runs, so its function stays alive.
      t->fn(since);
      if (t->interval <= 0) {  // every-frame timers run at most once a frame
        t->elapsed = 0;
        break;
      }
    }
  }
  if (--ticking_ == 0) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
  }

  if (running_ && !paused_ && !actions_.empty()) {
    std::vector<Ref*>& s = scratch();
    size_t base = s.size();
    size_t n = actions_.size();
    for (const RunningAction& ra : actions_) {
      if (bornThisFrame(ra.born)) continue;
      ra.action->retain();
      s.push_back(ra.action);
    }
    n = s.size() - base;
    for (size_t i = 0; i < n && running_; ++i) {
      Action* a = static_cast<Action*>(s[base + i]);
      bool stillHere = false;
      for (const RunningAction& ra : actions_) stillHere = stillHere || ra.action == a;
      if (!stillHere || a->getTarget() != this) continue;
      a->step(dt);
      if (a->getTarget() == this && a->isDone()) stopAction(a);
    }
    for (size_t k = 0; k < n; ++k) s[base + k]->release();
    s.resize(base);
  }

  if (running_ && !children_.empty()) {
    ChildSnapshot kids(children_);
    for (size_t i = 0; i < kids.size() && running_; ++i) {
      Node* c = kids[i];
      if (c->parent_ == this) c->tick(dt);
    }
  }
  release();
}

}  // namespace engine
