// Timed actions a node runs: moves, scales, turns, fades, jumps, frame animations, instant steps, the
// combinators that build them into sequences and loops, and the eases. Game thread only.
// Sections: base classes · interval actions · instant actions · combinators · eases.
//
// Every create() returns an autoreleased action (null only for a null inner action); runAction() retains.
// Durations are seconds, angles degrees clockwise, opacity 0–255, positions in the parent's space.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Types.h"

namespace engine {

class Texture;

// --- base classes ---------------------------------------------------------------------------------

/// An action with a known duration (0 for instant ones). Progress is applied through update(t).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void startWithTarget(Node* target) override;
  /// Adds dt to the elapsed time and applies the progress; reaching the duration applies t = 1 exactly.
  void step(float dt) override;
  bool isDone() const override { return done_; }
  /// Applies progress t: 0 at the start, 1 at the end. Eases may pass values a little outside 0–1.
  virtual void update(float t) = 0;
  FiniteTimeAction* clone() const override = 0;

 protected:
  explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}
  float duration_;
  double elapsed_ = 0;
  bool done_ = false;
};

/// An action that takes time (moves, fades...); the base for eases and combinators too.
class ActionInterval : public FiniteTimeAction {
 protected:
  using FiniteTimeAction::FiniteTimeAction;
};

/// An action that happens at once (show, hide, call back): its effect runs on its first update.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
  virtual void execute() = 0;
  bool fired_ = false;
};

// --- interval actions -----------------------------------------------------------------------------

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, Vec2 position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;

 private:
  MoveTo(float d, Vec2 p) : ActionInterval(d), end_(p) {}
  Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;

 private:
  MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
  Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 private:
  ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
  float startX_ = 1, startY_ = 1, endX_, endY_;
};

/// Multiplies the scale the node has when the action starts.
class ScaleBy : public ActionInterval {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleBy* clone() const override;

 private:
  ScaleBy(float d, float fx, float fy) : ActionInterval(d), byX_(fx), byY_(fy) {}
  float startX_ = 1, startY_ = 1, byX_, byY_;
};

/// Turns to an angle the shorter way round: from 5° to 360° it turns −5° (and ends at 0°). A turn of
/// exactly half a circle goes clockwise.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  RotateTo(float d, float deg) : ActionInterval(d), end_(deg) {}
  float start_ = 0, diff_ = 0, end_;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;

 private:
  RotateBy(float d, float deg) : ActionInterval(d), by_(deg) {}
  float start_ = 0, by_;
};

/// Fades from the opacity the node has when the action starts to `opacity`.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 protected:
  FadeTo(float d, uint8_t o) : ActionInterval(d), end_(o) {}
  uint8_t start_ = 255, end_;
};

/// Fades to 255 from the current opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;

 private:
  explicit FadeIn(float d) : FadeTo(d, 255) {}
};

/// Fades to 0 from the current opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;

 private:
  explicit FadeOut(float d) : FadeTo(d, 0) {}
};

/// Hops `jumps` times over `delta`, each hop rising `height` above the straight line.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy* clone() const override;

 protected:
  JumpBy(float d, Vec2 delta, float h, int n) : ActionInterval(d), delta_(delta), height_(h), jumps_(n) {}
  Vec2 start_, delta_;
  float height_;
  int jumps_;
};

/// Hops to a position (the distance is taken when the action starts).
class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, Vec2 position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override;

 private:
  JumpTo(float d, Vec2 p, float h, int n) : JumpBy(d, {}, h, n), end_(p) {}
  Vec2 end_;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
  DelayTime* clone() const override;

 private:
  explicit DelayTime(float d) : ActionInterval(d) {}
};

/// Shows the picture files one after another on a sprite, `delayPerFrame` seconds each (the last one
/// stays). Each picture replaces the sprite's picture and keeps its texture rectangle. Every picture is
/// loaded when the action is made (so none is decoded on its first show); a file that can't be loaded
/// leaves the previous picture showing (the image cache logs it once, when the action is made).
class Animate : public ActionInterval {
 public:
  static Animate* create(const std::vector<std::string>& files, float delayPerFrame);
  ~Animate() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Animate* clone() const override;
  void addPictures(std::vector<const Texture*>& out) const override;
  const std::vector<std::string>& frames() const { return files_; }

 private:
  Animate(const std::vector<std::string>& files, float delay);
  std::vector<std::string> files_;
  std::vector<Texture*> textures_;  // retained; null for a file that can't be loaded
  int shown_ = -1;
};

// --- instant actions ------------------------------------------------------------------------------

class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override;

 protected:
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override;

 protected:
  void execute() override;
};

/// Calls a function, with or without the node that runs the action. The function may stop the action,
/// run others, or remove the node: the rest of a sequence then does not run.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  static CallFunc* create(std::function<void(Node*)> fn);
  CallFunc* clone() const override;

 protected:
  void execute() override;

 private:
  CallFunc() = default;
  std::function<void()> fn_;
  std::function<void(Node*)> fnNode_;
};

// --- combinators ----------------------------------------------------------------------------------

/// Runs actions one after another; leftover time of a step flows into the next, and zero-length steps
/// complete at once. Null entries are skipped (with a log line).
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Sequence* clone() const override;
  void addPictures(std::vector<const Texture*>& out) const override;

 private:
  explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<double> starts_;
  size_t current_ = 0;
  bool currentStarted_ = false;
};

/// Runs actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  ~Spawn() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Spawn* clone() const override;
  void addPictures(std::vector<const Texture*>& out) const override;

 private:
  explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<bool> finished_;
};

/// Runs an action `times` times in all, each run starting from where the previous one left the node.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Repeat* clone() const override;
  void addPictures(std::vector<const Texture*>& out) const override;

 private:
  Repeat(FiniteTimeAction* a, unsigned times);
  FiniteTimeAction* inner_;  // retained
  unsigned times_;
  unsigned count_ = 0;
  bool innerStarted_ = false;
};

/// Runs an action again and again until stopped; time past the end of one run goes into the next.
/// A zero-length action runs once a frame.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  RepeatForever* clone() const override;
  void addPictures(std::vector<const Texture*>& out) const override;
  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  explicit RepeatForever(FiniteTimeAction* a);
  FiniteTimeAction* inner_;  // retained
  double elapsed_ = 0;
  bool innerStarted_ = false;
};

// --- eases ----------------------------------------------------------------------------------------

/// The ease curves, t in 0–1; each is exactly 0 at 0 and exactly 1 at 1.
float easeBackIn(float t);
float easeBackOut(float t);
float easeBackInOut(float t);
float easeBounceOut(float t);

/// Runs an action with its progress reshaped by a curve.
class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  void addPictures(std::vector<const Texture*>& out) const override;
  FiniteTimeAction* getInnerAction() const { return inner_; }

 protected:
  explicit ActionEase(FiniteTimeAction* a);
  virtual float ease(float t) const = 0;
  /// False (and one log line naming `who`) when there is no action to ease.
  static bool easeable(FiniteTimeAction* a, const char* who);
  FiniteTimeAction* inner_;  // retained
};

/// An ease made from one of the curves above; `Name` names it in log lines.
template <float (*Curve)(float), const char* Name>
class EaseCurve : public ActionEase {
 public:
  /// Null (and one log line) when `action` is null.
  static EaseCurve* create(FiniteTimeAction* action) {
    if (!easeable(action, Name)) return nullptr;
    EaseCurve* e = new EaseCurve(action);
    e->autorelease();
    return e;
  }
  EaseCurve* clone() const override { return create(inner_->clone()); }

 protected:
  using ActionEase::ActionEase;
  float ease(float t) const override { return Curve(t); }
};

inline constexpr char kEaseBackInName[] = "EaseBackIn";
inline constexpr char kEaseBackOutName[] = "EaseBackOut";
inline constexpr char kEaseBackInOutName[] = "EaseBackInOut";
inline constexpr char kEaseBounceOutName[] = "EaseBounceOut";

/// Pulls back a little before setting off.
using EaseBackIn = EaseCurve<easeBackIn, kEaseBackInName>;
/// Overshoots the end a little and settles back.
using EaseBackOut = EaseCurve<easeBackOut, kEaseBackOutName>;
using EaseBackInOut = EaseCurve<easeBackInOut, kEaseBackInOutName>;
/// Arrives with three diminishing bounces.
using EaseBounceOut = EaseCurve<easeBounceOut, kEaseBounceOutName>;

}  // namespace engine
