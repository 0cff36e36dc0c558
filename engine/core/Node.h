// The scene-graph node: transform, tree, z-order, drawing, and the timers and actions that belong to it.
// Sections: tree · geometry · drawing · actions · timers · life cycle.
// Game thread only. A node's timers and actions tick only while it is in a running scene.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Action;
class NodeDescription;
class Renderer;
class Texture;

/// Identifies a scheduled callback by the member it calls (so scheduling the same member twice
/// reuses the running timer).
struct TimerKey {
  std::type_index type = typeid(void);
  unsigned char bytes[2 * sizeof(void*)] = {};
  bool operator==(const TimerKey& o) const {
    return type == o.type && std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
  }
  template <class T, class F>
  static TimerKey of(F T::*member) {
    static_assert(sizeof(member) <= sizeof(TimerKey::bytes));
    TimerKey k;
    k.type = typeid(member);
    std::memcpy(k.bytes, &member, sizeof(member));
    return k;
  }
};

constexpr unsigned kRepeatForever = 0xffffffffu;

class Node : public Ref {
 public:
  Node();
  ~Node() override;
  static Node* create() { return make<Node>(); }
  virtual bool init() { return true; }
  /// A short kind name for dumps and logs ("Node", "Sprite", "Layer"...).
  virtual const char* kindName() const { return "Node"; }
  /// Adds what the scene dump should show beyond the transform (a skeleton's current animation,
  /// a label's text); the base adds nothing.
  virtual void describe(NodeDescription& out) const { (void)out; }

  // --- tree ------------------------------------------------------------------------------------
  /// Adds a child drawn at z-order `z`; ties draw in order of addition. The parent retains it.
  /// `tag` -1 keeps the child's own tag. A null child, or one that already has a parent, is refused
  /// with a log line.
  void addChild(Node* child, int z = 0, int tag = -1);
  /// Removes a child; `cleanup` stops its actions and timers (and those of its subtree).
  void removeChild(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  /// Moves a child to z-order `z`; a changed z counts as a new addition among the ties of that z.
  void reorderChild(Node* child, int z);
  /// Changes this node's z-order among its siblings.
  void setZOrder(int z);
  int getZOrder() const { return z_; }
  Node* getParent() const { return parent_; }
  /// The children in draw order (z-order, ties in order of addition).
  const std::vector<Node*>& getChildren() const { return children_; }
  int getChildrenCount() const { return static_cast<int>(children_.size()); }
  Node* getChildByTag(int tag) const;
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }

  // --- geometry --------------------------------------------------------------------------------
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition({x, y}); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition({x, position_.y}); }
  void setPositionY(float y) { setPosition({position_.x, y}); }
  /// Anchor in 0–1 of the content size; the position places this point (unless ignored, below).
  /// Rotation and scale always turn about the anchor.
  void setAnchorPoint(Vec2 a);
  Vec2 getAnchorPoint() const { return anchor_; }
  /// When set (scenes and layers), the position places the bottom-left corner instead of the anchor,
  /// so a layer squeezed about its top edge keeps its place.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(Size s);
  Size getContentSize() const { return contentSize_; }
  void setScale(float s);
  void setScale(float sx, float sy);
  void setScaleX(float sx);
  void setScaleY(float sy);
  /// Uniform scale; with different axes it reports the x scale.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  /// Degrees, clockwise.
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  /// 0–255, the node's own: children keep theirs.
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }

  /// The axis-aligned box of the transformed content rectangle, in the parent's space.
  virtual Rect boundingBox() const;
  /// Local → parent transform (anchor, position, rotation, scale).
  Affine nodeToParentTransform() const;
  /// Local → world (scene) transform.
  Affine nodeToWorldTransform() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;

  // --- drawing ---------------------------------------------------------------------------------
  /// Draws this node and its visible children in z-order (children below 0 first, then itself).
  virtual void visit(Renderer& r, const Affine& parentWorld);
  /// Draws this node's own content; `world` is its local → world transform.
  virtual void draw(Renderer& r, const Affine& world);
  /// Adds to `out` the pictures this node and its subtree show or are set to show (hidden nodes and
  /// the frames of running animations included): what the scene change keeps of an outgoing
  /// scene's pictures because the incoming one uses them too.
  void collectPictures(std::vector<const Texture*>& out) const;

  // --- actions ---------------------------------------------------------------------------------
  /// Runs an action on this node (the node owns it). Returns the action. It takes its start values
  /// now and first advances on the next frame. An action already running on another node is copied.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopAllActions();
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  int numberOfRunningActions() const;

  // --- timers ----------------------------------------------------------------------------------
  /// Calls `member` every `interval` seconds (0 = every frame), `repeat` + 1 times in all
  /// (kRepeatForever = until cancelled), the first call after `delay` seconds (0: after `interval`).
  /// Scheduling a member that is already scheduled keeps its running timer and only changes the interval.
  template <class T>
  void schedule(void (T::*member)(float), float interval = 0, unsigned repeat = kRepeatForever,
                float delay = 0) {
    T* self = static_cast<T*>(this);
    scheduleTimer(TimerKey::of(member), [self, member](float dt) { (self->*member)(dt); }, interval,
                  repeat, delay);
  }
  /// Calls `member` once, `delay` seconds from now.
  template <class T>
  void scheduleOnce(void (T::*member)(float), float delay) {
    T* self = static_cast<T*>(this);
    scheduleTimer(TimerKey::of(member), [self, member](float dt) { (self->*member)(dt); }, 0, 0,
                  delay);
  }
  template <class T>
  void unschedule(void (T::*member)(float)) {
    unscheduleTimer(TimerKey::of(member));
  }
  template <class T>
  bool isScheduled(void (T::*member)(float)) const {
    return hasTimer(TimerKey::of(member));
  }
  /// Calls update(dt) every frame, before the interval timers.
  void scheduleUpdate();
  void unscheduleUpdate();
  /// Cancels every timer of this node, update included.
  void unscheduleAllSelectors();
  virtual void update(float dt);

  void scheduleTimer(const TimerKey& key, std::function<void(float)> fn, float interval,
                     unsigned repeat, float delay);
  void unscheduleTimer(const TimerKey& key);
  bool hasTimer(const TimerKey& key) const;
  int timerCount() const;

  // --- life cycle ------------------------------------------------------------------------------
  /// Called when the node (or an ancestor) enters a running scene.
  virtual void onEnter();
  /// Called when the node leaves the running scene.
  virtual void onExit();
  bool isRunning() const { return running_; }
  /// Stops every action and timer of this node and its subtree.
  void cleanup();
  /// Holds this node's update, timers and actions where they are (its children keep theirs); the
  /// time they miss is not made up. One exception: a once-timer asked for with no delay that has
  /// not run yet still runs on the next frame, as it was asked to run at once (the burst of the tap
  /// that leaves a scene). The director pauses every node of a scene that is being left.
  void pause();
  /// Lets a paused node's update, timers and actions go on from where they stood.
  void resume();
  bool isPaused() const { return paused_; }

  /// Advances this node's timers and actions by dt, then its children's (engine internal: the
  /// director calls it on the running scenes once a frame).
  void tick(float dt);
  /// Engine internal: the director brackets each frame's ticks with these, so that a timer or an
  /// action made during a frame starts counting on the next one.
  static void beginTickPhase();
  static void endTickPhase();

 protected:
  /// This node's own pictures (not its children's nor its actions'); the base has none.
  virtual void addOwnPictures(std::vector<const Texture*>& out) const { (void)out; }
  void markTransformDirty() {}
  /// Children are kept in draw order on every edit; kept for subclasses that call it.
  void sortChildrenIfNeeded() {}

  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // retained, in draw order
  int z_ = 0;
  uint64_t arrival_ = 0;  // order of addition, for z-order ties
  int tag_ = -1;
  std::string name_;

  Vec2 position_;
  Vec2 anchor_;
  bool ignoreAnchor_ = false;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool running_ = false;
  bool paused_ = false;

  struct Timer;
  std::vector<std::unique_ptr<Timer>> timers_;
  bool updateScheduled_ = false;
  uint64_t updateBorn_ = 0;
  struct RunningAction {
    Action* action;  // retained
    uint64_t born;   // the frame it was started in (it first advances on the next)
  };
  std::vector<RunningAction> actions_;
  int ticking_ = 0;  // >0 while tick() walks the timers (removals are deferred)

 private:
  void insertChildSorted(Node* child);
  void stopAndRelease(Action* a);
};

}  // namespace engine
