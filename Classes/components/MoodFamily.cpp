/*
 * Moves the characters between calm, sad and happy by letting timers take turns on one animation
 * track. start runs the calm blink and the inactivity wait; when that wait ends, idleSad swaps the
 * calm blink for the sad one and plays random looks. react reverses this by cancelling the sad
 * timers and restarting the calm blink, and the busy flag blocks further reactions until
 * setAnimationVar clears it. The timers call the scene's bound methods, so configure and bind must
 * come before start.
 */
#include "components/MoodFamily.h"

#include "components/SoundRules.h"
#include "engine/core/Actions.h"
#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

constexpr int kTrack = 0;

// Each row fills only the first column; the other three pointers become null, and idleSad skips
// characters with a null entry.
constexpr MoodFamily::LookAroundRow kBathLooks[] = {
    {"EYE ROTATE .mp3", {"Down_Left_Sad"}},
    {nullptr, {"Down_Right_Sad"}},
    {"EYE ROTATE .mp3", {"Right_Sad"}},
    {nullptr, {"Up_Left_Sad"}},
    {nullptr, {"Up_Right_Sad"}},
};
constexpr MoodFamily::LookAroundRow kSilentLooks[] = {
    {nullptr, {"Down_Left_Sad"}}, {nullptr, {"Down_Right_Sad"}}, {nullptr, {"Right_Sad"}},
    {nullptr, {"Up_Left_Sad"}},   {nullptr, {"Up_Right_Sad"}},
};
//                                   pool girl          pool boy          beach-chair girl   bathtub girl
constexpr MoodFamily::LookAroundRow kLevelLooks[] = {
    {nullptr, {"Down_Left_Sad",  "Right_Sad",      "Right_Sad",      "Up_Right_Sad"}},
    {nullptr, {"Right_Sad",      "Up_Right_Sad",   "Down_Left_Sad",  "Right_Sad"}},
    {nullptr, {"Down_Right_Sad", "Up_Left_Sad",    "Up_Right_Sad",   "Down_Right_Sad"}},
    {nullptr, {"Up_Left_Sad",    "Down_Right_Sad", "Up_Left_Sad",    "Down_Left_Sad"}},
    {nullptr, {"Up_Right_Sad",   "Down_Left_Sad",  "Down_Right_Sad", "Up_Left_Sad"}},
};
constexpr MoodFamily::SlotPicture kWetHairPictures[] = {
    {"Hair_1", "hair3.png"},
    {"Hair_2", "hair2.png"},
    {"Hair_3", "hair1.png"},
};

}  // namespace

// These spans only view the tables above, whose static lifetime keeps every copy held in a Config
// valid.
const std::span<const MoodFamily::LookAroundRow> MoodFamily::kBathLookAround = kBathLooks;
const std::span<const MoodFamily::LookAroundRow> MoodFamily::kSilentLookAround = kSilentLooks;
const std::span<const MoodFamily::LookAroundRow> MoodFamily::kLevelLookAround = kLevelLooks;
const std::span<const MoodFamily::SlotPicture> MoodFamily::kWetHair = kWetHairPictures;

void MoodFamily::addCharacter(engine::SkeletonNode* skeleton) {
  if (skeleton) characters_.push_back(skeleton);
}

engine::SkeletonNode* MoodFamily::character(int i) const {
  if (i < 0 || i >= characterCount()) return nullptr;
  return characters_[static_cast<size_t>(i)];
}

void MoodFamily::start() {
  blink_.every(kBlinkInterval);
  // With an inactivityDelay of 35 the looks come at 35, 38, 41 s and so on, the last at 35 + 100 ·
  // 3 = 335 s.
  idleSad_.every(kBlinkInterval, kLookAroundRepeats, config_.inactivityDelay);
  if (config_.happyEvery > 0) happy_.every(config_.happyEvery);
}

// --- entry-point work ----------------------------------------------------------------------------

void MoodFamily::applyAnimation(engine::SkeletonNode* s, const char* animation, Play how) {
  switch (how) {
    case Play::OnceThenIdle:
      s->setAnimation(kTrack, animation, false);
      // Queued behind the animation just set, so Idle takes over when that one ends.
      s->addAnimation(kTrack, "Idle", true, 0);
      break;
    case Play::Looping:
      s->setAnimation(kTrack, animation, true);
      break;
    case Play::Once:
      s->setAnimation(kTrack, animation, false);
      break;
  }
}

void MoodFamily::playAll(const char* animation, Play how) {
  for (engine::SkeletonNode* s : characters_) applyAnimation(s, animation, how);
}

void MoodFamily::playThenLoop(engine::SkeletonNode* skeleton, const char* once, const char* loop) {
  if (!skeleton) return;
  skeleton->setAnimation(kTrack, once, false);
  skeleton->addAnimation(kTrack, loop, true, 0);
}

void MoodFamily::eyeBlink() {
  reapplySlotPictures();
  for (engine::SkeletonNode* s : characters_) {
    s->clearTrack(kTrack);
    playThenLoop(s, "Idle(Eb)", "Idle");
  }
}

void MoodFamily::sadEyeBlink() {
  reapplySlotPictures();
  for (engine::SkeletonNode* s : characters_) {
    s->clearTrack(kTrack);
    playThenLoop(s, "Idle_Sad(Eb)", "Idle_Sad");
  }
}

void MoodFamily::idleSad() {
  if (config_.happyEvery > 0) happy_.cancel();  // the first look-around ends the happy spells
  reapplySlotPictures();
  for (engine::SkeletonNode* s : characters_) s->clearTrack(kTrack);
  // The calm blink must stop here, or its Idle loop would keep replacing the sad one.
  blink_.cancel();
  // From now on she blinks sadly, half-way between look-arounds. Both run every 3 s: restarted
  // by every look-around, the sad blink would be cancelled each time just before it came.
  if (!sadBlink_.scheduled()) sadBlink_.every(kBlinkInterval, engine::kRepeatForever, kBlinkInterval / 2);
  // The number is drawn even when the table is empty, so each call advances the random sequence.
  // The empty check must precede the modulo; r = 12 with five rows picks row 2.
  uint32_t r = engine::random32();
  if (config_.lookAround.empty()) return;
  const LookAroundRow& row = config_.lookAround[r % config_.lookAround.size()];
  SoundRules::play(row.sound);  // no busy check: the look-around sound may overlap anything
  for (size_t i = 0; i < characters_.size(); ++i) {
    const char* animation = i < row.animations.size() ? row.animations[i] : nullptr;
    if (animation) playThenLoop(characters_[i], animation, "Idle");
  }
}

void MoodFamily::happyExpression() {
  SoundRules::play(config_.happySound);
  for (engine::SkeletonNode* s : characters_) {
    s->clearTrack(kTrack);
    s->setToSetupPose();
    playThenLoop(s, "Idle_Happy2", "Idle");
  }
  reapplySlotPictures();  // the setup pose undid them
  // Without this restart a calm blink already due could cut the happy face short.
  if (config_.happyRestartsBlink) restartBlink();
}

// --- reactions -----------------------------------------------------------------------------------

bool MoodFamily::react(const char* animation, Play how) {
  // A refused call changes nothing, so trying again while busy does not postpone sadness.
  if (busy_) return false;
  reapplySlotPictures();
  playAll(animation, how);
  busy_ = true;
  resetAfterReaction();
  return true;
}

bool MoodFamily::reactKeepingTimers(const char* animation, Play how) {
  if (busy_) return false;
  busy_ = true;
  reapplySlotPictures();
  playAll(animation, how);
  // The clearing timer runs on between reactions: if it last fired 1.0 s ago, busy clears in 0.8
  // s, not 1.8 s.
  clearBusy_.every(kReactionHold);
  return true;
}

void MoodFamily::resetAfterReaction() {
  resetSadTimer();
  restartBlink();
  // Keeps a running clearing timer (only its interval is set), so busy clears within 1.8 s.
  clearBusy_.every(kReactionHold);
}

void MoodFamily::stopSadness() {
  idleSad_.cancel();
  sadBlink_.cancel();
}

void MoodFamily::resetSadTimer() {
  // Cancelling first makes the wait start from zero, since rescheduling a running timer changes
  // only its interval.
  stopSadness();
  idleSad_.every(kBlinkInterval, kLookAroundRepeats, config_.inactivityDelay);
}

void MoodFamily::restartBlink() {
  blink_.cancel();
  blink_.every(kBlinkInterval);
}

// --- extras --------------------------------------------------------------------------------------

void MoodFamily::setSlotPicturesShown(bool on) {
  slotPicturesOn_ = on;
  // With the flag cleared this call returns at once, so pictures already shown stay until
  // something else replaces them.
  reapplySlotPictures();
}

void MoodFamily::reapplySlotPictures() {
  if (!slotPicturesOn_) return;
  for (engine::SkeletonNode* s : characters_)
    for (const SlotPicture& p : slotPictures_) s->showImageInSlot(p.picture, p.slot);
}

void MoodFamily::startBreathing(std::span<const Breath> holders) {
  using namespace engine;
  for (const Breath& b : holders) {
    if (!b.holder) continue;
    // Stops an earlier loop, so two never pull at one holder. A cycle takes 2 + 3 = 5 s and its
    // targets are absolute, so it does not drift.
    b.holder->stopAllActions();
    b.holder->runAction(RepeatForever::create(Sequence::create({
        Spawn::create({MoveTo::create(2.0f, b.a), ScaleTo::create(2.0f, b.scale)}),
        Spawn::create({MoveTo::create(3.0f, b.b), ScaleTo::create(3.0f, 1.0f)}),
    })));
  }
}

void MoodFamily::frameBlink(engine::Node* eyelid, const FrameBlink& blink) {
  using namespace engine;
  if (!eyelid) return;
  // With delay 1, three frames and showAndHide the steps last 1 + 0.01 + 0.3 + 0.01 = 1.32 s.
  std::vector<FiniteTimeAction*> steps;
  if (blink.delay > 0) steps.push_back(DelayTime::create(blink.delay));
  if (blink.showAndHide) steps.push_back(FadeTo::create(0.01f, 255));
  std::vector<std::string> frames(blink.frames.begin(), blink.frames.end());
  steps.push_back(Animate::create(frames, kFrameTime));
  if (blink.showAndHide) steps.push_back(FadeTo::create(0.01f, 0));
  eyelid->runAction(Sequence::create(steps));
}
