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
#include "shell/ScreenNames.h"

using namespace engine;
using namespace beachspa;

namespace {

float meanScale() { return (POSX() + POSY()) / 2; }

Vec2 scaled(Vec2 p) { return {p.x * POSX(), p.y * POSY()}; }

Action* forever(std::initializer_list<FiniteTimeAction*> steps) {
  return RepeatForever::create(Sequence::create(steps));
}

}  // namespace

// --- frame ---------------------------------------------------------------------------------------

Scene* Princess_Phase3::scene() { return frameScene<Princess_Phase3>(); }
Princess_Phase3* Princess_Phase3::create() { return createFrameLayer<Princess_Phase3>(); }

bool Princess_Phase3::init() {
  if (!initFrame({ScreenName::Princess_Phase3, true, HostNotice::Activity, true})) return false;
  scheduleUpdate();
  snackKind = 0;
  raiseCounter = kFirstRaise;
  I5_Height = 0;

  buildScenery();
  scheduleOnce(&Princess_Phase3::bg_anim, kBackgroundAnimDelay);
  buildFigure();
  eyelidInterval_ = kEyelidEveryMin + static_cast<float>(random32() % kEyelidEverySpread);
  schedule(&Princess_Phase3::eye_animation_girl, eyelidInterval_);
  buildPrincessAndSun();
  buildWaterDrops();
  buildBathAndTap();
  buildBeachObjects();
  buildTools();

  stepNumber_ = 1;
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
  addChild(BeachPart, 500);
  HintPhase3 = HintAnimation::create();
  addChild(HintPhase3, 1000);
  BeachSetting = SettingPanel::create();
  addChild(BeachSetting, 500);
  BeachSetting->setSettingPanel(true, true, 0);
}

void Princess_Phase3::TouchEnable(float) { setTouchEnabled(true); }

void Princess_Phase3::keyBackClicked() { activityBackKey(); }

// --- building ------------------------------------------------------------------------------------

Sprite* Princess_Phase3::addPicture(const PictureDef& d, Node* parent) {
  Sprite* s = Sprite::create(d.picture);
  s->setAnchorPoint(d.anchor);
  s->setPosition(scaled(d.at));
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
  s->setPosition(s->getPosition().x + kArrivalOffset * POSX(), s->getPosition().y);
  return s;
}

void Princess_Phase3::buildScenery() {
  background_ = addPicture(kBackground);
  for (size_t k = 0; k < std::size(kCloudStarts); ++k) {
    Sprite* c = addPicture({kCloud, kCloudStarts[k], 0, Fit::Mean});
    const Vec2 start = c->getPosition();
    // The wait is part of every cycle: the clouds cross every 12, 15 and 18 s.
    c->runAction(forever({DelayTime::create(kCloudStagger * static_cast<float>(k)),
                          MoveBy::create(kCloudDriftTime, scaled(kCloudDrift)),
                          MoveTo::create(0, start)}));
    clouds_.push_back(c);
  }
  eatingSparkle_ = ParticleSystem::create(kEatingSparkle);
  eatingSparkle_->setPosition(scaled(kEatingSparkleAt));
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
    holder->setAnchorPoint({0.5f, 0});
    holder->setPosition({0, 0});
  }
  addChild(layerA_, kFigureLayerAZ);
  addChild(layerB_, kFigureLayerBZ);
  for (int i = 0; i < kFigurePartCount; ++i) {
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
    d->setPosition(at);
    d->setScale(scale);
    d->setOpacity(0);
    faceSprite_->addChild(d, kDropZ);
    return d;
  };
  for (int i = 0; i < kLargeDropCount; ++i) largeDrops_[static_cast<size_t>(i)] = drop(kLargeDrops[i], 1);
  for (int i = 0; i < kSmallDropCount; ++i) smallDrops_[static_cast<size_t>(i)] = drop(kSmallDrops[i], kSmallDropScale);
}

void Princess_Phase3::buildBathAndTap() {
  waterFill_ = addPicture(kWaterFill);
  waterFill_->setScale(kWaterWidth * POSX(), 0);
  bathWater_ = addPicture(kBathWater);
  bathWater_->setScale(kWaterWidth * POSX(), 0);
  waterStream_ = addPicture(kWaterStream);
  waterStream_->setScale(POSX(), 0);
  tap_ = addPicture(kTap);
  tubDesign_ = addPicture(kTubDesign);
  tubDesign_->setVisible(false);
  tubDesign_->runAction(forever({ScaleTo::create(kTubDesignBreathTime, kTubDesignBreath * POSX(), kTubDesignBreath * POSY()),
                                 ScaleTo::create(kTubDesignBreathTime, POSX(), POSY())}));
}

void Princess_Phase3::buildBeachObjects() {
  for (const BeachObjectDef& o : kBeachObjects) {
    Sprite* s = addPicture({o.picture, o.at, o.z, Fit::Design, o.anchor});
    if (o.mirrored) s->setScale(-POSX(), POSY());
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
  plateArea_->setScale(kPlateAreaScale.x * POSX(), kPlateAreaScale.y * POSY());
  plateArea_->setVisible(false);
  snackPiece_ = addPicture(kSnackPiece);
  snackPiece_->setScale(0);

  for (Sprite** tool : {&shower_, &towel_}) {
    const ToolDef& t = tool == &shower_ ? kShower : kTowel;
    Sprite* s = addPicture({t.picture, t.home, t.z, Fit::None});
    s->setScale(-kHeldToolScale * POSX(), kHeldToolScale * POSY());  // mirrored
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
  if (!isBathBreathingStarted && bathWater_->getScaleY() > kBreathingWaterLevel * POSY()) {
    isBathBreathingStarted = true;
    Character_Breathing();
  }
}

void Princess_Phase3::Character_Breathing() {
  const MoodFamily::Breath holders[] = {
      {layerA_, scaled(kBreathIn), scaled(kBreathOut), kBreathScale},
      {layerB_, scaled(kBreathIn), scaled(kBreathOut), kBreathScale},
  };
  MoodFamily::startBreathing(holders);
}

void Princess_Phase3::charEyeRotateStart(Vec2 point) { pupils_.followA(point); }
void Princess_Phase3::charEyeRotateStop() { pupils_.glideHome(); }

void Princess_Phase3::handIndicationView(float) {}

// --- moods and lines -----------------------------------------------------------------------------

void Princess_Phase3::eyeBlink(float) { mood_.eyeBlink(); }
void Princess_Phase3::sadeyeblink(float) { mood_.sadEyeBlink(); }
void Princess_Phase3::idleSad(float) { mood_.idleSad(); }
void Princess_Phase3::happyExpression(float) { mood_.happyExpression(); }
void Princess_Phase3::setAnimationVar(float) { mood_.setAnimationVar(); }
void Princess_Phase3::StartVocal(float) { SoundRules::playTogether(SoundRules::kBeachOpening); }
