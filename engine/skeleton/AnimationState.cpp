/*
 * Keeps the playback clock of each track and decides which animation poses the skeleton.
 * setAnimation and addAnimation create entries, update() moves time forward and shifts due entries
 * from the queue to current, and apply() hands their times to Animation::apply. An entry replaced
 * during update() waits in `ended` until the next apply(), which poses it a last time before the
 * new one. The tracks own their entries, so a returned pointer is good only until its entry is
 * cleared, replaced or finished with.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

// Tracks are numbered from 0; the game only uses track 0, so this is a generous bound.
constexpr int kMaxTracks = 16;

const std::string& TrackEntry::animationName() const {
  static const std::string none;
  return animation ? animation->name : none;
}

bool TrackEntry::complete() const {
  if (!animation) return false;
  // Track time keeps growing across loops instead of wrapping, so a looping entry stays complete
  // after its first pass.
  return trackTime >= animation->duration;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::Track* AnimationState::track(int index, bool create) {
  if (index < 0 || index >= kMaxTracks) return nullptr;
  if (static_cast<size_t>(index) >= tracks_.size()) {
    if (!create) return nullptr;
    // Growing may move the Track objects, so a Track pointer must not be kept across this call.
    // TrackEntry pointers survive, as the entries are allocated on their own.
    tracks_.resize(static_cast<size_t>(index) + 1);
  }
  return &tracks_[static_cast<size_t>(index)];
}

const AnimationState::Track* AnimationState::track(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
  return &tracks_[static_cast<size_t>(index)];
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
  const Animation* a = data_->findAnimation(name);
  if (!a) {
    log("skeleton animation \"%s\" does not exist; track %d now plays nothing", name.c_str(),
        trackIndex);
    clearTrack(trackIndex);
    return nullptr;
  }
  return setAnimation(trackIndex, a, loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
  Track* t = track(trackIndex, true);
  if (!t || !animation) {
    if (!t) log("skeleton track %d is out of range", trackIndex);
    clearTrack(trackIndex);
    return nullptr;
  }
  t->queue.clear();
  // An entry still waiting for its last application is dropped too, so its remaining keys can't
  // show up after the new animation is set.
  t->ended.clear();
  t->current = std::make_unique<TrackEntry>();
  t->current->animation = animation;
  t->current->loop = loop;
  return t->current.get();
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop,
                                         float delay) {
  const Animation* a = data_->findAnimation(name);
  if (!a) {
    log("skeleton animation \"%s\" does not exist; nothing queued on track %d", name.c_str(),
        trackIndex);
    return nullptr;
  }
  return addAnimation(trackIndex, a, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop,
                                         float delay) {
  Track* t = track(trackIndex, true);
  if (!t || !animation) {
    if (!t) log("skeleton track %d is out of range", trackIndex);
    return nullptr;
  }
  auto entry = std::make_unique<TrackEntry>();
  entry->animation = animation;
  entry->loop = loop;
  TrackEntry* last = !t->queue.empty() ? t->queue.back().get() : t->current.get();
  if (!last) {
    entry->delay = std::max(delay, 0.0f);
    t->current = std::move(entry);
    return t->current.get();
  }
  if (delay <= 0) {
    // Counted from the end of the previous entry: a looping one ends at its next loop completion.
    float d = last->animation->duration;
    if (last->loop) {
      // The next loop end after the time already played: with a length of 1 and a track time of
      // 2.5 this adds 1 · (1 + 2) = 3. A zero length would divide by zero, hence the test.
      delay += d > 0 ? d * (1 + std::floor(last->trackTime / d)) : 0;
    } else {
      // A non-looping entry may already be past its end; counting from its track time then starts
      // the new one at the next update instead of giving it time that has already gone by.
      delay += std::max(d, last->trackTime);
    }
  }
  entry->delay = delay;
  t->queue.push_back(std::move(entry));
  return t->queue.back().get();
}

void AnimationState::clearTrack(int trackIndex) {
  Track* t = track(trackIndex, false);
  if (!t) return;
  t->current.reset();
  t->queue.clear();
  t->ended.clear();
}

void AnimationState::clearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

void AnimationState::update(float dt) {
  float delta = dt * timeScale_;
  for (Track& t : tracks_) {
    TrackEntry* cur = t.current.get();
    if (!cur) continue;
    float d = delta;
    if (cur->delay > 0) {  // a delayed first entry still waiting
      cur->delay -= d;
      if (cur->delay > 0) continue;
      // What is left of the frame after the wait: a delay of 0.1 and a step of 0.25 leave 0.15 to
      // play.
      d = -cur->delay;
      cur->delay = 0;
    }
    cur->trackTime += d * cur->timeScale;
    // A loop, because one long frame can run through several short entries. The surplus is divided
    // by the old entry's speed and multiplied by the new one's: a track time of 1.3 against a
    // delay of 1.0 at speed 2 leaves 0.15 seconds of frame time.
    while (!t.queue.empty()) {
      TrackEntry* next = t.queue.front().get();
      if (cur->trackTime < next->delay) break;
      // The previous entry ends exactly at the queued start; what the frame had left over plays
      // on in the new one.
      float surplus = cur->timeScale > 0 ? (cur->trackTime - next->delay) / cur->timeScale : 0;
      // Never earlier than what was last applied, or the final window would run backwards.
      cur->trackTime = std::max({next->delay, cur->trackLast, 0.0f});
      next->trackTime = surplus * next->timeScale;
      // For a current entry a delay means time still to wait, so the queue's start time must not
      // stay in it.
      next->delay = 0;
      t.ended.push_back(std::move(t.current));
      t.current = std::move(t.queue.front());
      t.queue.pop_front();
      cur = t.current.get();
    }
  }
}

void AnimationState::apply(Skeleton& skeleton) {
  for (Track& t : tracks_) {
    // Ended entries go first, in the order they ended, so the current one has the last word on the
    // pose.
    for (const auto& e : t.ended) e->animation->apply(skeleton, e->trackLast, e->trackTime, e->loop);
    t.ended.clear();
    TrackEntry* cur = t.current.get();
    if (!cur || cur->delay > 0) continue;
    cur->animation->apply(skeleton, cur->trackLast, cur->trackTime, cur->loop);
    // The next window starts here; without this, stepped keys would be applied again on each call.
    cur->trackLast = cur->trackTime;
  }
}

TrackEntry* AnimationState::getCurrent(int trackIndex) {
  Track* t = track(trackIndex, false);
  return t ? t->current.get() : nullptr;
}

const TrackEntry* AnimationState::getCurrent(int trackIndex) const {
  const Track* t = track(trackIndex);
  return t ? t->current.get() : nullptr;
}

int AnimationState::queuedCount(int trackIndex) const {
  const Track* t = track(trackIndex);
  return t ? static_cast<int>(t->queue.size()) : 0;
}

}  // namespace engine::skel
