/*
 * Runs finger-driven tools from one ordered list of entries. A touch takes entries by box and
 * condition, moves carry the held ones and do their work, and a lift sends unfinished ones home.
 * The held flag links these steps: take sets it, finished work, letGo or release clears it, and it
 * is read again after a scene callback that may have changed it. Progress lives in sprite opacity,
 * so an interrupted rub resumes where it stood. Callbacks must not add entries, since the touch
 * loops hold references into the vector.
 */
#include "components/ToolPlay.h"

#include <algorithm>

#include "components/SettingPanel.h"
#include "components/SoundRules.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layer.h"
#include "shell/SceneFrame.h"

using namespace engine;

namespace {

Action* forever(std::initializer_list<FiniteTimeAction*> steps) {
  return RepeatForever::create(Sequence::create(steps));
}

}  // namespace

// --- notches -------------------------------------------------------------------------------------

bool ToolPlay::Notches::notch() const {
  // Work already finished returns false, so the finishing notch reports true once. Without
  // pictures the answer stays false, and such a rub lasts until the lift or letGo.
  if (pictures.empty() || reached()) return false;
  // The sum is clamped as an int before it is narrowed: 255 + 1 stays 255, where a bare uint8_t
  // would wrap to 0.
  for (Sprite* s : pictures) s->setOpacity(static_cast<uint8_t>(std::clamp(s->getOpacity() + step, 0, 255)));
  return reached();
}

bool ToolPlay::Notches::reached() const {
  if (pictures.empty()) return false;
  // The first picture speaks for the rest. From 0 upwards with count 201 the work ends at opacity
  // 201; from 255 downwards with count 255 it ends at 0.
  const int at = pictures.front()->getOpacity();
  return step > 0 ? at >= from + count : at <= from - count;
}

// --- configuring ---------------------------------------------------------------------------------

void ToolPlay::configure(const Config& c, MoodFamily* mood, SettingPanel* panel, Sprite* pointer) {
  config_ = c;
  mood_ = mood;
  panel_ = panel;
  pointer_ = pointer;
}

void ToolPlay::add(Tool t) {
  if (!t.icon) engine::log("ToolPlay: tool %d has no icon; it can never be taken", t.id);
  // Read before t is moved from; finishReturn puts this picture back after a carriedPicture.
  std::string picture = t.icon ? t.icon->textureName() : std::string();
  entries_.push_back({std::move(t), false, std::move(picture)});
}

ToolPlay::Entry* ToolPlay::find(int id) {
  // With a repeated id the first entry added wins.
  for (Entry& e : entries_)
    if (e.tool.id == id) return &e;
  return nullptr;
}

const ToolPlay::Entry* ToolPlay::find(int id) const {
  for (const Entry& e : entries_)
    if (e.tool.id == id) return &e;
  return nullptr;
}

// The id must have been added, because the result of find is used without a test. A later add may
// reallocate the vector and invalidate the reference.
ToolPlay::Tool& ToolPlay::tool(int id) { return find(id)->tool; }
const ToolPlay::Tool& ToolPlay::tool(int id) const { return find(id)->tool; }

// --- touches -------------------------------------------------------------------------------------

void ToolPlay::touchBegan(Vec2 p) {
  // Every entry is tested: overlapping boxes may take several (the scene's order decides which first).
  for (Entry& e : entries_) {
    const Tool& t = e.tool;
    if (!t.icon || !t.icon->boundingBox().containsPoint(p)) continue;
    if (t.needsLit && !lit(t.id)) continue;
    // Asked after box and light, so the scene's condition runs just for a tool that could
    // otherwise be taken.
    if (t.may && !t.may()) continue;
    take(e, p);
    if (t.endsOrder) return;
  }
}

void ToolPlay::take(Entry& e, Vec2 p) {
  const Tool& t = e.tool;
  if (t.reaction && mood_) mood_->react(t.reaction, t.how);
  if (t.tapSound) SoundRules::play(SoundRules::kToolTap);
  if (t.noise) startNoise(t.noise, true);
  // A switch is only pressed; what is carried or rubbed stays held until the work or the lift.
  e.held = t.carried || t.work != Work::None;
  // Without placeOnTake the node stays where it is until the first move, when carry does the swap
  // and hides the pointer.
  if (t.carried && t.placeOnTake) {
    if (t.swap) {
      t.icon->setVisible(false);
      t.carried->setVisible(true);
    }
    if (pointer_) pointer_->setVisible(false);
    place(t, p, true);
  }
  // Runs after held is set, so the scene can still refuse the hold here with letGo.
  if (t.taken) t.taken(p);
}

void ToolPlay::touchMoved(Vec2 p) {
  for (Entry& e : entries_) {
    if (!e.held) continue;
    carry(e, p);
    if (e.tool.moved) e.tool.moved(p);
    // moved may have called letGo, hence the second test before any work is done.
    if (e.held) work(e);
  }
}

void ToolPlay::carry(Entry& e, Vec2 p) {
  const Tool& t = e.tool;
  if (!t.carried) return;
  hidePanel();
  if (t.carriedPicture) t.icon->setTexture(t.carriedPicture);
  if (Node* parent = t.carried->getParent()) parent->reorderChild(t.carried, t.carriedZ);
  // An icon that is itself carried must stop breathing, or the pulse would keep overwriting the
  // carried scale.
  if (t.carried == t.icon) {
    t.icon->stopAllActions();
    t.icon->setScale(t.carriedScale * POSX());
  } else if (t.swap) {
    t.icon->stopAllActions();
    t.icon->setVisible(false);
    t.carried->setVisible(true);
  }
  place(t, p, false);
  if (pointer_) pointer_->setVisible(false);
}

void ToolPlay::place(const Tool& t, Vec2 p, bool taking) {
  t.carried->setPosition(p + t.lift);
  for (const Rider& r : t.riders)
    if (r.node && (!taking || r.onTake)) r.node->setPosition(p + r.offset);
}

bool ToolPlay::overTarget(int id) const {
  const Entry* e = find(id);
  if (!e) return false;
  const Tool& t = e->tool;
  // No target counts as met anywhere, even with no node to measure.
  if (!t.hasTarget) return true;
  const Node* worker = t.worker ? t.worker : t.carried;
  if (!worker) return false;
  return worker->boundingBox().intersectsRect(t.target ? t.target->boundingBox() : t.targetRect);
}

void ToolPlay::work(Entry& e) {
  const Tool& t = e.tool;
  if (t.work == Work::None || !overTarget(t.id)) return;
  if (t.working) t.working();
  switch (t.work) {
    case Work::None:
    case Work::Drop:
      break;
    case Work::Rub:
      // False means unfinished, or finished earlier; either way the tool stays held and completion
      // is not called.
      if (!t.notches.notch()) return;
      break;
    case Work::Hold:
      t.done.once(t.doneDelay);  // a running completion timer keeps its first timing
      return;
  }
  // Dropped, or the last notch: the tool's work is done.
  e.held = false;
  if (t.finished) t.finished();
  complete(e);
}

void ToolPlay::complete(Entry& e) {
  if (e.tool.doneDelay > 0) {
    e.tool.done.once(e.tool.doneDelay);
  } else {
    e.tool.done.now();
  }
}

void ToolPlay::release() {
  for (Entry& e : entries_) {
    if (!e.held) continue;
    const Tool& t = e.tool;
    e.held = false;
    if (t.carried) {
      showPanel();
      if (t.returns) {
        // Set first, because glideHome looks the tool up by this id, and finishReturn does so
        // again later.
        returning_ = t.id;
        glideHome();
      }
    }
    if (t.quietOnRelease) stopNoise();
    if (t.released) t.released();
  }
}

void ToolPlay::glideHome() {
  // Touch stays off for the same returnTime as the default glide. A custom glide must fit into
  // that time to be home when finishReturn runs.
  if (scene_) scene_->setTouchEnabled(false);
  touchEnable_.once(config_.returnTime);
  returned_.once(config_.returnTime);
  if (const Entry* e = find(returning_)) glideTo(e->tool);
}

void ToolPlay::glideTo(const Tool& t) const {
  if (!t.carried) return;
  const Vec2 to = t.home * POSX();
  t.carried->runAction(t.glide ? t.glide(to) : MoveTo::create(config_.returnTime, to));
}

void ToolPlay::finishReturn() {
  const Entry* e = find(returning_);
  if (!e) return;
  const Tool& t = e->tool;
  if (t.homeZ >= 0 && t.carried && t.carried->getParent()) t.carried->getParent()->reorderChild(t.carried, t.homeZ);
  if (t.carriedPicture) t.icon->setTexture(e->picture);
  if (t.swap) {
    t.icon->setVisible(true);
    t.carried->setVisible(false);
  }
  if (t.pointerBack && pointer_) pointer_->setVisible(true);
  // Where carry stopped the breathing it starts again here, easing the icon from its carried scale
  // back to the rest scale.
  pulse(t.id);
}

bool ToolPlay::held(int id) const {
  const Entry* e = find(id);
  return e && e->held;
}

void ToolPlay::letGo(int id) {
  // released is not called either, and noise and panel stay as they are.
  if (Entry* e = find(id)) e->held = false;
}

// --- lit and dimmed ------------------------------------------------------------------------------

bool ToolPlay::lit(int id) const {
  const Entry* e = find(id);
  // An exact match: an opacity between dimmed and lit counts as not lit.
  return e && e->tool.icon && e->tool.icon->getOpacity() == config_.lit;
}

void ToolPlay::light(int id) {
  Entry* e = find(id);
  if (!e || !e->tool.icon) return;
  e->tool.icon->setOpacity(static_cast<uint8_t>(config_.lit));
  pulse(id);
}

void ToolPlay::pulse(int id) {
  Entry* e = find(id);
  if (!e || !e->tool.icon || !e->tool.breathes) return;
  Sprite* icon = e->tool.icon;
  // The earlier breathing goes first; two at once would fight over the scale.
  icon->stopActionByTag(kPulseTag);
  const float rest = e->tool.restScale * POSX();
  // With restScale 0.8, pulse 1.1 and POSX 1 the icon swings between 0.88 and 0.8.
  Action* a = forever({ScaleTo::create(config_.pulseTime, e->tool.pulse * rest), ScaleTo::create(config_.pulseTime, rest)});
  a->setTag(kPulseTag);
  icon->runAction(a);
}

void ToolPlay::dim(int id) {
  Entry* e = find(id);
  if (!e || !e->tool.icon) return;
  e->tool.icon->stopAllActions();
  // Breathing may have stopped in mid-swing, so the scale is set back by hand.
  e->tool.icon->setScale(e->tool.restScale * POSX());
  e->tool.icon->setOpacity(static_cast<uint8_t>(config_.dimmed));
}

void ToolPlay::putAway(int id) {
  Entry* e = find(id);
  if (!e) return;
  const Tool& t = e->tool;
  if (t.carried == t.icon && t.glide) {
    // Its way home shrinks it from the carried size to the rest size as it goes.
    t.icon->stopAllActions();
    t.icon->setOpacity(static_cast<uint8_t>(config_.dimmed));
  } else {
    dim(id);
  }
  if (!t.carried) return;
  if (t.swap) {
    t.icon->setVisible(true);
    t.carried->setVisible(false);
  }
  // Has to follow dim, which stops the icon's actions and would end the glide of a carried icon.
  // No return timer starts here and touch stays on.
  glideTo(t);
  if (t.homeZ >= 0 && t.carried->getParent()) t.carried->getParent()->reorderChild(t.carried, t.homeZ);
}

// --- pointer -------------------------------------------------------------------------------------

void ToolPlay::pointAt(Vec2 at, bool mirrored) {
  if (!pointer_) return;
  pointer_->stopAllActions();
  pointer_->setVisible(true);
  pointer_->setFlipX(mirrored);
  const Vec2 p{at.x * POSX(), at.y * POSY()};
  pointer_->setPosition(p);
  // At x 100 with POSX 1 and a bob x of -15 the far end is 85, or 115 when mirrored. Both moves
  // name absolute points, so the bob does not drift.
  const Vec2 away{p.x + (mirrored ? -config_.bob.x : config_.bob.x), p.y + config_.bob.y};
  pointer_->runAction(forever({MoveTo::create(config_.bobTime, away), MoveTo::create(config_.bobTime, p)}));
}

// --- tool noise ----------------------------------------------------------------------------------

void ToolPlay::startNoise(const char* file, bool loop) {
  stopNoise();
  noise_ = SoundRules::play(file, loop);
}

void ToolPlay::stopNoise() {
  SoundRules::stop(noise_);
  noise_ = 0;
}

// --- work ticks ----------------------------------------------------------------------------------

void ToolPlay::startTick(Node* host) const {
  if (!host || !tick_) return;
  // The action keeps its own copy, so a later bindTick leaves running ticks unchanged.
  auto tick = tick_;
  // The delay comes first, so the member is first called after one full interval.
  Action* a = forever({DelayTime::create(tickInterval_), CallFunc::create([tick] { tick(); })});
  a->setTag(kTickTag);
  host->runAction(a);
}

void ToolPlay::stopTicks(Node* host) {
  if (host) host->stopAllActions();
}

void ToolPlay::showPanel() const {
  if (panel_) panel_->ShowSettingPanel();
}

void ToolPlay::hidePanel() const {
  if (panel_) panel_->HideSettingPanel();
}
