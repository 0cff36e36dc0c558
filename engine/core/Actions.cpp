/*
 * Implements the timed actions that change a node over time: tweens, picture animation, instant
 * calls, combinators and eases. FiniteTimeAction::step turns elapsed seconds into a fraction t and
 * passes it to update(t), where the subclasses do their work. Combinators and eases call their
 * inner actions' update() directly, so those follow the outer action's clock. Starting values are
 * read in startWithTarget(), which therefore has to run before update(). A callback can stop the
 * action that is running it, which is why target_ is checked again after inner updates.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Stepped frames add up to a duration within this (seconds).
constexpr double kEps = 1e-6;

// The caller of a create() doesn't own the result, so whoever keeps the action must retain it, as
// the combinators below do in their constructors.
template <class T>
T* autoreleased(T* a) {
  a->autorelease();
  return a;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Filters before construction, because the Sequence and Spawn constructors read the duration of
// their parts without a null check.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& in, const char* who) {
  std::vector<FiniteTimeAction*> out;
  for (FiniteTimeAction* a : in) {
    if (a) {
      out.push_back(a);
    } else {
      log("%s: a null step was left out", who);
    }
  }
  return out;
}
}  // namespace

// --- base classes ---------------------------------------------------------------------------------

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

// With a duration of 0.5 s, 0.25 s elapsed gives t = 0.5. The end is passed on as exactly 1,
// however far the frame overshot, and a duration of 0 ends on the first step without reaching the
// division.
void FiniteTimeAction::step(float dt) {
  elapsed_ += dt;
  float t = 1;
  if (elapsed_ + kEps >= duration_) {
    done_ = true;
  } else {
    t = static_cast<float>(elapsed_ / duration_);
  }
  update(t);
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  fired_ = false;
}

// Ignores the fraction and fires on the first update after a start. Further updates in the same
// run do nothing, so a combinator may repeat them freely.
void ActionInstant::update(float) {
  if (fired_ || !target_) return;
  fired_ = true;
  execute();
}

// --- interval actions -----------------------------------------------------------------------------

MoveTo* MoveTo::create(float d, Vec2 p) { return autoreleased(new MoveTo(d, p)); }
// The start is read when the action begins, not when it is created, so the move sets out from
// wherever the node is by then.
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}
void MoveTo::update(float t) {
  if (target_) target_->setPosition({lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)});
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float d, Vec2 delta) { return autoreleased(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}
// Sets the position from the stored start instead of adding to the current one. Rounding doesn't
// pile up, but anything else that moves the node during the run is overwritten.
void MoveBy::update(float t) {
  if (target_) target_->setPosition({start_.x + delta_.x * t, start_.y + delta_.y * t});
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

ScaleTo* ScaleTo::create(float d, float s) { return autoreleased(new ScaleTo(d, s, s)); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return autoreleased(new ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
  if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float d, float f) { return autoreleased(new ScaleBy(d, f, f)); }
ScaleBy* ScaleBy::create(float d, float fx, float fy) { return autoreleased(new ScaleBy(d, fx, fy)); }
void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}
// The factor applies to the scale at the start: a node at 2 with a factor of 1.5 ends at 3.
void ScaleBy::update(float t) {
  if (target_) {
    target_->setScale(lerp(startX_, startX_ * byX_, t), lerp(startY_, startY_ * byY_, t));
  }
}
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

RotateTo* RotateTo::create(float d, float deg) { return autoreleased(new RotateTo(d, deg)); }
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // The turn between the two angles, brought into (−180°, 180°]: the shorter way round.
  float diff = std::fmod(end_ - start_, 360.0f);
  // From 350° to 10° the remainder is −340, which becomes a turn of +20. A half turn comes out as
  // +180 whichever sign it had.
  if (diff > 180) diff -= 360;
  if (diff <= -180) diff += 360;
  diff_ = diff;
}
// The final angle is the start plus the turn, so 350° to 10° ends at 370, the same direction as
// end_ but not the same number.
void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float d, float deg) { return autoreleased(new RotateBy(d, deg)); }
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}
void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + by_ * t);
}
RotateBy* RotateBy::clone() const { return create(duration_, by_); }

FadeTo* FadeTo::create(float d, uint8_t o) { return autoreleased(new FadeTo(d, o)); }
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}
// An ease can push t outside 0 to 1: from 0 to 255 at t = 1.1 the value is about 281. It is
// clamped because converting a float that doesn't fit in uint8_t is undefined.
void FadeTo::update(float t) {
  if (!target_) return;
  float v = std::round(lerp(start_, end_, t));
  target_->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)));
}
FadeTo* FadeTo::clone() const { return create(duration_, end_); }

FadeIn* FadeIn::create(float d) { return autoreleased(new FadeIn(d)); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeOut* FadeOut::create(float d) { return autoreleased(new FadeOut(d)); }
FadeOut* FadeOut::clone() const { return create(duration_); }

JumpBy* JumpBy::create(float d, Vec2 delta, float h, int n) {
  return autoreleased(new JumpBy(d, delta, h, n));
}
void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}
// With two jumps, t = 0.25 is the middle of the first hop: frac is 0.5 and y is the full height.
// The hop is added on top of the straight path from the start to start + delta.
void JumpBy::update(float t) {
  if (!target_) return;
  // Each hop is a parabola over its share of the time, 0 at both ends and `height` in the middle.
  int n = std::max(1, jumps_);
  float frac = t * static_cast<float>(n);
  frac -= std::floor(frac);
  // Puts the node on the straight path at the end, and keeps an ease that overshoots 1 from
  // starting another hop.
  if (t >= 1) frac = 0;
  float y = height_ * 4 * frac * (1 - frac);
  target_->setPosition({start_.x + delta_.x * t, start_.y + delta_.y * t + y});
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

JumpTo* JumpTo::create(float d, Vec2 p, float h, int n) { return autoreleased(new JumpTo(d, p, h, n)); }
// The distance depends on where the node is now, so delta_ is worked out after the base class has
// read start_. The rest of the motion is JumpBy's.
void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = end_ - start_;
}
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

DelayTime* DelayTime::create(float d) { return autoreleased(new DelayTime(d)); }
DelayTime* DelayTime::clone() const { return create(duration_); }

// Three files at 0.1 s make an action of 0.3 s. The textures are loaded and retained here, so they
// stay available until the destructor releases them.
Animate::Animate(const std::vector<std::string>& files, float delay)
    : ActionInterval(delay * static_cast<float>(files.size())),
      files_(files) {
  textures_.reserve(files_.size());
  for (const std::string& f : files_) {
    Texture* t = TextureCache::shared().addImage(f);
    if (t) t->retain();
    // A null is stored too, so that an index into textures_ means the same picture as in files_.
    textures_.push_back(t);
  }
}

Animate* Animate::create(const std::vector<std::string>& files, float delayPerFrame) {
  return autoreleased(new Animate(files, delayPerFrame));
}

Animate::~Animate() {
  for (Texture* t : textures_) {
    if (t) t->release();
  }
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No index equals -1, so the first update sets a picture even if the action ran before.
  shown_ = -1;
  if (!dynamic_cast<Sprite*>(target)) log("Animate: a %s has no picture to animate", target->kindName());
}

// With 4 files, t = 0.5 shows index 2. At t = 1 the product is 4, which the clamp brings back to
// the last index, 3, and it also catches values an ease sends out of range. A picture that didn't
// load leaves the one before it on the sprite.
void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite || files_.empty()) return;
  int n = static_cast<int>(files_.size());
  int i = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n))), 0, n - 1);
  if (i == shown_) return;
  shown_ = i;
  if (textures_[i]) sprite->setTexture(textures_[i], true);  // each frame shows its whole picture
}

// The delay per frame isn't stored, so it is recovered from the duration: 0.8 s over 4 files gives
// 0.2. Without files there is nothing to divide by, and 0 is used.
Animate* Animate::clone() const {
  return create(files_, files_.empty() ? 0 : duration_ / static_cast<float>(files_.size()));
}

void Animate::addPictures(std::vector<const Texture*>& out) const {
  for (const Texture* t : textures_) {
    if (t) out.push_back(t);
  }
}

// --- instant actions ------------------------------------------------------------------------------

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
// No null check is needed because ActionInstant::update() doesn't call execute() without a target.
void Show::execute() { target_->setVisible(true); }

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
void Hide::execute() { target_->setVisible(false); }

CallFunc* CallFunc::create(std::function<void()> fn) {
  auto* c = new CallFunc();
  c->fn_ = std::move(fn);
  return autoreleased(c);
}
CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
  auto* c = new CallFunc();
  c->fnNode_ = std::move(fn);
  return autoreleased(c);
}
// Both callbacks are copied, since either create() may have made this one. Whatever they captured
// is copied by its own rules, so captured pointers are shared with the clone.
CallFunc* CallFunc::clone() const {
  auto* c = new CallFunc();
  c->fn_ = fn_;
  c->fnNode_ = fnNode_;
  return autoreleased(c);
}
void CallFunc::execute() {
  if (fn_) {
    fn_();
  } else if (fnNode_) {
    fnNode_(target_);
  }
}

// --- combinators ----------------------------------------------------------------------------------
//
// Composites drive their parts through update(t) with the time the composite has reached, so the
// same code serves a composite stepped by its node and one reshaped by an ease. A part is complete
// once that time passes its end; a call-back part that stops the composite (its target is then null)
// ends the walk at once.

namespace {
// Added up in double, as the starts in Sequence are, so that many short parts lose less precision.
float totalDuration(const std::vector<FiniteTimeAction*>& v) {
  double d = 0;
  for (auto* a : v) d += a->getDuration();
  return static_cast<float>(d);
}
float longestDuration(const std::vector<FiniteTimeAction*>& v) {
  float d = 0;
  for (auto* a : v) d = std::max(d, a->getDuration());
  return d;
}
}  // namespace

// starts_ holds the second at which each part begins: parts of 1, 2 and 0.5 s start at 0, 1 and 3.
Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(totalDuration(actions)), actions_(actions) {
  double s = 0;
  for (auto* a : actions_) {
    a->retain();
    starts_.push_back(s);
    s += a->getDuration();
  }
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return autoreleased(new Sequence(withoutNulls(actions, "Sequence")));
}

Sequence::~Sequence() {
  for (auto* a : actions_) a->release();
}

// Parts are not started here but when their turn comes, so that each reads the state the part
// before it left on the node.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

// With parts of 1 s and 2 s, t = 0.5 is 1.5 s in: the first part is completed and stopped, and the
// second is started and updated to 0.25. The loop lets one long frame finish several parts, with
// none of them skipped.
void Sequence::update(float t) {
  double now = static_cast<double>(t) * duration_;
  const size_t n = actions_.size();
  while (current_ < n && target_) {
    FiniteTimeAction* a = actions_[current_];
    if (!currentStarted_) {
      a->startWithTarget(target_);
      currentStarted_ = true;
    }
    double start = starts_[current_];
    double d = a->getDuration();
    bool last = current_ + 1 == n;
    // The last part completes only at the true end, where t is exactly 1 (an ease may overshoot
    // past it before).
    if (now + kEps >= start + d && (!last || t == 1.0f)) {
      a->update(1);
      // The part was a callback that stopped this sequence, and stop() has already dealt with the
      // current part.
      if (!target_) return;
      a->stop();
      currentStarted_ = false;
      ++current_;
      continue;
    }
    // Going below 0 is allowed for the first part, and above 1 for the last, so an ease can swing
    // past either end. A part of zero length gets 1.
    double local = d > 0 ? (now - start) / d : 1;
    if (current_ > 0 && local < 0) local = 0;  // going back past a finished part stops at its end
    a->update(static_cast<float>(local));
    return;
  }
}

// Parts before the current one were stopped as they finished and later ones haven't begun, so at
// most one needs stopping.
void Sequence::stop() {
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

// Parts hold the state of their run, so the copy needs its own. The cloned parts are kept alive by
// the retain in the new sequence's constructor.
Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto* a : actions_) copies.push_back(a->clone());
  return create(copies);
}

void Sequence::addPictures(std::vector<const Texture*>& out) const {
  for (const auto* a : actions_) a->addPictures(out);
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(longestDuration(actions)), actions_(actions), finished_(actions.size(), false) {
  for (auto* a : actions_) a->retain();
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return autoreleased(new Spawn(withoutNulls(actions, "Spawn")));
}

Spawn::~Spawn() {
  for (auto* a : actions_) a->release();
}

// Unlike in a sequence, every part starts now, so they all read the node as it is before any of
// them has changed it.
void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(finished_.begin(), finished_.end(), false);
  for (auto* a : actions_) a->startWithTarget(target);
}

// With parts of 1 s and 2 s, t = 0.75 is 1.5 s in: the first is completed with update(1) and left
// alone from then on, and the second gets 0.75.
void Spawn::update(float t) {
  double now = static_cast<double>(t) * duration_;
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* a = actions_[i];
    double d = a->getDuration();
    // Parts as long as the whole spawn finish only when t is exactly 1, so an ease that overshoots
    // earlier can still bring them back.
    bool longest = d >= duration_;
    if (now + kEps >= d && (!longest || t == 1.0f)) {
      finished_[i] = true;
      a->update(1);
      if (!target_) return;
      a->stop();
    } else {
      a->update(static_cast<float>(d > 0 ? now / d : 1));
    }
  }
}

// Parts that already finished were stopped in update(), so only the others are stopped here.
void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
    finished_[i] = true;
  }
  ActionInterval::stop();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto* a : actions_) copies.push_back(a->clone());
  return create(copies);
}

void Spawn::addPictures(std::vector<const Texture*>& out) const {
  for (const auto* a : actions_) a->addPictures(out);
}

Repeat::Repeat(FiniteTimeAction* a, unsigned times)
    : ActionInterval(a->getDuration() * static_cast<float>(times)), inner_(a), times_(times) {
  inner_->retain();
}

// The null check has to come before construction, because the constructor reads the action's
// duration in its initializer list.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log("Repeat: the action to repeat is null");
    return nullptr;
  }
  return autoreleased(new Repeat(action, times));
}

Repeat::~Repeat() { inner_->release(); }

// The inner action is started again for each run in update(), so a repeated MoveBy sets out from
// where the last run ended. With times_ at 0 the loop there is never entered.
void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  innerStarted_ = false;
}

// Three runs of a 1 s action at t = 0.5 are 1.5 s in: one run is completed and the second is
// updated to 0.5. An inner action of zero length does all its runs in a single update.
void Repeat::update(float t) {
  double d = inner_->getDuration();
  double now = static_cast<double>(t) * duration_;
  while (count_ < times_ && target_) {
    if (!innerStarted_) {
      inner_->startWithTarget(target_);
      innerStarted_ = true;
    }
    bool last = count_ + 1 == times_;
    if (d <= 0 || (now + kEps >= (count_ + 1) * d && (!last || t == 1.0f))) {
      inner_->update(1);
      if (!target_) return;
      inner_->stop();
      innerStarted_ = false;
      ++count_;
      continue;
    }
    double local = (now - count_ * d) / d;
    if (count_ > 0 && local < 0) local = 0;
    inner_->update(static_cast<float>(local));
    return;
  }
}

void Repeat::stop() {
  if (innerStarted_) inner_->stop();
  innerStarted_ = false;
  ActionInterval::stop();
}

// The inner action is cloned as well, since two repeats sharing one would overwrite each other's
// starting values.
Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

void Repeat::addPictures(std::vector<const Texture*>& out) const { inner_->addPictures(out); }

RepeatForever::RepeatForever(FiniteTimeAction* a) : inner_(a) { inner_->retain(); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) {
    log("RepeatForever: the action to repeat is null");
    return nullptr;
  }
  return autoreleased(new RepeatForever(action));
}

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  inner_->startWithTarget(target);
  innerStarted_ = true;
}

// Time left over from one run carries into the next, so the rhythm doesn't drift with the frame
// rate. With runs of 0.5 s, 0.4 s elapsed and a frame of 0.3 s, one run completes and the next is
// updated to 0.2 / 0.5 = 0.4.
void RepeatForever::step(float dt) {
  if (!target_) return;
  double d = inner_->getDuration();
  if (d <= 0) {  // nothing to carry over: one run a frame
    if (!innerStarted_) inner_->startWithTarget(target_);
    inner_->update(1);
    if (!target_) return;
    inner_->stop();
    innerStarted_ = false;
    return;
  }
  elapsed_ += dt;
  int guard = 0;
  while (elapsed_ + kEps >= d) {
    if (!innerStarted_) {
      inner_->startWithTarget(target_);
      innerStarted_ = true;
    }
    inner_->update(1);
    // The inner action's callback stopped this one, and restarting the inner action would need the
    // target that is now gone.
    if (!target_) return;
    inner_->stop();
    innerStarted_ = false;
    // The tolerance lets a run end slightly early, which would leave a tiny negative time without
    // the max.
    elapsed_ = std::max(0.0, elapsed_ - d);
    if (++guard == 1000) {  // a frame a thousand runs long: drop the backlog
      elapsed_ = 0;
      break;
    }
  }
  if (!innerStarted_) {
    inner_->startWithTarget(target_);
    innerStarted_ = true;
  }
  inner_->update(static_cast<float>(elapsed_ / d));
}

void RepeatForever::stop() {
  if (innerStarted_) inner_->stop();
  innerStarted_ = false;
  Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

void RepeatForever::addPictures(std::vector<const Texture*>& out) const { inner_->addPictures(out); }

// --- eases ----------------------------------------------------------------------------------------

namespace {
constexpr float kBack = 1.70158f;  // the usual overshoot: about 10 % past the end
}

// Pulls back below 0 before moving forward: t = 0.5 gives about −0.088. The tests at both ends
// make the results there exactly 0 and 1.
float easeBackIn(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t * t * ((kBack + 1) * t - kBack);
}

// easeBackIn turned round, 1 − easeBackIn(1 − t): t = 0.5 gives about 1.088, and the curve then
// settles back to 1.
float easeBackOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float u = t - 1;
  return u * u * ((kBack + 1) * u + kBack) + 1;
}

float easeBackInOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = kBack * 1.525f;
  float u = t * 2;
  if (u < 1) return (u * u * ((s + 1) * u - s)) / 2;
  u -= 2;
  return (u * u * ((s + 1) * u + s)) / 2 + 1;
}

// Four parabolas that touch 1 where they meet. Since 7.5625 is 2.75 squared, the first reaches 1
// at t = 1 / 2.75, about 0.364. The later arcs dip to 0.75, 0.9375 and 0.984375, so the bounces
// get smaller, and the result never passes 1.
float easeBounceOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Takes over the inner action's duration. The inner action is driven through update() and its
// step() isn't called, so its own elapsed time plays no part.
ActionEase::ActionEase(FiniteTimeAction* a) : ActionInterval(a->getDuration()), inner_(a) {
  inner_->retain();
}

ActionEase::~ActionEase() { inner_->release(); }

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

// The eased value may lie outside 0 to 1, and inner actions have to cope with that. An inner
// Sequence, Spawn or Repeat finishes only on exactly 1, which the curves above return at the end.
void ActionEase::update(float t) { inner_->update(ease(t)); }

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

void ActionEase::addPictures(std::vector<const Texture*>& out) const { inner_->addPictures(out); }

// Meant to be asked before an ease is built, because the constructor reads the action's duration.
// It logs under the name in `who` when the action is null.
bool ActionEase::easeable(FiniteTimeAction* a, const char* who) {
  if (!a) log("%s: the action to ease is null", who);
  return a != nullptr;
}

}  // namespace engine
