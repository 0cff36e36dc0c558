/*
 * Runs the pool scene as chains of timed callbacks: init() builds the pictures and schedules the
 * loops, the first wish and the moment touch comes on. A touch goes to toolPlay_ first, which
 * reports the drink through tapDrink(), drinkLetGo() and drink(); otherwise it may hit a float and
 * start swimTo(), which ends in body_pos1(). Both routes call grant(), which counts the wish if it
 * is the current one and schedules the next bubble and the completion check. A drink or a swim
 * clears ready and switches touch off, and its closing callback must restore both, or the scene
 * stops answering.
 */
#include "pool/Pool_View.h"

#include <cstdio>
#include <string>

#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "components/SoundRules.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "shell/GameGlobals.h"
#include "shell/ScreenNames.h"

using namespace engine;
using namespace pool;

namespace {

// The steps run one after another and the whole sequence repeats, so relative moves in it must add
// up to zero or the node drifts a little further each round.
Action* forever(std::initializer_list<FiniteTimeAction*> steps) {
  return RepeatForever::create(Sequence::create(steps));
}

// Scales a 32-bit draw down to 0..1. A draw very close to 2^32 rounds up when it becomes a float,
// so 1.0 itself can come out.
float unitRandom() { return static_cast<float>(random32()) / 4294967296.0f; }

// Fills the number into a file name pattern. The buffer holds 63 characters and the terminator; a
// longer name would be cut off, not overrun.
std::string numbered(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

/// The floats' bob: to 1.1, 0.9 and 1, 0.2 s each, after `wait`.
Action* floatBob(float wait) {
  // The wait is a step of the loop, so it comes before every bob and not just the first: with a
  // wait of 1 s a round lasts 1.6 s.
  return forever({DelayTime::create(wait), ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.9f),
                  ScaleTo::create(0.2f, 1.0f)});
}

// The swim move and the swim frames run on body_ at the same time. The tag lets body_pos1() stop
// the move alone and leave the frames running.
constexpr int kSwimMoveTag = 7202;  // her swim across the water to a float

}  // namespace

// --- frame ---------------------------------------------------------------------------------------

Scene* Pool_View::scene() { return frameScene<Pool_View>(); }
Pool_View* Pool_View::create() { return createFrameLayer<Pool_View>(); }

bool Pool_View::init() {
  if (!initFrame({ScreenName::Pool_View, true, HostNotice::Activity, true})) return false;

  // The order matters: pictures with equal z are drawn in the order they are added, and
  // setUpDrink() further down needs the drink pictures and the mouth target to exist already.
  buildDecoration();
  buildFloatsAndDrink();
  buildPrincess();
  scheduleOnce(&Pool_View::bg_anim, kLoopsStartAfter);
  scheduleOnce(&Pool_View::water_ani, kLoopsStartAfter);
  scheduleOnce(&Pool_View::indicationAction, kHintDelay);
  startChatter(&Pool_View::on_chair_sound);
  setUpDrink();

  // Touch stays off through the opening; TouchEnable, scheduled below, ends that after
  // kTouchDelay.
  setTouchEnabled(false);
  finishFrame();
  scheduleOnce(&Pool_View::showThinkingPopup, kFirstWishDelay);
  scheduleOnce(&Pool_View::StartVocal, SoundRules::kOpeningLineDelay);
  mood_.start();
  scheduleOnce(&Pool_View::TouchEnable, kTouchDelay);
  return true;
}

// Both layers sit at z 500 so that bursts and the panel are drawn over the play pictures. Other
// methods test the two pointers for null before using them.
void Pool_View::addPlayLayers() {
  PoolPart = ParticleSetup::create();
  addChild(PoolPart, 500);
  PoolSetting = SettingPanel::create();
  addChild(PoolSetting, 500);
  PoolSetting->setSettingPanel(true, true, 0);
}

void Pool_View::TouchEnable(float) { setTouchEnabled(true); }

void Pool_View::keyBackClicked() { activityBackKey(true); }

// --- building ------------------------------------------------------------------------------------

Sprite* Pool_View::addPicture(const char* file, Vec2 at, int z, Node* parent) {
  // The layout position is multiplied by POSX() and POSY() here. Without a parent the picture goes
  // straight into the scene.
  Sprite* s = Sprite::create(file);
  s->setPosition(at.x * POSX(), at.y * POSY());
  (parent ? parent : this)->addChild(s, z);
  return s;
}

void Pool_View::buildDecoration() {
  floor_ = addPicture(kFloor, kFloorAt);
  Sprite* umbrella = addPicture(kUmbrella, kUmbrellaAt);
  // Anchoring at the bottom centre makes the umbrella lean and shrink about its foot, and makes
  // kUmbrellaAt the place of that foot.
  umbrella->setAnchorPoint({0.5f, 0});
  // In each half the two scalings last as long as the turn: 0.6 + 0.6 = 1.2 s, then 1.1 + 1.1 =
  // 2.2 s. Both therefore end together and the loop closes without a jump after 3.4 s.
  umbrella->runAction(forever(
      {Spawn::create({RotateTo::create(1.2f, -5), Sequence::create({ScaleTo::create(0.6f, 0.98f), ScaleTo::create(0.6f, 1)})}),
       Spawn::create({RotateTo::create(2.2f, 0), Sequence::create({ScaleTo::create(1.1f, 0.98f), ScaleTo::create(1.1f, 1)})})}));
  addPicture(kChairBack, kChairBackAt);
  for (size_t i = 0; i < std::size(kObjects); ++i) {
    const ObjectDef& o = kObjects[i];
    // Picture numbers start at 1 while the table starts at 0, so kObjects[0] gets picture 1.
    // Reordering the table changes which picture an entry gets.
    Sprite* s = addPicture(numbered(kObjectPicture, static_cast<int>(i) + 1).c_str(), o.at);
    if (o.anchoredAtFoot) s->setAnchorPoint({0.5f, 0});
    // The random share is drawn once per object. It keeps the objects out of step with each other,
    // but one object waits equally long in every round.
    const float wait = o.wait + o.waitSpread * unitRandom();
    Action* idle = nullptr;
    switch (o.idle) {
      case ObjectIdle::Shake:
      case ObjectIdle::MirroredShake: {
        const float d = o.idle == ObjectIdle::Shake ? kShake : -kShake;
        // The moves go out, back, out, back: d - d + d - d = 0, so the object ends each round
        // where it began. A negative d only makes it start to the left.
        idle = forever({DelayTime::create(wait), MoveBy::create(0.1f, {d, 0}), MoveBy::create(0.2f, {-d, 0}),
                        MoveBy::create(0.2f, {d, 0}), MoveBy::create(0.1f, {-d, 0})});
        break;
      }
      case ObjectIdle::Squash:
        idle = forever({DelayTime::create(wait), ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.1f, 1),
                        ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.1f, 1)});
        break;
      case ObjectIdle::Sway:
        idle = forever({DelayTime::create(wait), RotateTo::create(o.swayTime, o.angle), RotateTo::create(o.swayTime, 0)});
        break;
    }
    s->runAction(idle);
  }
  addPicture(kPoolTop, kPoolTopAt);
  water_ = addPicture(kWater, kWaterAt);
  for (const PlantDef& p : kPlants) {
    Sprite* s = addPicture(p.picture, p.at, p.z);
    // A scale of zero or less in the table means this half only turns the plant; otherwise scaling
    // and turning share the same time and end together.
    auto half = [&p](float scale, float angle) -> FiniteTimeAction* {
      if (scale <= 0) return RotateTo::create(p.time, angle);
      return Spawn::create({ScaleTo::create(p.time, scale), RotateTo::create(p.time, angle)});
    };
    s->runAction(forever({half(p.s1, p.r1), half(p.s2, p.r2)}));
  }
}

void Pool_View::buildFloatsAndDrink() {
  ball_ = addPicture(kBall, kBallAt);
  // ball_ and ballLower_ use the same wait because they are two parts of one ball and must bob in
  // step. The tube gets a random extra wait of its own.
  ball_->runAction(floatBob(kFloatWait));
  ballTarget_ = addPicture(kBallTarget, kBallTargetAt, kBallTargetZ);
  // Hidden for good, since it serves only as a touch area: ccTouchesBegan() tests its box, which
  // does not depend on visibility.
  ballTarget_->setVisible(false);
  fitBallTarget();
  ballLower_ = addPicture(kBallLower, kBallLowerAt);
  ballLower_->runAction(floatBob(kFloatWait));
  tube_ = addPicture(kTube, kTubeAt);
  tube_->setOpacity(kTubeOpacity);
  tube_->runAction(floatBob(kFloatWait + kTubeWaitSpread * unitRandom()));

  Sprite* duck = addPicture(kDuck, kDuckAt, kDuckZ);
  // The duck swims left, turns, swims the same distance back and turns again. The flips sit
  // between the moves so that it faces the way it goes.
  duck->runAction(forever({MoveBy::create(kDuckSwimTime, {-kDuckSwim, 0}),
                           CallFunc::create([duck] { duck->setFlipX(true); }),
                           MoveBy::create(kDuckSwimTime, {kDuckSwim, 0}),
                           CallFunc::create([duck] { duck->setFlipX(false); })}));

  drinkOnTable_ = addPicture(kDrinkOnTable, kDrinkAt);
  drinkOnTable_->runAction(forever({ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1), ScaleTo::create(0.1f, 1.1f),
                                    ScaleTo::create(0.1f, 1)}));
  // Both drinks stand on the same spot. Play swaps them mainly by opacity, so at the start the one
  // in the hand is fully transparent rather than hidden.
  drinkInHand_ = addPicture(kDrinkInHand, kDrinkAt);
  drinkInHand_->setOpacity(0);
}

void Pool_View::buildPrincess() {
  holderA_ = Layer::create();
  holderB_ = Layer::create();
  for (Node* h : {holderA_, holderB_}) {
    h->setAnchorPoint({0.5f, 0});
    addChild(h);
  }
  Character_Breathing();
  poseA_ = addPicture(kChairPose, kPoseAAt, kPoseAZ);
  poseA_->setScale(kPoseAScale.x, kPoseAScale.y);
  poseA_->setVisible(false);
  poseB_ = addPicture(kChairPose, kPoseBAt, kPoseBZ);
  poseB_->setScale(kPoseBScale);
  // The body hangs in holderA_, so breathing and floating move the holder while the swim moves the
  // body itself, and the two do not fight over one position.
  body_ = addPicture(kBody, kBodyAt, 0, holderA_);
  body_->setScale(kBodyScale);

  head_ = SkeletonNode::create(kHeadJson, kHeadAtlas, 1);
  head_->setAnimation(0, "Idle", true);
  head_->setScale(kHeadScale);
  head_->setPosition(kHeadAt);
  addChild(head_, kHeadZ);
  // Bubble n belongs to wish n and is kept at index n - 1. As children of the head the bubbles
  // follow it from chair to float, and scale 0 hides them until their wish is drawn.
  for (int n = 1; n <= 3; ++n) {
    Sprite* b = Sprite::create(numbered(kBubble, n));
    b->setScale(0);
    head_->addChild(b, kBubbleZ);
    bubbles_[static_cast<size_t>(n - 1)] = b;
  }
  bubblesBeside(false);
  mood_.addCharacter(head_);
  mood_.configure({kInactivityDelay, MoodFamily::kSilentLookAround, nullptr});
  mood_.bind(this, &Pool_View::eyeBlink, &Pool_View::sadeyeblink, &Pool_View::idleSad, &Pool_View::setAnimationVar,
             &Pool_View::happyExpression);

  mouth_ = addPicture(kMouthTarget, kMouthAt, kMouthZ);
  mouth_->setScale(kMouthScale.x, kMouthScale.y);
  // Never shown: it only marks the place the drink must reach, and is handed to toolPlay_ as the
  // target.
  mouth_->setVisible(false);
  hintHand_ = addPicture(kHintHand, kHintHandAt, kHintHandZ);
  hintHand_->setRotation(kHintHandRotation);
}

void Pool_View::bg_anim(float) {
  std::vector<std::string> frames;
  for (int n : kFloorFrames) frames.push_back(numbered(kFloorFrame, n));
  floor_->runAction(RepeatForever::create(Animate::create(frames, kFloorFrameTime)));
}

void Pool_View::water_ani(float) {
  std::vector<std::string> frames;
  for (int n = 1; n <= kWaterFrames; ++n) frames.push_back(numbered(kWaterFrame, n));
  water_->runAction(RepeatForever::create(Animate::create(frames, kWaterFrameTime)));
}

// --- play helpers --------------------------------------------------------------------------------

void Pool_View::showFrame(Sprite* s, const char* picture) { s->runAction(Animate::create({picture}, 0.1f)); }

// Called when a wish appears and on the first drink tap, so that she does not turn sad right after
// something has happened.
void Pool_View::resetMoodTimers() {
  mood_.resetSadTimer();
  mood_.restartBlink();
}

// Sets both holders breathing. It is called again on the way back to normal because drink() stops
// their actions and body_pos1() gives holderA_ a floating loop instead.
void Pool_View::Character_Breathing() {
  const MoodFamily::Breath holders[] = {
      {holderA_, kBreathFirst, kBreathFirst, kBreathScale},
      {holderB_, kBreathSecond, kBreathSecond, kBreathScale},
  };
  MoodFamily::startBreathing(holders);
}

void Pool_View::fitBallTarget() {
  // The ball at rest (its bob only scales it about its middle).
  const Size ball = ball_->getContentSize();
  const Rect box{kBallAt.x - ball.width / 2, kBallAt.y - ball.height / 2, ball.width, ball.height};
  const Size area = ballTarget_->getContentSize();
  // An empty picture on either side would mean dividing by zero below, so the area then keeps its
  // own size and anchor.
  if (area.width <= 0 || area.height <= 0 || box.size.width <= 0 || box.size.height <= 0) return;
  // Worked example across: a ball 200 wide at x 300 spans 200 to 400. A touch picture 100 wide is
  // scaled by 2, and standing at x 250 it gets the anchor (250 - 200) / 200 = 0.25, so its left
  // edge is 250 - 0.25 * 200 = 200, the ball's own.
  ballTarget_->setScale(box.size.width / area.width, box.size.height / area.height);
  ballTarget_->setAnchorPoint(
      {(kBallTargetAt.x - box.minX()) / box.size.width, (kBallTargetAt.y - box.minY()) / box.size.height});
}

void Pool_View::setHeadOpacity(uint8_t opacity) {
  head_->setOpacity(opacity);
  for (Sprite* b : bubbles_) b->setOpacity(opacity);
}

void Pool_View::bubblesBeside(bool left) {
  // Must be set before the loop, because bubbleAt() reads it to choose the side.
  isBubbleLeft = left;
  for (Sprite* b : bubbles_) {
    b->setFlipX(left);
    // The anchor is the lower corner nearest her head, so a bubble grows and pulses away from her
    // on either side.
    b->setAnchorPoint(left ? Vec2{1, 0} : Vec2{0, 0});
    if (b->getPosition() != kParked) b->setPosition(bubbleAt());
  }
}

void Pool_View::beckon() {
  // Without this, a second call would leave two endless loops pulling the hand to different
  // places.
  hintHand_->stopAllActions();
  hintHand_->runAction(forever({EaseBackIn::create(MoveTo::create(0.5f, kHintHandAway)),
                                EaseBackInOut::create(MoveTo::create(0.5f, kHintHandAt))}));
}

void Pool_View::startChatter(void (Pool_View::*member)(float)) {
  // Both timers are dropped first, so chair and water chatter never run together and each start
  // gets a freshly drawn interval. The member passed in must be one of these two, or the next call
  // would not stop it.
  unschedule(&Pool_View::on_chair_sound);
  unschedule(&Pool_View::in_water_sound);
  chatterEvery_ = SoundRules::chatterInterval(random32());
  schedule(member, chatterEvery_);
}

// Wish 1 is the drink, 2 the tube and 3 the ball. With wish 2 current, a tap on the ball arrives
// here as 3 and changes nothing.
void Pool_View::grant(int wish, int bubbleNumber) {
  if (currentWish_ != wish) return;  // a float not wished for: she swims, nothing is granted
  ++granted_;
  scheduleOnce(&Pool_View::phaseComplete, 0.2f);
  bubbles_[static_cast<size_t>(bubbleNumber - 1)]->setPosition(kParked);
  // The third grant schedules no further bubble; only phaseComplete() follows it.
  if (granted_ <= 2) scheduleOnce(&Pool_View::showThinkingPopup, kNextWishDelay);
}

// --- wishes --------------------------------------------------------------------------------------

void Pool_View::showThinkingPopup(float) {
  resetMoodTimers();
  MoodFamily::playThenLoop(head_, "Up_Right_Happy", "Idle");
  int w = 0;
  if (wishesDrawn_ == 0) {
    w = static_cast<int>(random32() % 3) + 1;
  } else if (wishesDrawn_ == 1) {
    // After a first wish of 2 the second is always 1, which leaves 3 for last, so the order 2, 3,
    // 1 never comes up. After 1 or 3 the draw repeats until it differs from the first.
    if (wishes_[0] == 2) {
      w = 1;
    } else {
      do w = static_cast<int>(random32() % 3) + 1;
      while (w == wishes_[0]);
    }
  } else {
    // The three numbers add up to 6: after 1 and 3 this gives 6 - 1 - 3 = 2.
    w = 6 - wishes_[0] - wishes_[1];  // the one not drawn yet
  }
  // The guard keeps the write inside the array. A call after the third draw would produce the
  // third wish again.
  if (wishesDrawn_ < 3) wishes_[static_cast<size_t>(wishesDrawn_++)] = w;
  currentWish_ = w;
  Sprite* b = bubbles_[static_cast<size_t>(w - 1)];
  b->stopAllActions();
  b->setPosition(bubbleAt());
  b->setVisible(true);
  // The endless pulse is started from a callback because a repeat-forever action has no end and
  // cannot be a step of a sequence.
  b->runAction(Sequence::create({EaseBackOut::create(ScaleTo::create(1, kBubbleScale)), CallFunc::create([b] {
                                   b->runAction(forever({EaseBackOut::create(ScaleTo::create(1, kBubblePulse)),
                                                         EaseBackOut::create(ScaleTo::create(1, kBubbleScale))}));
                                 })}));
}

void Pool_View::indicationAction(float) {
  SoundRules::play("wow this place is so good.mp3");
  // drinkStep_ is 1 until the drink is first tapped, 2 while it is held and 3 once it is back. If
  // she has been quicker than the hint, the hand is not started.
  if (drinkStep_ == 1) beckon();
}

void Pool_View::phaseComplete(float) {
  // Scheduled after each grant, so the earlier calls end here; only a count that matches exactly
  // goes on to the finale.
  if (granted_ != kWishesToComplete) return;
  for (Sprite* b : bubbles_) {
    b->stopAllActions();
    b->setPosition(kParked);
    b->setVisible(false);
    b->setScale(0);
  }
  if (PoolSetting) PoolSetting->OpenSettingPanel();
  SoundRules::play(SoundRules::kPoolCompletionLine);
  if (PoolPart) PoolPart->ResetParticle(true, {0, 0}, 0.1f, false);
  SoundRules::play(SoundRules::kEndingBurst);
}

// --- touches -------------------------------------------------------------------------------------

void Pool_View::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  toolPlay_.touchBegan(p);
  // The drink has first claim on a touch, and while it is held no float is tried. During a swim or
  // a drink ready is false and floats do not respond.
  if (toolPlay_.held(kDrinkTool) || !isFloatsOpen || !ready) return;
  // Where the two boxes overlap the ball wins. The float she is using has its box at kParked, so
  // it is not meant to be hit again.
  if (ballTarget_->boundingBox().containsPoint(p)) {
    swimTo(Ball);
  } else if (tube_->boundingBox().containsPoint(p)) {
    swimTo(Tube);
  }
}

void Pool_View::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) {
  toolPlay_.touchMoved(recordTouch(touches));
}

void Pool_View::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  log("posx == %3.0f and posy== %3.0f", p.x, p.y);
  toolPlay_.release();
}

// --- swims and drinks ----------------------------------------------------------------------------

void Pool_View::setUpDrink() {
  toolPlay_.bind(this, &Pool_View::TouchEnable, &Pool_View::TouchEnable);
  toolPlay_.configure({}, &mood_, PoolSetting, nullptr);
  ToolPlay::Tool t;
  t.id = kDrinkTool;
  t.icon = drinkOnTable_;
  t.needsLit = false;  // it stands at 250 after a drink and is tapped all the same
  // Keeps the drink on the table while a swim or an earlier drink is still running, even if touch
  // is on.
  t.may = [this] { return ready; };
  t.endsOrder = true;
  t.carried = drinkInHand_;
  t.lift = {0, kDrinkLift};
  t.carriedZ = kDrinkRaisedZ;
  t.work = ToolPlay::Work::Drop;
  t.target = mouth_;
  t.returns = false;  // let go short, it is simply back on the table: touch stays on
  t.taken = [this](Vec2) { tapDrink(); };
  // From the first movement only the drink in the hand is seen; drinkLetGo() and finish_drink()
  // bring the one on the table back.
  t.moved = [this](Vec2) { drinkOnTable_->setVisible(false); };
  t.released = [this] { drinkLetGo(); };
  t.done = ToolPlay::member(this, &Pool_View::drink);
  toolPlay_.add(std::move(t));
}

void Pool_View::drinkLetGo() {
  drinkStep_ = 3;
  // Visibility and opacity both need restoring, since moving the drink hid this picture and
  // tapDrink() made it transparent.
  drinkOnTable_->setVisible(true);
  drinkOnTable_->setOpacity(255);
  drinkOnTable_->setPosition(kDrinkAt);
  drinkInHand_->setPosition(kDrinkAt);
  drinkInHand_->setOpacity(0);
  hintHand_->setOpacity(255);
  beckon();
}

void Pool_View::tapDrink() {
  // Her glance at the drink comes once per visit; later taps skip it and the timer resets that go
  // with it.
  if (!isFirstDrinkTapDone) {
    isFirstDrinkTapDone = true;
    MoodFamily::playThenLoop(head_, "Down_Right_Happy", "Idle");
    resetMoodTimers();
    mood_.resetAfterReaction();
  }
  drinkStep_ = 2;
  // place_ is 0 at the start, 1 in the water and 2 once she is back on the chair. From the water,
  // the first tap fetches her and sets 2, so the next tap takes the path below and lifts the
  // drink.
  if (place_ == 1) {
    // In the water: she climbs out and sits on the chair again.
    drinkOnTable_->setOpacity(0);
    drinkInHand_->setOpacity(255);
    ball_->setOpacity(255);
    ballLower_->setOpacity(255);
    body_->setPosition(kBodyAt);
    // She vanishes from the water and shows on the chair a moment later.
    fade_on_chair();
    scheduleOnce(&Pool_View::fade_on_chair1, kOutOfWaterTime);
    tube_->setOpacity(255);
    tube_->setPosition(kTubeWaitingAt);
    ballTarget_->setPosition(kBallTargetAt);
    place_ = 2;
    // This tap only brings her out. Touch goes off at once, so its lift never reaches the scene:
    // the drink must not stay in the finger (it would eat the next tap on a float).
    toolPlay_.letGo(kDrinkTool);
    drinkStep_ = 3;
    return;
  }
  showFrame(body_, kBody);
  body_->setPosition(kBodyAt);
  drinkOnTable_->setOpacity(0);
  drinkInHand_->setOpacity(255);
  drinkInHand_->setZOrder(kDrinkRaisedZ);
  poseA_->setVisible(true);
  hintHand_->stopAllActions();
  hintHand_->setOpacity(0);
  if (floatUsed == NoFloat) {
    ball_->setOpacity(255);
    ballLower_->setOpacity(255);
    tube_->setOpacity(255);
    tube_->setPosition(kTubeWaitingAt);
  }
  Character_Breathing();
}

void Pool_View::drink(float) {
  drinkInHand_->setVisible(false);
  if (PoolSetting) PoolSetting->ShowSettingPanel();
  // The hint hand is gone for good after the first drink: beckon() may still move it, but nothing
  // gives it back its scale or visibility.
  hintHand_->setPosition(kParked);
  hintHand_->stopAllActions();
  hintHand_->setScale(0);
  hintHand_->setVisible(false);
  // Stays false until finish_drink(), 2.25 s later. Touch follows 0.4 s after that, so input is
  // off for about 2.65 s.
  ready = false;
  setTouchEnabled(false);
  grant(1, 1);
  scheduleOnce(&Pool_View::drinkExpression, 0.4f);
  holderA_->stopAllActions();
  holderB_->stopAllActions();
  // The drinking frames play on poseA_, so it takes the place of poseB_ until finish_drink() swaps
  // them back.
  poseB_->setVisible(false);
  poseA_->setVisible(true);
  poseA_->runAction(Animate::create({kDrinkingFrames[0], kDrinkingFrames[1]}, kDrinkingFrameTime));
  drinkOnTable_->setPosition(kDrinkAt);
  drinkInHand_->setPosition(kDrinkAt);
  drinkInHand_->setOpacity(0);
  drinkStep_ = 3;  // the touch that brought it is over for the drink
  scheduleOnce(&Pool_View::fade_on_water1, 1.2f);
  scheduleOnce(&Pool_View::finish_drink, 2.25f);
}

void Pool_View::drinkExpression(float) { head_->setAnimation(0, "drink(Eb)", false); }

void Pool_View::fade_on_water1(float) { SoundRules::play("juice sip.mp3"); }

void Pool_View::finish_drink(float) {
  if (PoolSetting) PoolSetting->ShowSettingPanel();
  ready = true;
  scheduleOnce(&Pool_View::TouchEnable, 0.4f);
  scheduleOnce(&Pool_View::randomAppriciation, 0.1f);
  drinkOnTable_->setVisible(true);
  drinkOnTable_->setOpacity(kDrinkBackOpacity);
  drinkInHand_->setVisible(true);
  if (PoolPart) PoolPart->ResetParticle(false, kDrinkBurstAt, 0.1f, true);
  scheduleOnce(&Pool_View::happyExpression, 0.1f);
  tube_->setOpacity(255);
  ballTarget_->setPosition(kBallTargetAt);  // its box the ball's, as ever
  SoundRules::play("GLARES.mp3");
  // The drinking frames replaced poseA_'s picture, so the chair pose is put back before it is
  // hidden, ready for the next time it shows.
  showFrame(poseA_, kChairPose);
  poseA_->setVisible(false);
  poseB_->setVisible(true);
  Character_Breathing();
  startChatter(&Pool_View::on_chair_sound);
  SoundRules::play((random32() & 1) ? "it's so refreshing.mp3" : "wow it's cool and refreshing.mp3");
}

void Pool_View::swimTo(Float f) {
  poseA_->setVisible(false);
  ready = false;
  // The wish is granted at the tap and not on arrival, so its bubble is already parked while she
  // swims.
  if (f == Ball) {
    grant(3, 3);
  } else {
    grant(2, 2);
  }
  SoundRules::play(SoundRules::kToolTap);
  SoundRules::play("jump in water.mp3");
  SoundRules::play("swim.mp3");
  if (f == Tube) {
    SoundRules::play(SoundRules::kToolTap);
    SoundRules::play("swim in water.mp3");
  }
  // A reference to the flag of the chosen float, so setting it below marks that float alone: the
  // praise is played once for each float.
  bool& chatterStarted = f == Ball ? isBallChatterStarted : isTubeChatterStarted;
  if (!chatterStarted) {
    chatterStarted = true;
    scheduleOnce(&Pool_View::randomSoundInWater, 0.3f);
  }
  head_->setVisible(false);
  poseB_->setVisible(false);
  setTouchEnabled(false);
  body_->stopAllActions();
  // Each swim begins at the same point, even when she goes straight from one float to the other.
  body_->setPosition(kSwimStart);
  const FloatStop& stop = f == Ball ? kBallStop : kTubeStop;
  const Vec2 target = f == Ball ? kBallAt : kTubeAt;
  std::vector<std::string> frames(std::begin(kSwimFrames), std::end(kSwimFrames));
  // The arrival picture is the last frame, so the animation ends on her posture for this float.
  frames.emplace_back(stop.arrivalFrame);
  body_->runAction(Animate::create(frames, kSwimFrameTime));
  Action* swim = MoveTo::create(kSwimTime, target + stop.swimOffset);
  swim->setTag(kSwimMoveTag);
  body_->runAction(swim);
  // Timed to the same length as the move, so either may finish first within a frame; body_pos1()
  // therefore places the body itself.
  scheduleOnce(&Pool_View::body_pos1, kSwimTime);
  isFloatsOpen = false;
  floatUsed = f;
  // She may be coming from the other float, which body_pos1() hid when she took it, so that one is
  // put back in its place.
  if (f == Ball) {
    tube_->setOpacity(255);
    tube_->setPosition(kTubeWaitingAt);
  } else {
    ball_->setOpacity(255);
    ballLower_->setOpacity(255);
    ballTarget_->setPosition(kBallTargetAt);
  }
}

void Pool_View::body_pos1(float) {
  ready = true;
  SoundRules::play("GLARES.mp3");
  SoundRules::play("water tube & Ball pick.mp3");
  startChatter(&Pool_View::in_water_sound);
  setTouchEnabled(false);
  scheduleOnce(&Pool_View::TouchEnable, 1);
  body_->setScale(kFloatingBodyScale.x, kFloatingBodyScale.y);
  holderA_->stopAllActions();
  // She rises 3 and swells slightly in 2 s, then sinks back in 3 s, a 5 s swell on the holder that
  // leaves the body's own position alone.
  holderA_->runAction(forever({Spawn::create({MoveTo::create(2, {0, 3}), ScaleTo::create(2, 1.01f)}),
                               Spawn::create({MoveTo::create(3, {0, 0}), ScaleTo::create(3, 1)})}));
  place_ = 1;
  // Reads floatUsed, so everything that depends on the float must come before it is reset to
  // NoFloat at the end.
  const FloatStop& stop = floatUsed == Ball ? kBallStop : kTubeStop;
  if (PoolPart) PoolPart->ResetParticle(false, stop.burstAt, 0.1f, true);
  // The swim's last step must not carry her body off from under her head again.
  body_->stopActionByTag(kSwimMoveTag);
  body_->setPosition(stop.bodyAt);
  head_->setPosition(stop.headAt);
  head_->setVisible(true);
  bubblesBeside(floatUsed == Tube);
  // The float she took disappears as a separate picture and cannot be tapped. The ball has its own
  // touch area to park; the tube is tested by its own box, so the tube itself is moved away.
  if (floatUsed == Ball) {
    ball_->setOpacity(0);
    ballLower_->setOpacity(0);
    ballTarget_->setPosition(kParked);
  } else {
    tube_->setOpacity(0);
    tube_->setPosition(kParked);
  }
  floatUsed = NoFloat;
  isFloatsOpen = true;
}

void Pool_View::fade_on_chair(float) {
  setTouchEnabled(false);
  scheduleOnce(&Pool_View::TouchEnable, 0.32f);
  // Only opacity changes here. Her body and head keep their places in the water until
  // fade_on_chair1() moves them unseen and then shows her.
  setHeadOpacity(0);
  body_->setOpacity(0);
}

void Pool_View::fade_on_chair1(float) {
  setTouchEnabled(false);
  scheduleOnce(&Pool_View::TouchEnable, 0.32f);
  startChatter(&Pool_View::on_chair_sound);
  setHeadOpacity(255);
  body_->setOpacity(255);
  poseA_->setOpacity(255);
  showFrame(body_, kBody);
  body_->setPosition(kBodyAt);
  // Undoes the floating scale set by body_pos1(); picture, position and scale must all be put
  // back, as the swim changed each of them.
  body_->setScale(kBodyScale);
  head_->setPosition(kHeadAt);
  bubblesBeside(false);
  poseA_->setPosition(kPoseAAt);
  poseA_->setScale(kPoseAScale.x, kPoseAScale.y);
  poseA_->setVisible(false);
  drinkOnTable_->setOpacity(0);
  drinkInHand_->setOpacity(kDrinkBackOpacity);
  drinkInHand_->setZOrder(kDrinkRaisedZ);
  hintHand_->stopAllActions();
  hintHand_->setOpacity(0);
  if (floatUsed == NoFloat) {
    ballTarget_->setPosition(kBallTargetAt);
    tube_->setPosition(kTubeWaitingAt);
  }
  SoundRules::play("GLARES.mp3");
  Character_Breathing();
  poseB_->setVisible(true);
}

// --- chatter -------------------------------------------------------------------------------------

void Pool_View::on_chair_sound(float) {
  // With touch off, as during a swim or a drink, this turn is skipped and not made up later; the
  // next chance comes one interval on.
  if (isTouchEnabled()) SoundRules::pickAndPlay(SoundRules::kPoolChairChatter);
}

void Pool_View::in_water_sound(float) {
  if (isTouchEnabled()) SoundRules::pickAndPlay(SoundRules::kPoolWaterChatter);
}

// exclamationId holds the last praise for a drink and is passed on so that the water praise can
// take its place. It is 0 until she has drunk.
void Pool_View::randomSoundInWater(float) { SoundRules::playReplacing(exclamationId, SoundRules::pick(SoundRules::kPoolWaterPraise)); }

void Pool_View::randomAppriciation(float) { exclamationId = SoundRules::pickAndPlayCut(SoundRules::kPoolPraise); }

void Pool_View::StartVocal(float) { SoundRules::playTogether(SoundRules::kPoolOpening); }

// --- moods ---------------------------------------------------------------------------------------

void Pool_View::eyeBlink(float) { mood_.eyeBlink(); }
// mood_ is given these members in buildPrincess() because timers need methods of the scene; the
// work itself is done in mood_.
void Pool_View::sadeyeblink(float) { mood_.sadEyeBlink(); }
void Pool_View::idleSad(float) { mood_.idleSad(); }
void Pool_View::happyExpression(float) { mood_.happyExpression(); }
void Pool_View::setAnimationVar(float) { mood_.setAnimationVar(); }
