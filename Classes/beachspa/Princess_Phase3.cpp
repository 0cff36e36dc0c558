/*
 * Runs a beach visit in five steps: filling a bath from a tap, a hair pack, a face mask,
 * decorations and a snack. init builds the nodes up front and leaves those of later steps parked
 * aside, hidden, dimmed or at scale 0, and stepNumber_ then tells the shared members which step
 * they serve. Touches go to the tap or to the ToolPlay table filled in setUpTools, and to the
 * decoration and next buttons. A finished tool calls a completion member, which books the next
 * stage with scheduleOnce, so the order of the visit lies in those timers. The opacity of the
 * water drops is both what the child sees and the record of how far washing and drying have got.
 */
#include "beachspa/Princess_Phase3.h"

#include <cstdio>
#include <string>

#include "components/HintAnimation.h"
#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "components/SkeletonSprite.h"
#include "components/SoundRules.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "shell/GameGlobals.h"
#include "shell/SceneRoutes.h"
#include "shell/ScreenNames.h"

using namespace engine;
using namespace beachspa;

namespace {

// The average of the two screen factors, for pictures that must keep their proportions: factors of
// 2 and 1 give 1.5 on both axes.
float meanScale() { return (POSX() + POSY()) / 2; }

// Turns design units into screen units. It multiplies and adds no origin, so it serves offsets
// such as a bob or a drift as well as positions.
Vec2 scaled(Vec2 p) { return {p.x * POSX(), p.y * POSY()}; }

// The steps must bring the node back to where it began, by an opposite move or an absolute one, or
// it creeps a little further with each round.
Action* forever(std::initializer_list<FiniteTimeAction*> steps) {
  return RepeatForever::create(Sequence::create(steps));
}

// Names longer than 63 characters are cut off by snprintf, which would ask for a picture or sound
// that does not exist.
std::string numbered(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

std::string numbered(const char* format, int a, int b) {
  char name[64];
  std::snprintf(name, sizeof name, format, a, b);
  return name;
}

/// A move through `points` (the first one jumped to), `each` seconds a leg.
FiniteTimeAction* strokes(std::span<const Vec2> points, float each) {
  // The list must hold at least one point, because front() is read without a check. With n points
  // the stroke takes (n - 1) · each seconds: five points at 0.3 s take 1.2 s.
  std::vector<FiniteTimeAction*> legs;
  legs.push_back(MoveTo::create(0, scaled(points.front())));
  for (size_t i = 1; i < points.size(); ++i) legs.push_back(MoveTo::create(each, scaled(points[i])));
  return Sequence::create(legs);
}

/// A tool's way back to its place: shrinks to `scale` while it glides there with an overshoot.
FiniteTimeAction* glideHome(Vec2 home, Vec2 scale) {
  // The place and the scale are used as they come, so the caller passes screen units and a scale
  // that already includes the screen factors.
  return Sequence::create({Spawn::create({ScaleTo::create(kToolHomeTime, scale.x, scale.y),
                                          EaseBackOut::create(MoveTo::create(kToolHomeTime, home))}),
                           DelayTime::create(0.01f)});
}

/// A brush's way back to its button: scale 0 in 0.4 s while moving there in 0.2 s.
FiniteTimeAction* brushHome(Vec2 to) {
  // The two parts run side by side and the whole lasts as long as the longer one: the brush
  // arrives after 0.2 s and goes on shrinking on the spot until 0.4 s.
  return Spawn::create({ScaleTo::create(0.4f, 0), MoveTo::create(0.2f, to)});
}



}  // namespace

// --- frame ---------------------------------------------------------------------------------------

Scene* Princess_Phase3::scene() { return frameScene<Princess_Phase3>(); }
Princess_Phase3* Princess_Phase3::create() { return createFrameLayer<Princess_Phase3>(); }

bool Princess_Phase3::init() {
  if (!initFrame({ScreenName::Princess_Phase3, true, HostNotice::Activity, true})) return false;
  // update reads bathWater_, which buildBathAndTap creates further down, so the building must be
  // finished before the first frame runs.
  scheduleUpdate();
  snackKind = 0;
  // The towel and the shower take ++raiseCounter as their z order when picked up, so the one taken
  // last is drawn over the other.
  raiseCounter = kFirstRaise;
  I5_Height = 0;

  // touchDecoration asks this guard for a line of praise; randomAppriciations speaks it and
  // vocalOnmanage clears the guard again.
  praise_.bind(this, &Princess_Phase3::randomAppriciations, &Princess_Phase3::vocalOnmanage);
  towelSound_.bind(this, &Princess_Phase3::setIsSFX);

  buildScenery();
  scheduleOnce(&Princess_Phase3::bg_anim, kBackgroundAnimDelay);
  buildFigure();
  // Drawn once per visit: the minimum plus a whole number of seconds below the spread. A spread of
  // 3 would add 0, 1 or 2.
  eyelidInterval_ = kEyelidEveryMin + static_cast<float>(random32() % kEyelidEverySpread);
  schedule(&Princess_Phase3::eye_animation_girl, eyelidInterval_);
  buildPrincessAndSun();
  // Must follow buildPrincessAndSun, because the drops become children of the face sprite made
  // there.
  buildWaterDrops();
  buildBathAndTap();
  buildBeachObjects();
  buildTools();
  // Comes after the builders because the table stores plain pointers to the tools, their targets
  // and the figure's lips; set up earlier, it would keep null pointers.
  setUpTools();

  stepNumber_ = 1;
  // Touch stays off until TouchEnable runs after kTouchDelay. The step number is set just before,
  // as the first hand hint looks up its place by it.
  setTouchEnabled(false);
  finishFrame();

  schedule(&Princess_Phase3::sunAnimation, kSunEvery);
  mood_.start();
  scheduleOnce(&Princess_Phase3::TouchEnable, kTouchDelay);
  scheduleOnce(&Princess_Phase3::StartVocal, SoundRules::kOpeningLineDelay);
  scheduleOnce(&Princess_Phase3::handIndicationView, kFirstHintDelay);
  return true;
}

void Princess_Phase3::addPlayLayers() {
  BeachPart = ParticleSetup::create();
  // The round hint lies at 1000, above the particles and the settings panel at 500, so neither can
  // cover it.
  addChild(BeachPart, 500);
  HintPhase3 = HintAnimation::create();
  addChild(HintPhase3, 1000);
  BeachSetting = SettingPanel::create();
  addChild(BeachSetting, 500);
  BeachSetting->setSettingPanel(true, true, 0);
}

// Takes an unused time argument so that it can be booked with scheduleOnce; the step changes and
// touchOffFor rely on it to give touch back.
void Princess_Phase3::TouchEnable(float) { setTouchEnabled(true); }

void Princess_Phase3::keyBackClicked() { activityBackKey(); }

// --- building ------------------------------------------------------------------------------------

Sprite* Princess_Phase3::addPicture(const PictureDef& d, Node* parent) {
  Sprite* s = Sprite::create(d.picture);
  s->setAnchorPoint(d.anchor);
  s->setPosition(scaled(d.at));
  // Design stretches each axis by its own factor, Mean scales both alike so that round things stay
  // round, and None leaves the scale to the caller, as for the brushes that start at 0.
  switch (d.fit) {
    case Fit::Design:
      s->setScale(POSX(), POSY());
      break;
    case Fit::Mean:
      s->setScale(meanScale());
      break;
    case Fit::None:
      break;
  }
  (parent ? parent : this)->addChild(s, d.z);
  return s;
}

Sprite* Princess_Phase3::addArrivingTool(const ToolDef& t) {
  Sprite* s = addPicture({t.picture, t.home, t.z, Fit::Design});
  // Parks the tool kArrivalOffset design units beside its home. The caller keeps the home
  // separately, since the node's own position no longer tells where it has to land.
  s->setPosition(s->getPosition().x + kArrivalOffset * POSX(), s->getPosition().y);
  return s;
}

void Princess_Phase3::buildScenery() {
  background_ = addPicture(kBackground);
  for (size_t k = 0; k < std::size(kCloudStarts); ++k) {
    Sprite* c = addPicture({kCloud, kCloudStarts[k], 0, Fit::Mean});
    // The drift is relative but the jump back is absolute, so a cloud restarts from exactly its
    // own place and rounding cannot add up.
    const Vec2 start = c->getPosition();
    // The wait is part of every cycle: the clouds cross every 12, 15 and 18 s.
    c->runAction(forever({DelayTime::create(kCloudStagger * static_cast<float>(k)),
                          MoveBy::create(kCloudDriftTime, scaled(kCloudDrift)),
                          MoveTo::create(0, start)}));
    clouds_.push_back(c);
  }
  eatingSparkle_ = ParticleSystem::create(kEatingSparkle);
  eatingSparkle_->setPosition(scaled(kEatingSparkleAt));
  // Created stopped, so nothing sparkles until eatingExpression resets it at a bite.
  eatingSparkle_->stopSystem();
  addChild(eatingSparkle_, kEatingSparkleZ);
  addPicture(kLeftChair);
  addPicture(kRightChair);
  addPicture(kBathtub);
}

void Princess_Phase3::buildFigure() {
  layerA_ = Layer::create();
  layerB_ = Layer::create();
  for (Node* holder : {layerA_, layerB_}) {
    // Breathing scales the holders about their anchor. With it at the bottom centre the figure
    // swells upwards and its base stays put.
    holder->setAnchorPoint({0.5f, 0});
    holder->setPosition({0, 0});
  }
  addChild(layerA_, kFigureLayerAZ);
  addChild(layerB_, kFigureLayerBZ);
  for (int i = 0; i < kFigurePartCount; ++i) {
    // The loop index is also the name used later (Eyelids, Lips, LeftEyeball), so the rows of
    // kFigure must stay in the order of those names.
    const FigurePartDef& d = kFigure[i];
    figure_[static_cast<size_t>(i)] =
        addPicture({d.picture, d.at, d.z, Fit::Design, d.anchor}, d.holder == Holder::A ? layerA_ : layerB_);
  }
  pupils_.addPupil(figure_[LeftEyeball]);
  pupils_.addPupil(figure_[RightEyeball]);
}

void Princess_Phase3::buildPrincessAndSun() {
  girl_ = SkeletonNode::create(kPrincessJson, kPrincessAtlas, 1);
  girl_->setAnimation(0, "Idle", true);
  girl_->setScale(kPrincessScale * POSX(), kPrincessScale * POSY());
  girl_->setPosition(scaled(kPrincessAt));
  addChild(girl_, kPrincessZ);

  mood_.addCharacter(girl_);
  mood_.configure({kInactivityDelay, MoodFamily::kSilentLookAround, nullptr});
  // The mood family is handed this scene and five of its members. Those members, further down, do
  // nothing but call back into mood_, so mood logic belongs there and not here.
  mood_.bind(this, &Princess_Phase3::eyeBlink, &Princess_Phase3::sadeyeblink, &Princess_Phase3::idleSad,
             &Princess_Phase3::setAnimationVar, &Princess_Phase3::happyExpression);

  faceSprite_ = SkeletonSprite::create(kFaceSpritePicture, girl_);
  if (!faceSprite_) {
    // Without its picture the face sprite has no size; an empty one still carries the drops.
    log("Princess_Phase3: the face sprite picture %s is missing", kFaceSpritePicture);
    faceSprite_ = SkeletonSprite::create();
    girl_->addChild(faceSprite_);
  }
  faceSprite_->AttachBone(kFaceBone, 0, 0);
  faceSprite_->setAnchorPoint(kFaceSpriteAnchor);
  // The sprite is a carrier: its own picture stays invisible, while the drops, the hair pack and
  // the face mask hang on it as children with opacities of their own and follow her face.
  faceSprite_->setOpacity(0);

  sun_ = SkeletonNode::create(kSunJson, kSunAtlas, 1);
  sun_->setAnimation(0, "Ideal", true);
  sun_->setScale(POSX(), POSY());
  sun_->setPosition(scaled(kSunAt));
  addChild(sun_);
}

void Princess_Phase3::buildWaterDrops() {
  auto drop = [this](Vec2 at, float scale) {
    Sprite* d = Sprite::create(kWaterDrop);
    // The place is in the face sprite's own space, not design units, so it is not passed through
    // scaled().
    d->setPosition(at);
    d->setScale(scale);
    // Opacity 0 means dry and not yet washed. The shower raises it and the towel lowers it, and
    // towelHandIndi reads it to choose between the two.
    d->setOpacity(0);
    faceSprite_->addChild(d, kDropZ);
    return d;
  };
  // Two separate sets: stepDrops hands out the large ones for the hair step and the small ones for
  // the face mask step.
  for (int i = 0; i < kLargeDropCount; ++i) largeDrops_[static_cast<size_t>(i)] = drop(kLargeDrops[i], 1);
  for (int i = 0; i < kSmallDropCount; ++i) smallDrops_[static_cast<size_t>(i)] = drop(kSmallDrops[i], kSmallDropScale);
}

void Princess_Phase3::buildBathAndTap() {
  waterFill_ = addPicture(kWaterFill);
  // Height 0 is the empty bath. openTap scales both water pictures up to POSY, and update and
  // ccTouchesBegan read the level back from bathWater_'s vertical scale.
  waterFill_->setScale(kWaterWidth * POSX(), 0);
  bathWater_ = addPicture(kBathWater);
  bathWater_->setScale(kWaterWidth * POSX(), 0);
  waterStream_ = addPicture(kWaterStream);
  waterStream_->setScale(POSX(), 0);
  tap_ = addPicture(kTap);
  tubDesign_ = addPicture(kTubDesign);
  // The breathing starts now although the picture is hidden, so touchDecoration needs only to swap
  // the texture and show it.
  tubDesign_->setVisible(false);
  tubDesign_->runAction(forever({ScaleTo::create(kTubDesignBreathTime, kTubDesignBreath * POSX(), kTubDesignBreath * POSY()),
                                 ScaleTo::create(kTubDesignBreathTime, POSX(), POSY())}));
}

void Princess_Phase3::buildBeachObjects() {
  for (const BeachObjectDef& o : kBeachObjects) {
    Sprite* s = addPicture({o.picture, o.at, o.z, Fit::Design, o.anchor});
    if (o.mirrored) s->setScale(-POSX(), POSY());
    // Builds one half of an object's idle: a scale, a turn or both at once. A table row must set
    // at least one of scales and rotates, since otherwise a null action would go into the
    // sequence.
    auto half = [&o](float scale, float angle) -> FiniteTimeAction* {
      // A scale to k·sx is uniform: both axes to the same value.
      FiniteTimeAction* grow = o.scales ? ScaleTo::create(o.time, scale * POSX()) : nullptr;
      FiniteTimeAction* turn = o.rotates ? RotateTo::create(o.time, angle) : nullptr;
      if (grow && turn) return Spawn::create({grow, turn});
      return grow ? grow : turn;
    };
    s->runAction(forever({half(o.s1, o.r1), half(o.s2, o.r2)}));
  }
}

void Princess_Phase3::buildTools() {
  hairShelf_ = addArrivingTool(kHairShelf);
  hairShelfHome_ = scaled(kHairShelf.home);
  for (size_t i = 0; i < 3; ++i) {
    hairColours_[i] = addArrivingTool(kHairColours[i]);
    hairColourHomes_[i] = scaled(kHairColours[i].home);
  }
  hairBrush_ = addPicture({kHairBrush.picture, kHairBrush.home, kHairBrush.z, Fit::None});
  // The brushes and the snack piece are hidden by scale 0 instead of visibility, because their way
  // home ends in a shrink to 0. Whoever picks one up must set its scale again.
  hairBrush_->setScale(0);
  hairTarget_ = addPicture(kHairTarget);
  hairTarget_->setVisible(false);
  towelTarget_ = addPicture(kTowelTarget);
  towelTarget_->setVisible(false);
  clock_ = addPicture(kClock);
  clock_->setVisible(false);
  hourHand_ = addPicture(kHourHand);
  hourHand_->setScale(POSX(), kHourHandLength * POSY());
  hourHand_->setVisible(false);
  minuteHand_ = addPicture(kMinuteHand);
  minuteHand_->setVisible(false);
  for (size_t i = 0; i < 3; ++i) {
    maskColours_[i] = addPicture({kMaskColours[i].picture, kMaskColours[i].home, kMaskColours[i].z, Fit::Design});
    maskColours_[i]->setVisible(false);
  }
  faceBrush_ = addPicture({kFaceBrush.picture, kFaceBrush.home, kFaceBrush.z, Fit::None});
  faceBrush_->setScale(0);
  faceTarget_ = addPicture(kFaceTarget);
  faceTarget_->setVisible(false);

  decorationShelf_ = addArrivingTool(kDecorationShelf);
  decorationShelfHome_ = scaled(kDecorationShelf.home);
  for (int line = 1; line <= kDecorationLines; ++line) {
    for (int button = 1; button <= kDecorationsPerLine; ++button) {
      const int n = kDecorationsPerLine * (line - 1) + button;
      char picture[64];
      std::snprintf(picture, sizeof picture, kDecorationButton, line, button);
      const auto i = static_cast<size_t>(n - 1);
      decorations_[i] = addArrivingTool({picture, kDecorationHomes[i], 0});
      decorationHomes_[i] = scaled(kDecorationHomes[i]);
    }
  }
  danglingLights_ = addPicture(kDanglingLights);
  danglingLights_->setVisible(false);
  snackPlate_ = addPicture(kSnackPlate);
  snackPlate_->setVisible(false);
  snackPlate_->runAction(forever({ScaleTo::create(1, kSnackPlateBreath * POSX(), kSnackPlateBreath * POSY()),
                                  ScaleTo::create(1, POSX(), POSY())}));
  plateArea_ = addPicture(kPlateArea);
  // An unseen touch area for the snack tool, with its own stretch, so that the place to touch need
  // not follow the breathing plate.
  plateArea_->setScale(kPlateAreaScale.x * POSX(), kPlateAreaScale.y * POSY());
  plateArea_->setVisible(false);
  snackPiece_ = addPicture(kSnackPiece);
  snackPiece_->setScale(0);

  for (Sprite** tool : {&shower_, &towel_}) {
    const ToolDef& t = tool == &shower_ ? kShower : kTowel;
    Sprite* s = addPicture({t.picture, t.home, t.z, Fit::None});
    s->setFlipX(true);  // mirrored
    s->setScale(kHeldToolScale * POSX(), kHeldToolScale * POSY());
    // Dimmed tools lie in view but are not ready. towelHandIndi sets the one whose turn it is to
    // kLit.
    s->setOpacity(kDimmed);
    *tool = s;
  }
  showerSpray_ = ParticleSystem::create(kShowerSpray);
  showerSpray_->setStartSize(kShowerSprayStartSize);
  showerSpray_->setEndSize(kShowerSprayEndSize);
  showerSpray_->setPosition(kShowerSprayAt);
  showerSpray_->stopSystem();
  addChild(showerSpray_, kShowerSprayZ);
  workingEnd_ = addPicture({kWorkingEnd, kShower.home, 0, Fit::None});
  // One node is the worker of both the shower and the towel. It rides with whichever is in the
  // hand, and it is its place that is held against the target.
  workingEnd_->setPosition(shower_->getPosition());
  workingEnd_->setScale(kHeldToolScale * POSX(), kHeldToolScale * POSY());
  workingEnd_->setRotation(kWorkingEndRotation);
  workingEnd_->setVisible(false);
  hand_ = addPicture(kHand);
  hand_->setVisible(false);
  nextButton_ = addPicture(kNextButton);
  nextButton_->setVisible(false);
}

// --- ambient members -----------------------------------------------------------------------------

void Princess_Phase3::bg_anim(float) {
  std::vector<std::string> frames;
  for (int n : kBackgroundFrames) {
    char name[32];
    std::snprintf(name, sizeof name, kBackgroundFrame, n);
    frames.emplace_back(name);
  }
  background_->runAction(RepeatForever::create(Animate::create(frames, kBackgroundFrameTime)));
}

void Princess_Phase3::sunAnimation(float) { MoodFamily::playThenLoop(sun_, "Lookaround", "Ideal"); }

void Princess_Phase3::eye_animation_girl(float) {
  MoodFamily::frameBlink(figure_[Eyelids], {kEyelidFrames});
}

void Princess_Phase3::update(float) {
  // The flag makes this happen once per visit. The level is multiplied by POSY because a full bath
  // has that scale: with a level of 0.5 and POSY 2, breathing starts once the scale passes 1.
  if (!isBathBreathingStarted && bathWater_->getScaleY() > kBreathingWaterLevel * POSY()) {
    isBathBreathingStarted = true;
    Character_Breathing();
  }
}

void Princess_Phase3::Character_Breathing() {
  // Both holders get the same values, so the parts in front and those behind move as one body.
  const MoodFamily::Breath holders[] = {
      {layerA_, scaled(kBreathIn), scaled(kBreathOut), kBreathScale},
      {layerB_, scaled(kBreathIn), scaled(kBreathOut), kBreathScale},
  };
  MoodFamily::startBreathing(holders);
}

// Called for every move event, with or without a tool in the hand, so her eyes follow the finger
// until ccTouchesEnded sends the pupils home.
void Princess_Phase3::charEyeRotateStart(Vec2 point) { pupils_.followA(point); }
void Princess_Phase3::charEyeRotateStop() { pupils_.glideHome(); }

void Princess_Phase3::handIndicationView(float) {
  // A step outside 1 to 5 falls back to the first stop, which keeps the index inside the table.
  const HandStop& stop = kHandStops[stepNumber_ >= 1 && stepNumber_ <= 5 ? stepNumber_ : 1];
  // The old bob has to end first. It runs forever and moves the hand by steps, so a second one on
  // top would carry the hand away from its stop.
  hand_->stopAllActions();
  hand_->setVisible(true);  // after the first bite it stays at scale 0, far away
  hand_->setRotation(stop.rotation);
  hand_->setPosition(scaled(stop.at));
  bobHand(stop.bob);
  // An id of 0 stands for no voice line yet. Once a line has been played, later hints in step 1
  // just move the hand.
  if (stepNumber_ == 1 && tapVoiceId == 0) {
    // The first hint of the visit says what to do; later ones are silent.
    tapVoiceChoice = 1;
    scheduleOnce(&Princess_Phase3::tapActivityVocal, 1.4f);
    tapVoiceId = SoundRules::play("FEEL THE TUB NOW.mp3");
  }
  log("STEP NO : %d", stepNumber_);
}

// --- moods and lines -----------------------------------------------------------------------------

void Princess_Phase3::eyeBlink(float) { mood_.eyeBlink(); }
void Princess_Phase3::sadeyeblink(float) { mood_.sadEyeBlink(); }
void Princess_Phase3::idleSad(float) { mood_.idleSad(); }
void Princess_Phase3::happyExpression(float) { mood_.happyExpression(); }
void Princess_Phase3::setAnimationVar(float) { mood_.setAnimationVar(); }
void Princess_Phase3::StartVocal(float) { SoundRules::playTogether(SoundRules::kBeachOpening); }

// --- play helpers --------------------------------------------------------------------------------

void Princess_Phase3::react(const char* animation, const char* then, bool thenLoops) {
  // Three cases for what follows: null lets the mood family return to the idle itself, a name is
  // queued behind the reaction, and an empty string queues nothing.
  const bool queuedIdle = then == nullptr;
  // The mood family may turn a reaction down. Then nothing may be queued either, or the follow-up
  // would play without its beginning.
  if (!mood_.react(animation, queuedIdle ? MoodFamily::Play::OnceThenIdle : MoodFamily::Play::Once)) return;
  if (!queuedIdle && *then) girl_->addAnimation(0, then, thenLoops, 0);
}

void Princess_Phase3::marker(Vec2 at) {
  if (HintPhase3) HintPhase3->RoundHint(scaled(at), kMarkerDelay);
}

void Princess_Phase3::hideMarker() {
  if (HintPhase3) HintPhase3->HideRoundHint();
}

void Princess_Phase3::showPanel() {
  if (BeachSetting) BeachSetting->ShowSettingPanel();
}

void Princess_Phase3::hidePanel() {
  if (BeachSetting) BeachSetting->HideSettingPanel();
}

void Princess_Phase3::burst(Vec2 at, float delay, bool sound) {
  // Takes design units. Code that already has a node's screen position calls ResetParticle
  // directly, because scaling that position again would misplace the burst.
  if (BeachPart) BeachPart->ResetParticle(false, scaled(at), delay, sound);
}

void Princess_Phase3::bobHand(Vec2 delta) {
  // Moves out and back by the same amount around wherever the hand stands, so the caller sets the
  // position and stops the old actions before calling this.
  const Vec2 d = scaled(delta);
  hand_->runAction(forever({MoveBy::create(kHandBobTime, d), MoveBy::create(kHandBobTime, d * -1)}));
}

void Princess_Phase3::touchOffFor(float seconds) {
  setTouchEnabled(false);
  scheduleOnce(&Princess_Phase3::TouchEnable, seconds);
}

std::span<Sprite* const> Princess_Phase3::stepDrops() const {
  // Steps other than 3 get the large drops, so callers that mean the hair or the mask check for
  // step 2 or 3 themselves.
  if (stepNumber_ == 3) return smallDrops_;
  return largeDrops_;
}

// Null until the brush has put on the pack or the mask, so callers test it before use.
Sprite* Princess_Phase3::stepPicture() const { return stepNumber_ == 3 ? faceMask_ : hairPack_; }

// --- tool play -----------------------------------------------------------------------------------

void Princess_Phase3::setUpTools() {
  toolPlay_.bind(this, &Princess_Phase3::TouchEnable, &Princess_Phase3::toolReturned);
  ToolPlay::Config config;
  config.bob = kHandStops[2].bob;
  toolPlay_.configure(config, &mood_, BeachSetting, hand_);
  auto toChair = [](Vec2 to) { return glideHome(to, {kHeldToolScale * POSX(), kHeldToolScale * POSY()}); };
  // Whatever is let go short, the marker goes and the hand shows again at once (not once the tool
  // is back).
  auto letGo = [this] {
    hideMarker();
    hand_->setVisible(true);
  };

  // A colour button hands the child its brush; over the hair (or face) the brush spreads the pack.
  auto colour = [&](int id, int n, Sprite* button, Vec2 home, bool hair) {
    ToolPlay::Tool t;
    t.id = id;
    t.icon = button;
    // clockStop sets the flag, and from then on the colours refuse, so the pack cannot be changed
    // between the clock and the end of the wash.
    t.may = [this, button, hair] { return button->isVisible() && !(hair ? isHairTimeDone : isFaceTimeDone); };
    t.reaction = hair ? "Down_Right_Happy" : "Down_Left_Happy";
    t.endsOrder = true;
    t.carried = hair ? hairBrush_ : faceBrush_;
    t.lift = hair ? kHairBrushLift : kFaceBrushLift;
    t.carriedZ = kHairBrush.z;
    t.work = ToolPlay::Work::Drop;
    t.target = hair ? hairTarget_ : faceTarget_;
    t.home = home;
    t.glide = brushHome;
    t.pulse = kButtonPulse;
    // This runs long after colour() has returned, so the number, the button and the side are
    // captured by value; references to them would dangle.
    t.taken = [this, n, button, hair](Vec2 p) {
      (hair ? hairColour : faceColour) = n;
      // Drops a hint that is still waiting, or the hand would reappear while the child already
      // holds the brush.
      unschedule(&Princess_Phase3::handIndicationView);
      hand_->setVisible(false);
      button->runAction(ScaleTo::create(0.2f, 1.05f * POSX(), 1.05f * POSY()));
      Sprite* brush = hair ? hairBrush_ : faceBrush_;
      brush->setPosition(p + scaled(hair ? kHairBrushPick : kFaceBrushPick));
      // A brush let go a moment ago may still be shrinking home. Unless that action is stopped it
      // would pull the brush out of the hand and down to scale 0.
      brush->stopAllActions();
      brush->setScale(POSX(), POSY());
      marker(kHairMarkerAt);
    };
    t.pointerBack = false;
    t.released = letGo;
    if (hair) {
      t.finished = [this] {
        hideMarker();
        // Covers the whole stretch that hairOnMaskRun books: the strokes, the shelf leaving from 3
        // s to 4 s and the shower hint at 6 s.
        touchOffFor(6.1f);
      };
      t.done = ToolPlay::member(this, &Princess_Phase3::hairOnMaskRun);
    } else {
      t.finished = [this] {
        hideMarker();
        touchOffFor(6);
        const Vec2 at = faceTarget_->getPosition();
        BeachPart->ResetParticle(false, {at.x - 10 * POSX(), at.y}, 0.1f, true);
        // Lights the shower once the mask has had its time. The hair step books the same hint
        // inside hairOnMaskRun.
        scheduleOnce(&Princess_Phase3::towelHandIndi, 6);
      };
      t.done = ToolPlay::member(this, &Princess_Phase3::faceOnMaskRun);
    }
    toolPlay_.add(std::move(t));
  };
  // Added from 3 down to 1 because the table is tried in the order of adding, so colour 3 comes
  // first where buttons overlap. The ids still rise with the colour: colour 1 gets the base id and
  // colour 3 the base plus 2.
  for (int n = 3; n >= 1; --n) {
    const auto i = static_cast<size_t>(n - 1);
    colour(kHairColourTool + n - 1, n, hairColours_[i], kHairColours[i].home, true);
  }
  for (int n = 3; n >= 1; --n) {
    const auto i = static_cast<size_t>(n - 1);
    colour(kMaskColourTool + n - 1, n, maskColours_[i], kMaskColours[i].home, false);
  }

  // The towel dries the drops off her face; with nothing to dry it stays, and nothing after it in
  // the order is tried.
  ToolPlay::Tool towel;
  towel.id = kTowelTool;
  towel.icon = towel_;
  // The towel plays its own tap sound in taken, after the check for drops, so a towel with nothing
  // to dry stays silent.
  towel.tapSound = false;
  towel.endsOrder = true;
  towel.carried = towel_;
  towel.lift = kTowelOnFinger;
  towel.carriedZ = kCarriedToolZ;
  towel.carriedScale = kCarriedToolScale;
  // Same offset as the towel itself, so the point that does the rubbing lies on the cloth.
  towel.riders = {{workingEnd_, kTowelOnFinger}};
  towel.work = ToolPlay::Work::Rub;
  towel.worker = workingEnd_;
  towel.target = towelTarget_;
  towel.home = kTowel.home;
  towel.glide = toChair;
  towel.restScale = kHeldToolScale;
  towel.taken = [this](Vec2) {
    bool wet = false;
    for (Sprite* d : stepDrops()) wet = wet || d->getOpacity() > 1;
    if (!wet || (stepNumber_ != 2 && stepNumber_ != 3)) {
      toolPlay_.letGo(kTowelTool);
      return;
    }
    react("Left_Happy");
    marker(stepNumber_ == 2 ? kHairMarkerAt : kFaceMarkerAt);
    towel_->setZOrder(++raiseCounter);
    SoundRules::play(SoundRules::kToolTap);
    // 122 rubs take the drops from 141 down to 19.
    ToolPlay::Notches& n = toolPlay_.tool(kTowelTool).notches;
    // Filled again at every pick-up, because the drops differ between steps 2 and 3.
    n.pictures.assign(stepDrops().begin(), stepDrops().end());
    // Starts from the present opacity, so a towel let go halfway carries on from there: drops at
    // 80 need 80 - 19 = 61 more rubs.
    n.from = n.pictures.front()->getOpacity();
    n.step = -1;
    // The lower bound keeps the count from going negative when the drops are already below the
    // dried level: at 10 it is 0, not -9.
    n.count = std::max(0, n.from - kDriedAtMost);
  };
  towel.working = [this] {
    towelSound_.rub();
    hideMarker();
  };
  towel.pointerBack = false;
  towel.released = letGo;
  towel.done = ToolPlay::member(this, &Princess_Phase3::dryingComplete);
  toolPlay_.add(std::move(towel));

  // The shower washes the pack or mask off: its working end over her head.
  ToolPlay::Tool shower;
  shower.id = kShowerTool;
  shower.icon = shower_;
  shower.may = [this] {
    // Needs a finished clock: clockStop hides it and sets the flag for the step. washComplete
    // clears the flag, so the same pack cannot be washed twice.
    return (stepNumber_ == 2 || stepNumber_ == 3) && (isHairTimeDone || isFaceTimeDone) && !clock_->isVisible();
  };
  shower.reaction = "Left_Happy";
  shower.noise = "shower.m4a";
  shower.endsOrder = true;
  shower.carried = shower_;
  shower.lift = kShowerOnFinger;
  shower.carriedZ = kCarriedToolZ;
  shower.carriedScale = kCarriedToolScale;
  shower.riders = {{workingEnd_, kWorkingEndOnShower}, {showerSpray_, kSprayOnShower}};
  shower.work = ToolPlay::Work::Rub;
  shower.worker = workingEnd_;
  // One target over her head serves both the hair wash and the mask wash; what differs between
  // them is the drops and the picture that fades.
  shower.target = hairTarget_;
  shower.home = kShower.home;
  shower.glide = toChair;
  shower.restScale = kHeldToolScale;
  shower.taken = [this](Vec2) {
    marker(stepNumber_ == 2 ? kHairMarkerAt : kFaceMarkerAt);
    shower_->setZOrder(++raiseCounter);
    showerSpray_->resetSystem();
    showerSpray_->setPosition(kSprayParked);  // until the first move
    // 141 moves over her head wash it off, from wherever a wash let go before left it.
    ToolPlay::Notches& n = toolPlay_.tool(kShowerTool).notches;
    n.pictures.assign(stepDrops().begin(), stepDrops().end());
    n.from = 0;
    n.step = 1;
    // One more than kWashedOver, because towelHandIndi still counts an opacity equal to it as
    // unwashed. A full wash ends at 141, which passes 140 and brings the towel.
    n.count = kWashedOver + 1;
  };
  shower.working = [this] {
    hideMarker();
    // The pack or mask fades as the water runs over it.
    if (Sprite* picture = stepPicture()) {
      const int o = picture->getOpacity();
      // One step per move, then straight to 0 once the floor is reached. From 255, 141 moves alone
      // would leave 114, so washComplete clears whatever is still showing.
      picture->setOpacity(o > kPictureFadeFloor ? static_cast<uint8_t>(o - 1) : 0);
    }
  };
  shower.pointerBack = false;
  shower.released = [this, letGo] {
    letGo();
    // The shower noise has to be silenced here as well, since a wash let go short does not reach
    // washComplete.
    SoundRules::stopAll();
    showerSpray_->stopSystem();
    showerSpray_->setPosition(touchLocation_ + scaled(kSprayOnShower));
    if (largeDrops_[0]->getOpacity() > 1) scheduleOnce(&Princess_Phase3::towelHandIndi, 1);
  };
  shower.done = ToolPlay::member(this, &Princess_Phase3::washComplete);
  toolPlay_.add(std::move(shower));

  // A piece of the snack, from the plate to her lips.
  ToolPlay::Tool snack;
  snack.id = kSnackTool;
  snack.icon = plateArea_;
  snack.needsLit = false;  // the plate's touch area is seen-through
  snack.breathes = false;  // and keeps the plate's size
  snack.may = [this] { return plateArea_->isVisible(); };
  snack.endsOrder = true;
  snack.carried = snackPiece_;
  snack.lift = kPieceLift;
  snack.carriedZ = kCarriedPieceZ;
  snack.work = ToolPlay::Work::Drop;
  snack.target = figure_[Lips];
  snack.glide = [](Vec2 to) -> FiniteTimeAction* {
    return Sequence::create({Spawn::create({MoveTo::create(0.2f, to), ScaleTo::create(0.4f, 0)}), DelayTime::create(0.01f)});
  };
  snack.taken = [this](Vec2 p) {
    hand_->setVisible(false);
    if (!isBiteTaken) marker(kMouthMarkerAt);
    unschedule(&Princess_Phase3::handIndicationView);
    // Happens at the first piece taken and not again: the hand comes back after 0.2 s to show the
    // way while the piece is still being carried.
    if (!isSnackHintScheduled) {
      isSnackHintScheduled = true;
      scheduleOnce(&Princess_Phase3::handIndicationView, 0.2f);
    }
    snackPlate_->runAction(ScaleTo::create(0.2f, 1.01f * POSX(), 1.01f * POSY()));
    snackPiece_->stopAllActions();
    const uint32_t r = random32();
    // Snack 2 has three piece pictures and the others two. A random 5 gives 5 % 3 + 1 = 3 for
    // snack 2, and (5 & 1) + 1 = 2 for the rest.
    const int v = snackKind == 2 ? static_cast<int>(r % 3) + 1 : static_cast<int>(r & 1) + 1;
    // An animation of a single frame, used to swap the picture of the piece.
    snackPiece_->runAction(Animate::create({numbered(kPiecePicture, snackKind, v)}, 0.1f));
    snackPiece_->setPosition(p + scaled(kPieceOnFinger));
    snackPiece_->setScale(POSX(), POSY());
    // Let go short, it shrinks back to the plate.
    const Vec2 plate = snackPlate_->getPosition();
    // The plate jumps to its place during play, so the way home is worked out at each pick-up. It
    // is stored in design units like the other homes: a screen x of 600 at POSX 1.5 becomes 400.
    toolPlay_.tool(kSnackTool).home = {plate.x / POSX(), plate.y / POSY() - kPieceHomeDrop};
  };
  snack.finished = [this] { bite(); };
  snack.pointerBack = false;
  snack.released = letGo;
  snack.done = ToolPlay::member(this, &Princess_Phase3::eatingExpression);
  snack.doneDelay = 0.1f;
  toolPlay_.add(std::move(snack));
}

void Princess_Phase3::toolReturned(float) { toolPlay_.finishReturn(); }

bool Princess_Phase3::brushHeld() const {
  // Relies on the hair and mask colour ids filling the range right below kTowelTool. Another tool
  // id placed in between would count as a brush.
  for (int id = kHairColourTool; id < kTowelTool; ++id) {
    if (toolPlay_.held(id)) return true;
  }
  return false;
}

void Princess_Phase3::bite() {
  // A bite: the piece goes into her mouth and the way on to the party shows.
  Sprite* mouth = figure_[Lips];
  // From now on picking up a piece no longer shows the marker at her mouth.
  isBiteTaken = true;
  snackPiece_->setPosition(scaled(kBiteAt));
  snackPiece_->runAction(Sequence::create(
      {DelayTime::create(0), Spawn::create({ScaleTo::create(0.5f, 0), MoveTo::create(0.3f, mouth->getPosition())})}));
  if (!isFirstBiteHintHidden) {
    isFirstBiteHintHidden = true;
    hideMarker();
  }
  hand_->stopAllActions();
  hand_->setVisible(false);
  // Scale 0 is what keeps the hand unseen from here on: handIndicationView makes it visible and
  // moves it again, but leaves its scale alone.
  hand_->setScale(0);
  hand_->setPosition(HintAnimation::kParked);
  nextButton_->setVisible(true);
  nextButton_->stopAllActions();
  nextButton_->runAction(forever({ScaleTo::create(0.5f, 1.2f * meanScale()), ScaleTo::create(0.5f, meanScale())}));
  // Restarts the one-second wait, so several quick bites lead to one spoken line after the last of
  // them.
  unschedule(&Princess_Phase3::soundFood);
  scheduleOnce(&Princess_Phase3::soundFood, 1);
}

// --- touches -------------------------------------------------------------------------------------

void Princess_Phase3::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  // The tap comes before the tools. A touch on it does not reach the tool table, whatever state
  // the tap is in.
  if (tap_->boundingBox().containsPoint(p)) {
    if (!isTapRunning && !isTapDone) {
      openTap();
    } else if (isTapRunning && bathWater_->getScaleY() >= kTapCloseLevel * POSY()) {
      closeTap();
    }
  } else {
    // The colours (3, 2, 1 of the pack, then of the mask), the towel, the shower, the plate.
    toolPlay_.touchBegan(p);
  }
  // Tested for every touch, without a look at the step: the buttons stand aside of their homes
  // until decorationView brings them in.
  touchDecoration(p);
  touchNextButton(p);
}

void Princess_Phase3::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  charEyeRotateStart(p);
  toolPlay_.touchMoved(p);
}

void Princess_Phase3::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  log("ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
  charEyeRotateStop();
  toolPlay_.release();
}

// --- step 1: the tap -----------------------------------------------------------------------------

void Princess_Phase3::openTap() {
  react("Down_Right_Happy", "Down_Happy", false);
  scheduleOnce(&Princess_Phase3::happyExpression, 3.5f);
  hideMarker();
  tap_->setTexture(kTapOff, true);
  isTapRunning = true;
  scheduleOnce(&Princess_Phase3::toolCompletionPar, 2);
  // Silence comes before the new sound; the other way round it would cut off the running water
  // that is looped from here.
  SoundRules::stopAll();
  SoundRules::play("water tap on.mp3", true);
  tapVoiceChoice = 2;
  scheduleOnce(&Princess_Phase3::tapActivityVocal, 3.2f);
  hand_->setVisible(false);
  // The step is still 1, so the hand returns to the tap, this time as the hint to close it.
  scheduleOnce(&Princess_Phase3::handIndicationView, 2);

  waterStream_->setPosition(scaled(kStreamRunningAt));
  // Anchored at its top, the stream grows downwards out of the tap. closeTap anchors it at the
  // bottom instead, so that its upper end falls away into the bath.
  waterStream_->setAnchorPoint({0.5f, 1});
  waterStream_->stopAllActions();
  waterStream_->runAction(ScaleTo::create(kStreamTime, POSX(), POSY()));
  bathWater_->runAction(ScaleTo::create(kWaterRiseTime, POSX(), POSY()));
  // Runs beside the rise above. The bath water is hidden at once and fades in from 1 s to 1.7 s,
  // while the filling water fades out from 1.2 s to 2.2 s, so one takes over from the other as
  // both climb.
  bathWater_->runAction(Sequence::create({FadeOut::create(0), DelayTime::create(1), FadeIn::create(0.7f)}));
  waterFill_->runAction(ScaleTo::create(kWaterRiseTime, POSX(), POSY()));
  waterFill_->runAction(Sequence::create({DelayTime::create(1.2f), FadeOut::create(1)}));
}

void Princess_Phase3::closeTap() {
  react("Down_Right_Happy");
  scheduleOnce(&Princess_Phase3::happyExpression, 1.8f);
  scheduleOnce(&Princess_Phase3::toolCompletionPar, 0.01f);
  hideMarker();
  // With this set and isTapRunning cleared, neither branch in ccTouchesBegan fits and the tap is
  // finished for this visit.
  isTapDone = true;
  isTapRunning = false;
  unschedule(&Princess_Phase3::handIndicationView);
  SoundRules::stopAll();
  SoundRules::play("water tap off.mp3");
  tap_->setTexture(kTap.picture, true);
  hand_->setVisible(false);

  waterStream_->stopAllActions();
  waterStream_->setPosition(scaled(kStreamDryAt));
  waterStream_->setAnchorPoint({0.5f, 0});
  waterStream_->runAction(ScaleTo::create(kStreamTime, POSX(), 0));

  // Touch stays off across the change of step: hairView comes after 1 s and gives it back 2.3 s
  // later, 3.3 s from now.
  setTouchEnabled(false);
  scheduleOnce(&Princess_Phase3::hairView, 1);
  tapVoiceChoice = 3;
  scheduleOnce(&Princess_Phase3::tapActivityVocal, 0.1f);
}

void Princess_Phase3::tapActivityVocal(float) {
  // The choice is read when the timer fires, not when it was booked, so a later change of
  // tapVoiceChoice decides which line is heard. No line for the choice means silence.
  const char* line = SoundRules::lineAt(SoundRules::kBeachTapVoice, tapVoiceChoice);
  if (line) tapVoiceId = SoundRules::play(line);
}

void Princess_Phase3::toolCompletionPar(float) { burst(kToolBurstAt, 0.1f, true); }

// --- steps 2 and 3: the pack and the mask ---------------------------------------------------------

void Princess_Phase3::hairView(float) {
  SoundRules::play("2.sparcle for dangling light.mp3");
  hairShelf_->runAction(EaseBounceOut::create(MoveTo::create(2, hairShelfHome_)));
  for (size_t i = 0; i < 3; ++i) {
    // Same easing and the same 2 s as the shelf, so the buttons seem to stand on it all the way
    // in.
    hairColours_[i]->runAction(EaseBounceOut::create(MoveTo::create(2, hairColourHomes_[i])));
    toolPlay_.pulse(kHairColourTool + static_cast<int>(i));
  }
  // Set before the hint fires at 1.3 s, since the hint looks up its place by the step. Touch
  // returns at 2.3 s, just after the shelf has landed.
  stepNumber_ = 2;
  scheduleOnce(&Princess_Phase3::TouchEnable, 2.3f);
  scheduleOnce(&Princess_Phase3::handIndicationView, 1.3f);
}

void Princess_Phase3::faceView(float) {
  SoundRules::play("LET'S APPLY THE MASK .mp3");
  SoundRules::play("2.sparcle for dangling light.mp3");
  for (size_t i = 0; i < 3; ++i) {
    Sprite* b = maskColours_[i];
    b->setVisible(true);
    // The buttons start 0.2 s apart, at 0, 0.2 and 0.4 s, so the last one lands 1 s in.
    b->runAction(Sequence::create({DelayTime::create(0.2f * static_cast<float>(i)),
                                   EaseBackOut::create(JumpTo::create(0.6f, scaled(kMaskColours[i].home), 40, 1))}));
    toolPlay_.pulse(kMaskColourTool + static_cast<int>(i));
  }
  stepNumber_ = 3;
  setTouchEnabled(false);
  scheduleOnce(&Princess_Phase3::TouchEnable, 0.03f);
  scheduleOnce(&Princess_Phase3::handIndicationView, 0.02f);
}

namespace {

Sprite* addFacePicture(SkeletonSprite* face, const FacePictureDef& d, int colour) {
  Sprite* s = Sprite::create(numbered(d.picture, colour));
  const Size size = face->getContentSize();
  // The divisors are shares of the face sprite: a width of 300 with fx 1.5 gives x 200. An fy of 0
  // or less means that the height is given directly in y.
  s->setPosition(size.width / d.fx, d.fy > 0 ? size.height / d.fy : d.y);
  s->setScale(d.scale.x, d.scale.y);
  s->setOpacity(0);
  face->addChild(s);
  // Takes 0.3 + 1 + 0.3 + 1 = 2.6 s, so the colour comes up under the strokes and is full about
  // when the brush leaves at 2.5 s.
  s->runAction(Sequence::create({DelayTime::create(0.3f), FadeTo::create(1, 150), DelayTime::create(0.3f),
                                 FadeTo::create(1, 255)}));
  return s;
}

}  // namespace

void Princess_Phase3::hairOnMaskRun(float) {
  mood_.reactKeepingTimers("Up_Happy", MoodFamily::Play::Once);
  SoundRules::play("spreading mask.mp3", true);
  hairBrush_->stopAllActions();
  hairBrush_->setScale(POSX(), POSY());
  hairBrush_->runAction(strokes(kHairStrokes, kHairStrokeTime));
  // Takes away the pack of an earlier try before the pointer is overwritten, or the old picture
  // would stay on her hair with nothing left to fade it.
  if (hairPack_) hairPack_->removeFromParent();
  hairPack_ = addFacePicture(faceSprite_, kHairPack, hairColour);
  // Runs at the same time as the strokes, so these must be over within 2.5 s, or two moves would
  // pull at the brush. The colour counts from 1, hence the index minus one.
  hairBrush_->runAction(Sequence::create(
      {DelayTime::create(2.5f), brushHome(hairColourHomes_[static_cast<size_t>(hairColour - 1)])}));
  const Vec2 away{kArrivalOffset * POSX(), 0};
  // Goes back to the place where addArrivingTool parked it, reckoned from the saved home and not
  // from the node's present position.
  hairShelf_->runAction(Sequence::create({DelayTime::create(3), MoveTo::create(1, hairShelfHome_ + away)}));
  for (size_t i = 0; i < 3; ++i) {
    hairColours_[i]->runAction(Sequence::create({DelayTime::create(3), MoveTo::create(1, hairColourHomes_[i] + away)}));
  }
  scheduleOnce(&Princess_Phase3::towelHandIndi, 6);
  // Starts the clock as the brush goes home. The clock in turn books clockStop, which opens the
  // way to the shower.
  scheduleOnce(&Princess_Phase3::clockRun, 2.5f);
}

void Princess_Phase3::faceOnMaskRun(float) {
  // The towel stops at 19, not 0, so a faint rest of the hair wash is cleared here before the mask
  // step goes on with the small drops.
  for (Sprite* d : largeDrops_) d->setOpacity(0);
  SoundRules::play("spreading mask.mp3", true);
  faceBrush_->stopAllActions();
  faceBrush_->setScale(POSX(), POSY());
  faceBrush_->runAction(strokes(kFaceStrokes, kFaceStrokeTime));
  if (faceMask_) faceMask_->removeFromParent();
  faceMask_ = addFacePicture(faceSprite_, kFaceMask, faceColour);
  faceBrush_->runAction(Sequence::create(
      {DelayTime::create(2.5f), brushHome(maskColours_[static_cast<size_t>(faceColour - 1)]->getPosition())}));
  for (Sprite* b : maskColours_) {
    // Leaves past the left edge at its own height.
    b->runAction(Sequence::create(
        {DelayTime::create(3), EaseBackIn::create(MoveTo::create(1.5f, {-100, b->getPosition().y}))}));
  }
  scheduleOnce(&Princess_Phase3::clockRun, 2.5f);
}

void Princess_Phase3::clockRun(float) {
  showPanel();
  react("Up_Right_Happy", "Down_Happy", false);
  scheduleOnce(&Princess_Phase3::happyExpression, 3.5f);
  // Ends the looping brush sound. It must stand before the lines below, which are meant to sound
  // together.
  SoundRules::stopAll();
  SoundRules::play("WAIT FOR SOMETIME .mp3");
  SoundRules::play("hair mask sparkle.mp3");
  burst(kClockBurstAt, 0.01f, false);
  SoundRules::play("Time clock.mp3", true);
  clock_->setVisible(true);
  hourHand_->setVisible(true);
  minuteHand_->setVisible(true);
  hourHand_->setRotation(kHourHandFrom);
  hourHand_->runAction(RotateTo::create(kClockTurnTime, 0));
  minuteHand_->setRotation(0);
  // Turned by, not to: a turn to 1080° would take the short way round, which is no turn at all.
  minuteHand_->runAction(RotateBy::create(kClockTurnTime, kMinuteHandTurns));
  scheduleOnce(&Princess_Phase3::clockStop, kClockStopAfter);
}

void Princess_Phase3::clockStop(float) {
  scheduleOnce(&Princess_Phase3::happyExpression, 0.1f);
  SoundRules::stopAll();
  SoundRules::play("FEELING GOOD NOW .mp3");
  hourHand_->setVisible(false);
  minuteHand_->setVisible(false);
  clock_->setVisible(false);
  // The same timer serves both waits, so the step decides which flag is set; that flag is what
  // lets the shower be picked up.
  if (stepNumber_ == 2) isHairTimeDone = true;
  if (stepNumber_ == 3) isFaceTimeDone = true;
}

// --- shower and towel ----------------------------------------------------------------------------

void Princess_Phase3::towelHandIndi(float) {
  hand_->stopAllActions();
  hand_->setVisible(true);
  hand_->setRotation(kToolHandRotation);
  if (stepNumber_ != 2 && stepNumber_ != 3) return;
  // The drops of a set change together, so the first one speaks for them: at 0 it is the shower's
  // turn, at 141 the towel's.
  const bool unwashed = stepDrops().front()->getOpacity() <= kWashedOver;
  if (unwashed) {
    // Lighting the tool is more than a hint: as a dimmed tool it could not be picked up.
    shower_->setOpacity(kLit);
    hand_->setPosition(scaled(kShowerHandAt));
  } else {
    towel_->setOpacity(kLit);
    hand_->setPosition(scaled(kTowelHandAt));
  }
  bobHand(kHandStops[2].bob);
}

void Princess_Phase3::washComplete(float) {
  if (Sprite* picture = stepPicture()) picture->setOpacity(0);
  showPanel();
  // Closes the shower until the next clock has run out.
  if (stepNumber_ == 2) isHairTimeDone = false;
  if (stepNumber_ == 3) isFaceTimeDone = false;
  scheduleOnce(&Princess_Phase3::happyExpression, 0.1f);
  burst(kWashBurstAt, 0.1f, true);
  hideMarker();
  SoundRules::stopAll();
  showerSpray_->stopSystem();
  showerSpray_->setPosition(touchLocation_ + scaled(kSprayOnShower));
  if (stepNumber_ == 3) SoundRules::play(SoundRules::kToolTap);
  toolPlay_.putAway(kShowerTool);  // dimmed, back on the chair at half size
  // The same member as before the wash, but the drops now stand at 141, so this time it lights the
  // towel.
  scheduleOnce(&Princess_Phase3::towelHandIndi, 1);
}

void Princess_Phase3::dryingComplete(float) {
  showPanel();
  scheduleOnce(&Princess_Phase3::happyExpression, 0.1f);
  SoundRules::stopAll();
  SoundRules::play("GLARES.mp3");
  // The step number changes inside the view that follows a second later, so until then the code
  // still sees the step just finished.
  if (stepNumber_ == 2) scheduleOnce(&Princess_Phase3::faceView, 1);
  if (stepNumber_ == 3) scheduleOnce(&Princess_Phase3::decorationView, 1);
  burst(kWashBurstAt, 0.1f, true);
  hideMarker();
  toolPlay_.putAway(kTowelTool);
}

// Opens the guard again, so the next rub with the towel may make its sound.
void Princess_Phase3::setIsSFX(float) { towelSound_.clear(); }

// --- steps 4 and 5: decorations and the snack ----------------------------------------------------

void Princess_Phase3::decorationView(float) {
  SoundRules::stopAll();
  SoundRules::play("LET'S PUT ON SOME DANGLINGS .mp3");
  SoundRules::play("2.sparcle for dangling light.mp3");
  decorationShelf_->runAction(
      Sequence::create({EaseBounceOut::create(MoveTo::create(2, decorationShelfHome_)), DelayTime::create(0.01f)}));
  for (size_t i = 0; i < decorations_.size(); ++i) {
    decorations_[i]->runAction(
        Sequence::create({EaseBounceOut::create(MoveTo::create(2, decorationHomes_[i])), DelayTime::create(0.01f)}));
    // A separate action beside the move, because the pulse has no end and could not stand in a
    // sequence with anything after it.
    decorations_[i]->runAction(forever({ScaleTo::create(0.5f, 0.95f * POSX(), 0.95f * POSY()),
                                        ScaleTo::create(0.5f, POSX(), POSY())}));
  }
  stepNumber_ = 4;
  scheduleOnce(&Princess_Phase3::handIndicationView, 2);
}

bool Princess_Phase3::touchDecoration(Vec2 p) {
  int n = 0;
  // The search ends at the first button hit, so where two overlap the lower number wins.
  for (int i = 1; i <= kDecorationCount && n == 0; ++i) {
    if (decorations_[static_cast<size_t>(i - 1)]->boundingBox().containsPoint(p)) n = i;
  }
  if (n == 0) return false;
  praise_.request();
  hand_->setVisible(false);
  unschedule(&Princess_Phase3::handIndicationView);
  // Each touched decoration starts the wait afresh, so the hand returns 2 s after the last one.
  scheduleOnce(&Princess_Phase3::handIndicationView, 2);
  Sprite* button = decorations_[static_cast<size_t>(n - 1)];
  button->runAction(ScaleTo::create(0.2f, 1.1f * POSX(), 1.1f * POSY()));
  const int line = (n + kDecorationsPerLine - 1) / kDecorationsPerLine;
  const int m = (n - 1) % kDecorationsPerLine + 1;
  switch (line) {
    case 1: {
      react("Up_Happy");
      topLightNo = m;
      SoundRules::play(numbered(kLightSound, m).c_str());
      const Vec2 at = danglingLights_->getPosition();
      BeachPart->ResetParticle(false, {at.x, at.y + kLightBurstRaise * POSY()}, 0.1f, false);
      danglingLights_->setTexture(numbered(kLightPicture, m), true);
      danglingLights_->setVisible(true);
      break;
    }
    case 2:
      react("Down_Happy");
      topLightNo = m;
      SoundRules::play(numbered(kTubSound, m).c_str());
      BeachPart->ResetParticle(false, tubDesign_->getPosition(), 0.1f, false);
      tubDesign_->setTexture(numbered(kTubPicture, m), true);
      tubDesign_->setVisible(true);
      break;
    default:
      react("Down_Left_Happy");
      BeachPart->ResetParticle(false, snackPlate_->getPosition(), 0.1f, false);
      SoundRules::play(kSnackSound);
      // From nothing, so the new plate grows while it jumps in and the change of picture is not
      // seen.
      snackPlate_->setScale(0);
      snackPlate_->setTexture(numbered(kPlatePicture, m), true);
      snackPlate_->setVisible(true);
      plateArea_->setVisible(true);
      // Visible but fully transparent: the visibility is what the snack tool asks for in may, and
      // its needsLit is off because of this opacity.
      plateArea_->setOpacity(0);
      snackPlate_->runAction(Sequence::create(
          {Spawn::create({EaseBackOut::create(JumpTo::create(0.6f, scaled(kPlateJumpTo), 20, 1)),
                          ScaleTo::create(0.6f, POSX(), POSY())}),
           DelayTime::create(0.01f)}));
      stepNumber_ = 5;
      // At the first plate the hint comes after 1 s instead of the 2 s booked above. The test must
      // stay ahead of the assignment below, which makes snackKind nonzero.
      if (snackKind == 0) {
        unschedule(&Princess_Phase3::handIndicationView);
        scheduleOnce(&Princess_Phase3::handIndicationView, 1);
      }
      snackKind = m;
      break;
  }
  return true;
}

void Princess_Phase3::eatingExpression(float) {
  eatingSparkle_->setPosition(scaled(kEatingSparkleAt));
  eatingSparkle_->resetSystem();
  showPanel();
  // Set directly instead of through react(), so she eats at every bite even when the mood family
  // would turn a reaction down; the mood's own state is then reset by hand.
  girl_->setAnimation(0, "eat", false);
  mood_.resetAfterReaction();
  scheduleOnce(&Princess_Phase3::happyExpression, 1.5f);
  if (snackKind == 1) SoundRules::play("eating ice cream & cake.mp3");
  if (snackKind == 2 || snackKind == 3) SoundRules::play("eating fruit.mp3");
}

void Princess_Phase3::soundFood(float) {
  // Kind 0 means that no plate has been chosen, and then nothing is said.
  if (snackKind >= 1 && snackKind <= 3) SoundRules::pickAndPlay(SoundRules::kBeachFood);
}

void Princess_Phase3::randomAppriciations(float) { SoundRules::pickAndPlay(SoundRules::kBeachPraise); }
void Princess_Phase3::vocalOnmanage(float) { praise_.clear(); }

void Princess_Phase3::touchNextButton(Vec2 p) {
  // The visibility test is needed because the button's box covers the same place while it is
  // hidden; bite() is what shows it.
  if (!nextButton_->isVisible() || !nextButton_->boundingBox().containsPoint(p)) return;
  SoundRules::play(SoundRules::kToolTap);
  SceneRoutes::go(Route::DanceParty, 0);
}
