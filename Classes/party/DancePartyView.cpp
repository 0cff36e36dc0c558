/*
 * Builds a layered beach scene and turns touches on four buttons into timed shows. A touch passes
 * through the isTouchAllowed gate to startShow, which sets off a character reaction, answers a
 * matching request pop-up, starts the sounds and hand animations, and closes the gate until a
 * timer opens it again. Pop-ups and shows meet in popupState_: viewPopup marks a request as
 * showing, startShow marks it as answered, and the checkLevelComplete poll ends the party once the
 * four are answered. The build steps must run before the timers are started, because timers and
 * shows use the stored node pointers without null checks.
 */
#include "party/DancePartyView.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "components/SoundRules.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "shell/GameGlobals.h"
#include "shell/ScreenNames.h"

using engine::Action;
using engine::Animate;
using engine::CallFunc;
using engine::DelayTime;
using engine::Event;
using engine::FadeTo;
using engine::FiniteTimeAction;
using engine::Layer;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::ParticleSystem;
using engine::RepeatForever;
using engine::RotateTo;
using engine::ScaleTo;
using engine::Scene;
using engine::Sequence;
using engine::SkeletonNode;
using engine::Spawn;
using engine::Sprite;
using engine::Touch;
using engine::random32;
using namespace party;

namespace {

// One factor for both axes, so pictures scaled by it keep their proportions when the screen
// stretches unevenly: with POSX 1.2 and POSY 1.0 it gives 1.1. Positions still use the two
// separate factors.
float meanScale() { return (POSX() + POSY()) / 2; }

/// A picture of a numbered family ("usedTopDecoLight%d.png" and its kin).
std::string numbered(const char* format, int n) {
  // The format must hold a single integer conversion; "usedTopDecoLight%d.png" with 3 gives
  // "usedTopDecoLight3.png". snprintf cuts a result longer than 63 characters instead of
  // overrunning the buffer, and the picture would then not be found under its full name.
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// The array length is deduced, so a frame table can grow or shrink without a separate count to
// keep in step.
template <size_t N>
std::vector<std::string> frames(const char* const (&files)[N]) {
  return std::vector<std::string>(files, files + N);
}

// The whole sequence restarts on each pass, so a delay among the steps is waited out again every
// time and not just before the first pass.
Action* forever(std::initializer_list<FiniteTimeAction*> steps) {
  return RepeatForever::create(Sequence::create(steps));
}

/// One half of a beach object's swing as an action.
FiniteTimeAction* swingStep(const Swing& s) {
  // A scale of 0 or less means this half does not scale, and `turns` decides whether it rotates.
  // With both set the two actions run side by side over the same time; with one set it is returned
  // without a Spawn around it. The table's scale is multiplied by the layout factors because
  // ScaleTo sets an absolute scale.
  std::vector<FiniteTimeAction*> parts;
  if (s.scale > 0) parts.push_back(ScaleTo::create(s.time, s.scale * POSX(), s.scale * POSY()));
  if (s.turns) parts.push_back(RotateTo::create(s.time, s.angle));
  if (parts.size() == 1) return parts.front();
  return Spawn::create(parts);
}

}  // namespace

// --- frame ---------------------------------------------------------------------------------------

Scene* DancePartyView::scene() { return frameScene<DancePartyView>(); }
DancePartyView* DancePartyView::create() { return createFrameLayer<DancePartyView>(); }

// Builds back to front, then starts the timers. buildCharacters has to come before mood_.start(),
// since it configures the mood family and binds its callbacks. When the frame cannot be set up
// nothing is built and no timer is started.
bool DancePartyView::init() {
  if (!initFrame({ScreenName::DancePartyView, true, HostNotice::Activity, false})) return false;
  setTouchEnabled(true);
  isTouchAllowed = true;
  I5_Height = 0;

  buildBeach();
  buildCharacters();
  buildButtons();
  buildShows();

  finishFrame();
  schedule(&DancePartyView::sunAnimation, kSunLookEvery);
  mood_.start();  // eyeBlink every 3 s; idleSad every 3 s, 101 times, the first after 15 s
  schedule(&DancePartyView::charEyeBlink, kEyeBlinkEvery);
  scheduleOnce(&DancePartyView::StartVocal, SoundRules::kOpeningLineDelay);
  scheduleOnce(&DancePartyView::viewPopup, kFirstPopupDelay);
  schedule(&DancePartyView::checkLevelComplete, kLevelCheckEvery);
  schedule(&DancePartyView::randomAnimation, kRandomAnimationEvery);
  return true;
}

// The particle layer sits at 1000, above the settings panel at 500, so the completion burst is
// drawn over the panel that opens with it. Particle is a global that checkLevelComplete uses
// later.
void DancePartyView::addPlayLayers() {
  ::Particle = ParticleSetup::create();
  addChild(::Particle, 1000);
  DanceSetting = SettingPanel::create();
  addChild(DanceSetting, 500);
  DanceSetting->setSettingPanel(true, true, 0);
}

// Creates a sprite from a table entry and returns it for callers that animate it later. The
// entry's parent decides which node holds it, so girlHead_ or boyHead_ must already exist when an
// entry names one of them. Opacity has to lie in 0 to 255, because the cast to uint8_t would wrap
// a larger value.
Sprite* DancePartyView::addPicture(const PictureDef& d) {
  Sprite* s = Sprite::create(d.picture);
  s->setAnchorPoint(d.anchor);
  s->setPosition(d.at.x * POSX(), d.at.y * POSY());
  switch (d.fit) {
    case Fit::None: break;
    case Fit::Design: s->setScale(d.k * POSX(), d.k * POSY()); break;
    case Fit::Mean: s->setScale(d.k * meanScale()); break;
  }
  s->setOpacity(static_cast<uint8_t>(d.opacity));
  Node* parent = d.parent == Parent::GirlHead ? girlHead_ : d.parent == Parent::BoyHead ? boyHead_ : this;
  parent->addChild(s, d.z);
  return s;
}

void DancePartyView::buildBeach() {
  background_ = addPicture(kBackground);
  // The frame loop is started once by this timer and then repeats by itself as an action on
  // background_.
  scheduleOnce(&DancePartyView::bg_anim, kBackgroundAnimDelay);

  sun_ = SkeletonNode::create(kSunJson, kSunAtlas, 1);
  sun_->setAnimation(0, "Ideal", true);
  sun_->setPosition(kSunAt.x * POSX(), kSunAt.y * POSY());
  sun_->setScale(POSX(), POSY());
  addChild(sun_);

  for (size_t k = 0; k < std::size(kClouds); ++k) {
    Sprite* c = Sprite::create(kCloud);
    // The start point is kept as an absolute position, so the zero-time MoveTo brings the cloud
    // back to exactly the same place and no drift error adds up over the passes.
    const Vec2 start{kClouds[k].x * POSX(), kClouds[k].y * POSY()};
    c->setPosition(start);
    c->setScale(meanScale());
    addChild(c);
    // Cloud k waits k staggers, drifts, jumps back and rests. If the stagger were 2 s, the third
    // cloud (k = 2) would wait 4 s before each drift, so the clouds have different cycle lengths
    // and keep shifting against each other.
    c->runAction(forever({DelayTime::create(kCloudStagger * static_cast<float>(k)),
                          MoveBy::create(kCloudDriftTime, {kCloudDrift.x * POSX(), kCloudDrift.y}),
                          MoveTo::create(0, start), DelayTime::create(kCloudRest)}));
  }
  addPicture(kLeftChair);
  addPicture(kRightChair);
  addPicture(kBathtub);
  addPicture(kBathWater);
  addPicture(kTap);
  for (const BeachObjectDef& o : kBeachObjects) {
    Sprite* s = Sprite::create(o.picture);
    s->setAnchorPoint(o.anchor);
    s->setPosition(o.at.x * POSX(), o.at.y * POSY());
    // A negative x scale flips the picture across its anchor, which lets one image serve both
    // sides of the beach.
    s->setScale(o.mirrored ? -POSX() : POSX(), POSY());
    addChild(s, o.z);
    s->runAction(forever({swingStep(o.there), swingStep(o.back)}));
  }
  // The spa's last choice of lights or tub design; none when nothing was chosen there.
  if (topLightNo != 0) {
    // The table entry is constant, so a copy takes the numbered file name. The copy holds a bare
    // pointer into lightsFile, which must therefore stay alive until addPicture has returned; a
    // temporary string here would leave the pointer dangling.
    PictureDef lights = kDanglingLights;
    const std::string lightsFile = numbered(kDanglingLights.picture, topLightNo);
    lights.picture = lightsFile.c_str();
    danglingLights_ = addPicture(lights);
    PictureDef design = kTubDesign;
    const std::string designFile = numbered(kTubDesign.picture, topLightNo);
    design.picture = designFile.c_str();
    tubDesign_ = addPicture(design);
  }
}

// Creates each head layer before the pictures that may be placed in it, then keeps pointers to the
// parts that move later: eyelids, right hands and skeletons. Sibling pictures with equal z are
// drawn in the order they are added, so moving a line here can change what covers what.
void DancePartyView::buildCharacters() {
  addPicture(kGirlBody);
  girlHead_ = Layer::create();
  girlHead_->setAnchorPoint(kHeadLayerAnchor);
  girlHead_->setPosition(kHeadLayerAt.x * POSX(), kHeadLayerAt.y * POSY());
  addChild(girlHead_, kGirlHeadZ);
  for (const PictureDef& d : kGirlEyeWhites) addPicture(d);
  // The eyeballs of both characters go into the one pupils_ object, so a single followA or
  // glideHome call moves the girl's and the boy's eyes together.
  for (const PictureDef& d : kGirlEyeballs) pupils_.addPupil(addPicture(d));
  addPicture(kGirlFace);
  addPicture(kGirlLips);
  girlEyelids_ = addPicture(kGirlEyelids);
  addPicture(kGirlHair);

  princess_ = SkeletonNode::create(kPrincess.json, kPrincess.atlas, 1);
  princess_->setAnimation(0, kPrincess.firstAnimation, true);
  princess_->setPosition(kPrincess.at.x * POSX(), kPrincess.at.y * POSY());
  princess_->setScale(kPrincess.k * POSX(), kPrincess.k * POSY());
  addChild(princess_, kPrincess.z);
  boy_ = SkeletonNode::create(kBoy.json, kBoy.atlas, 1);
  boy_->setAnimation(0, kBoy.firstAnimation, true);
  boy_->setPosition(kBoy.at.x * POSX(), kBoy.at.y * POSY());
  boy_->setScale(kBoy.k * POSX(), kBoy.k * POSY());
  addChild(boy_, kBoy.z);

  addPicture(kGirlLeftHand);
  girlRightHand_ = addPicture(kGirlRightHand);
  addPicture(kBoyBody);
  boyRightHand_ = addPicture(kBoyRightHand);
  boyHead_ = Layer::create();
  boyHead_->setAnchorPoint(kHeadLayerAnchor);
  boyHead_->setPosition(kHeadLayerAt.x * POSX(), kHeadLayerAt.y * POSY());
  addChild(boyHead_, kBoyHeadZ);
  for (const PictureDef& d : kBoyEyeWhites) addPicture(d);
  for (const PictureDef& d : kBoyEyeballs) pupils_.addPupil(addPicture(d));
  addPicture(kBoyFace);
  boyEyelids_ = addPicture(kBoyEyelids);
  addPicture(kBoyNose);
  addPicture(kBoyLips);

  // The family drives the princess; the boy joins her reactions, random looks and frame blinks.
  mood_.addCharacter(princess_);
  mood_.configure({kInactivityDelay, MoodFamily::kSilentLookAround, nullptr});
  // The mood family gets these as member pointers of this view. The one-line callbacks near the
  // end of the file exist for that purpose and pass the call straight back to mood_, so their
  // signatures must keep the float parameter.
  mood_.bind(this, &DancePartyView::eyeBlink, &DancePartyView::sadeyeblink, &DancePartyView::idleSad,
             &DancePartyView::setAnimationVar, &DancePartyView::happyExpression);
}

// Array index i belongs to Show value i + 1, which is why button(), popup() and popupState()
// subtract 1. The order of kButtons must match the order of the Show values.
void DancePartyView::buildButtons() {
  const float sm = meanScale();
  for (int i = 0; i < kShowCount; ++i) {
    const ButtonDef& b = kButtons[i];
    Sprite* s = Sprite::create(b.picture);
    s->setAnchorPoint(b.anchor);
    s->setPosition(b.at.x * POSX(), b.at.y * POSY());
    s->setScale(b.k * sm);
    addChild(s, b.z);
    if (b.idle == Idle::Rock) {
      // Rocking buttons swing between two angles, the others pulse between two scales. The pulse
      // values are multiplied by sm because ScaleTo sets an absolute scale and would otherwise
      // undo the fit to the screen.
      s->runAction(forever({RotateTo::create(b.time, b.a), RotateTo::create(b.time, b.b)}));
    } else {
      s->runAction(forever({ScaleTo::create(b.time, b.a * sm), ScaleTo::create(b.time, b.b * sm)}));
    }
    buttons_[static_cast<size_t>(i)] = s;
    // The waves belong to the radio button and are added right after it. They start hidden and
    // stopped; activityDance shows and restarts them.
    if (i == DancingLights - 1) {
      musicWaves_ = ParticleSystem::create(kMusicWaves);
      musicWaves_->setPosition(kMusicWavesAt.x * POSX(), kMusicWavesAt.y * POSY());
      musicWaves_->setScale(kMusicWavesK * sm);
      musicWaves_->setVisible(false);
      musicWaves_->stopSystem();
      addChild(musicWaves_, kMusicWavesZ);
    }
  }
}

// Prepares the show pictures once, with strings and balloons invisible, so that a show merely has
// to fade them in. The strings_ and balloons_ arrays have three places, so kBalloons must not hold
// more than three entries.
void DancePartyView::buildShows() {
  const float sm = meanScale();
  for (size_t i = 0; i < std::size(kBalloons); ++i) {
    const BalloonDef& b = kBalloons[i];
    Sprite* string = Sprite::create(kBalloonString);
    string->setAnchorPoint(kFoot);
    string->setPosition(b.stringAt.x * POSX(), b.stringAt.y * POSY());
    string->setScale(sm);
    string->setRotation(b.stringAngle);
    string->setOpacity(0);
    addChild(string, b.stringZ);
    strings_[i] = string;
  }
  for (size_t i = 0; i < std::size(kBalloons); ++i) {
    const BalloonDef& b = kBalloons[i];
    Sprite* balloon = Sprite::create(b.picture);
    // The balloon is a child of its string, so this position is in the string's own space and
    // takes no layout factor: the string's position, scale and rotation already carry over to it.
    balloon->setPosition(b.at);
    balloon->setRotation(b.angle);
    balloon->setOpacity(0);
    strings_[i]->addChild(balloon, kBalloonZ);
    balloons_[i] = balloon;
  }
  dancingLights_ = addPicture(kDancingLights);
}

void DancePartyView::keyBackClicked() { activityBackKey(); }
void DancePartyView::TouchEnable(float) { setTouchEnabled(true); }

// Compares the direct parent with the running scene, so it is false while the view has no parent
// or another scene, such as a transition, is the running one. Timed sounds and the completion
// check ask it first.
bool DancePartyView::isShown() const {
  return getParent() && getParent() == engine::Director::shared().runningScene();
}

// --- touches -------------------------------------------------------------------------------------

void DancePartyView::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  // The gate is read once, before the loop. startShow closes it, but the remaining buttons are
  // still tested, so one touch on two overlapping boxes starts both shows.
  if (!isTouchAllowed) return;
  // Every button whose box holds the touch starts its show, in this order.
  for (Show s : {Drinks, Pow, Balloons, DancingLights}) {
    if (button(s)->boundingBox().containsPoint(p)) startShow(s);
  }
}

void DancePartyView::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  // The eyes follow without regard to isTouchAllowed, so they keep reacting to the finger while a
  // show has the buttons locked.
  charEyeRotateStart(p);
  engine::log("posX== %3.0f,posy== %3.0f ", p.x, p.y);
}

void DancePartyView::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) {
  recordTouch(touches);
  charEyeRotateStop();
}

void DancePartyView::charEyeRotateStart(Vec2 point) { pupils_.followA(point); }
void DancePartyView::charEyeRotateStop() { pupils_.glideHome(); }

// Plays the show's reaction on the boy and the princess. While the mood family is busy it does
// nothing, and the show itself still goes on, because startShow does not depend on the result. The
// boy's one-shot animation is followed by a queued looping "Idle", so he does not freeze on its
// last frame.
void DancePartyView::react(Show s) {
  if (mood_.busy()) return;
  const char* x = kReactions[s - 1];
  boy_->setAnimation(0, x, false);
  boy_->addAnimation(0, "Idle", true, 0);
  mood_.reactKeepingTimers(x, MoodFamily::Play::OnceThenIdle);  // busy, and cleared every 1.8 s
  mood_.resetSadTimer();
  if (s != Drinks) mood_.restartBlink();
}

// Common entry of the four shows: reaction first, then the pop-up bookkeeping, sounds, animations
// and the touch lock.
void DancePartyView::startShow(Show s) {
  react(s);
  int& state = popupState_[static_cast<size_t>(s - 1)];
  // A request counts as answered only if it is on screen when its show starts; a show played
  // before its pop-up appeared leaves the state alone and must be played again later. Scheduling
  // viewPopup here, and not on a fixed timer, keeps a second request from appearing while one is
  // unanswered.
  if (state == kShowing) {
    state = kAnswered;
    popup(s)->setVisible(false);
    schedule(&DancePartyView::viewPopup, kPopupRetry);
  }
  switch (s) {
    case Drinks:
      SoundRules::play(SoundRules::kToolTap);
      activityDrinking();
      break;
    case Pow:
      SoundRules::play(SoundRules::kToolTap);
      activityPow();
      break;
    case Balloons:
      // vocalDelay runs later and has no argument for the show, so the choice is handed over in
      // this member. If balloons and dancing lights start from the same touch, the later case
      // overwrites it with 2.
      musicVoiceChoice = 1;
      scheduleOnce(&DancePartyView::vocalDelay, kVocalDelay);
      SoundRules::play(kBalloonsCheer);
      SoundRules::play(SoundRules::kToolTap);
      activityBallon();
      break;
    case DancingLights:
      musicVoiceChoice = 2;
      scheduleOnce(&DancePartyView::vocalDelay, kVocalDelay);
      // The stored id is the handle for stopping this sound, so the earlier one is stopped before
      // its id is replaced.
      SoundRules::stop(dancingLightSoundId_);
      dancingLightSoundId_ = SoundRules::play(kDancingLightSound);
      SoundRules::play(SoundRules::kToolTap);
      SoundRules::play(kWonderfulMusic);
      activityDance();
      break;
  }
  // The lock lasts for a time taken from kTouchBack for this show, after which setTouchON opens
  // the gate again.
  isTouchAllowed = false;
  scheduleOnce(&DancePartyView::setTouchON, kTouchBack[s - 1]);
}

// --- shows ---------------------------------------------------------------------------------------

void DancePartyView::dance(Sprite* hand, const HandDance& d, FiniteTimeAction* then) {
  // Strings the frames together as intro, the loop `times` times, then the tail, skipping null
  // entries so shorter lists fit the fixed arrays. With 2 intro frames, a loop of 4 played 3 times
  // and 1 tail frame this makes 2 + 12 + 1 = 15 frames, or 1.5 s at 0.1 s a frame, after the
  // delay.
  std::vector<std::string> shown;
  for (const char* f : d.intro)
    if (f) shown.emplace_back(f);
  for (int i = 0; i < d.times; ++i)
    for (const char* f : d.loop)
      if (f) shown.emplace_back(f);
  for (const char* f : d.tail)
    if (f) shown.emplace_back(f);
  std::vector<FiniteTimeAction*> steps{DelayTime::create(d.delay), Animate::create(shown, d.frameTime)};
  if (then) steps.push_back(then);
  // A hand still busy with an earlier show is stopped first; two running frame animations would
  // keep overwriting each other's picture. A stopped sequence also loses its `then` step.
  hand->stopAllActions();
  hand->runAction(Sequence::create(steps));
}

void DancePartyView::noise(const Noise& n, void (DancePartyView::*member)(float)) {
  // The scheduler's repeat count excludes the first run, hence the minus 1: a noise of 3 times
  // passes 2 and is heard three times, first after n.first and then n.every apart.
  schedule(member, n.every, n.times - 1, n.first);
}

void DancePartyView::activityDrinking() {
  noise(kCheers, &DancePartyView::soundCheers);
  dance(boyRightHand_, kBoyDrinks);
  dance(girlRightHand_, kGirlDrinks);
}

void DancePartyView::activityPow() {
  scheduleOnce(&DancePartyView::handZorder, kHandAboveAt);
  noise(kBugle, &DancePartyView::soundAirPow);
  dance(boyRightHand_, kBoyPow);
  // The hand goes back behind when the girl's frames end. The timer below does the same, so the
  // order is restored even if another show stops this sequence before its last step. Setting the
  // same z twice changes nothing.
  dance(girlRightHand_, kGirlPow, CallFunc::create([this] { setOrder(); }));
  scheduleOnce(&DancePartyView::setOrder, kHandBehindAt);
}

// Earlier sequences on hands, strings and balloons are stopped before new ones start, so a replay
// begins cleanly at any point of the previous run.
void DancePartyView::activityBallon() {
  boyRightHand_->stopAllActions();
  girlRightHand_->stopAllActions();
  for (Sprite* s : strings_) s->stopAllActions();
  for (Sprite* b : balloons_) b->stopAllActions();
  for (Sprite* s : strings_) {
    s->runAction(Sequence::create({FadeTo::create(0.01f, 255), DelayTime::create(kStringShown), FadeTo::create(0.01f, 0)}));
  }
  noise(kBalloonPop, &DancePartyView::soundBalloonPop);
  dance(boyRightHand_, kBoyBalloons);
  dance(girlRightHand_, kGirlBalloons);
  for (size_t i = 0; i < std::size(kBalloons); ++i) {
    const BalloonDef& d = kBalloons[i];
    Sprite* b = balloons_[i];
    // A run stopped during the burst can leave the balloon enlarged, so the scale is put back
    // before it becomes visible.
    b->setScale(1);
    // Shows the balloon, waits its own delay, swaps in the burst picture, grows and fades out. The
    // whole picture and the scale of 1 are restored after the fade, while the balloon is
    // invisible, which leaves it ready for the next show.
    b->runAction(Sequence::create({
        FadeTo::create(0.01f, 255),
        DelayTime::create(d.wait),
        Animate::create({d.burst}, kBurstFrame),
        ScaleTo::create(kBurstGrowTime, kBurstGrow),
        FadeTo::create(kBurstFade, 0),
        Animate::create({d.picture}, kBurstFrame),
        ScaleTo::create(0.01f, 1),
    }));
  }
}

void DancePartyView::activityDance() {
  const float sm = meanScale();
  boyRightHand_->stopAllActions();
  girlRightHand_->stopAllActions();
  dancingLights_->stopAllActions();
  musicWaves_->setVisible(true);
  musicWaves_->resetSystem();
  scheduleOnce(&DancePartyView::stopRadioParticle, kMusicStopsAt);

  Sprite* radio = button(DancingLights);
  // The idle pulse has to stop first, as it would fight with the shaking over the same scale. The
  // two endless loops that follow can run together because one changes scale and the other
  // rotation; stopRadioParticle ends them.
  radio->stopAllActions();
  radio->runAction(forever({ScaleTo::create(kRadioShakeScaleTime, kRadioShakeScale * sm),
                            ScaleTo::create(kRadioShakeScaleTime, kButtons[DancingLights - 1].k * sm)}));
  radio->runAction(forever({RotateTo::create(kRadioShakeAngleTime, kRadioShakeAngle),
                            RotateTo::create(kRadioShakeAngleTime, -kRadioShakeAngle)}));

  // Waits of 0 are left out of the sequence. The rotation is applied to the head layer, so the
  // parts placed in it turn as one piece.
  std::vector<FiniteTimeAction*> nod;
  for (const Nod& n : kBoyNod) {
    if (n.wait > 0) nod.push_back(DelayTime::create(n.wait));
    nod.push_back(RotateTo::create(n.time, n.angle));
  }
  boyHead_->stopAllActions();
  boyHead_->runAction(Sequence::create(nod));

  dancingLights_->runAction(Sequence::create({
      FadeTo::create(0.01f, 255),
      DelayTime::create(kDancingLightsDelay),
      Animate::create(frames(kDancingLightFrames), kDancingLightsFrameTime),
      FadeTo::create(kDancingLightsFade, 0),
  }));
  SoundRules::stop(danceMusicId_);
  danceMusicId_ = SoundRules::play(kDanceMusic);
  dance(boyRightHand_, kBoyDance);
  dance(girlRightHand_, kGirlDance);
}

// A party left through the settings panel fades out for 1.5 s with its timers still running: its
// noises keep quiet then, so nothing of the party is heard on the map.
void DancePartyView::soundCheers(float) {
  if (isShown()) SoundRules::play(kCheers.file);
}
void DancePartyView::soundAirPow(float) {
  if (isShown()) SoundRules::play(kBugle.file);
}
void DancePartyView::soundBalloonPop(float) {
  if (isShown()) SoundRules::play(kBalloonPop.file);
}

void DancePartyView::handZorder(float) { reorderChild(girlRightHand_, kHandAboveZ); }
void DancePartyView::setOrder(float) { reorderChild(girlRightHand_, kHandBehindZ); }

// Ends the radio's part of the dance: both sounds, the waves and the shaking. The ids are cleared
// to 0, meaning nothing is playing, so a later stop cannot act on an old id.
void DancePartyView::stopRadioParticle(float) {
  if (danceMusicId_ != 0) SoundRules::stop(danceMusicId_);
  danceMusicId_ = 0;
  SoundRules::stop(dancingLightSoundId_);
  dancingLightSoundId_ = 0;
  musicWaves_->stopSystem();
  musicWaves_->setVisible(false);
  radioBreathes();  // its rotation stays where the shaking left it
}

// Brings back the idle pulse given to the radio in buildButtons, using the same table values. The
// endless shaking must be stopped first, since it would not finish by itself.
void DancePartyView::radioBreathes() {
  const ButtonDef& b = kButtons[DancingLights - 1];
  const float sm = meanScale();
  Sprite* radio = button(DancingLights);
  radio->stopAllActions();
  radio->runAction(forever({ScaleTo::create(b.time, b.a * sm), ScaleTo::create(b.time, b.b * sm)}));
}

void DancePartyView::setTouchON(float) { isTouchAllowed = true; }

// --- timers --------------------------------------------------------------------------------------

void DancePartyView::bg_anim(float) {
  background_->runAction(RepeatForever::create(Animate::create(frames(kBackgroundFrames), kBackgroundFrameTime)));
}

void DancePartyView::sunAnimation(float) { MoodFamily::playThenLoop(sun_, "Lookaround", "Ideal"); }

void DancePartyView::charEyeBlink(float) {
  MoodFamily::frameBlink(girlEyelids_, {kGirlBlink});
  MoodFamily::frameBlink(boyEyelids_, {kBoyBlink, kBoyBlinkDelay, true});
}

void DancePartyView::randomAnimation(float) {
  // The mask yields 0 to 3, so kRandomAnimations needs at least four rows. The picks are queued
  // behind what is playing and do not cut it off; both characters take theirs from the same row.
  const RandomPair& r = kRandomAnimations[random32() & 3];
  boy_->addAnimation(0, r.boy, false, 0);
  princess_->addAnimation(0, r.princess, false, 0);
}

// Draws a show at random and puts up its request if it has not appeared before. The princess looks
// up and the mood timers restart on every run, even when the draw hits a used request.
void DancePartyView::viewPopup(float) {
  mood_.resetSadTimer();
  mood_.restartBlink();
  princess_->setAnimation(0, kPopupLook, true);
  princess_->addAnimation(0, "Idle", true, 0);

  // The low two bits give 0 to 3, plus 1 a Show value of 1 to 4. With three requests used up, a
  // run has a 1 in 4 chance of hitting the last one, so several retries may pass before it
  // appears.
  const int n = static_cast<int>(random32() & 3) + 1;
  int& state = popupState_[static_cast<size_t>(n - 1)];
  if (state != kNeverShown) return;  // a repeating schedule tries again at its next run
  state = kShowing;
  Sprite* p = Sprite::create(kPopups[n - 1]);
  p->setPosition(kPopupAt.x * POSX(), kPopupAt.y * POSY());
  p->setScale(POSX(), POSY());
  addChild(p, 0);
  popups_[static_cast<size_t>(n - 1)] = p;
  engine::log("popup=%d", n);
  // Ends the retries once a request is up; startShow schedules them again when it is answered.
  unschedule(&DancePartyView::viewPopup);
}

void DancePartyView::checkLevelComplete(float) {
  // isPartyComplete makes the ending run once although the timer goes on polling. While the scene
  // is not the running one the check waits, so the burst and the line are not spent during a
  // transition.
  if (isPartyComplete || !isShown()) return;
  for (int s : popupState_)
    if (s != kAnswered) return;
  isPartyComplete = true;
  SoundRules::playCut(SoundRules::kDanceCompletionLine);
  stopAllActions();
  // That also stops a banner squeeze half-way: the view takes the host's last squeeze at once.
  ScaleMyView_Init();
  ::Particle->ResetParticle(true, {0, 0}, kCompletionBurstDelay, false);
  SoundRules::play(SoundRules::kEndingBurst);
  DanceSetting->OpenSettingPanel();
}

// --- moods and lines -----------------------------------------------------------------------------

void DancePartyView::eyeBlink(float) { mood_.eyeBlink(); }
void DancePartyView::sadeyeblink(float) { mood_.sadEyeBlink(); }
void DancePartyView::idleSad(float) { mood_.idleSad(); }
void DancePartyView::happyExpression(float) { mood_.happyExpression(); }
void DancePartyView::setAnimationVar(float) { mood_.setAnimationVar(); }

void DancePartyView::StartVocal(float) {
  if (isShown()) SoundRules::playTogether(SoundRules::kDanceOpening);
}

// Speaks the line for the show noted in musicVoiceChoice. The balloon praise is said once per
// party, and its flag is set only when the line is really played, so a call while the view is not
// shown does not use it up. The music line may come with each dance.
void DancePartyView::vocalDelay(float) {
  if (!isShown()) return;
  if (musicVoiceChoice == 1) {
    if (isBalloonPraiseSaid) return;
    isBalloonPraiseSaid = true;
    SoundRules::play(SoundRules::kDanceBalloonsLine);
  } else if (musicVoiceChoice == 2) {
    SoundRules::pickAndPlay(SoundRules::kDanceMusic);
  }
}
