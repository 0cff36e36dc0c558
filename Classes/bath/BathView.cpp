#include "bath/BathView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/GameGlobals.h"
#include "components/ParticleSetup.h"
#include "shell/ScreenNames.h"
#include "components/SettingPanel.h"
#include "components/SkeletonSprite.h"
#include "components/SoundRules.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

using namespace engine;
using namespace bath;

namespace {

constexpr int kIdleTag = 7001;   // the idle pulse of a decor node (the back bubbles lose theirs)
constexpr int kRinseTag = 7002;  // a rinse timer
constexpr int kPulseTag = 7003;  // a lit tool's breathing

/// A picture of a numbered family ("water_line_%d.png" and its kin).
std::string numbered(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

float unitRandom() { return static_cast<float>(random32()) / 4294967296.0f; }

Action* forever(std::initializer_list<FiniteTimeAction*> steps) {
  return RepeatForever::create(Sequence::create(steps));
}

Action* delayed(float delay, FiniteTimeAction* then) {
  return Sequence::create({DelayTime::create(delay), then});
}

}  // namespace

// --- frame ---------------------------------------------------------------------------------------

Scene* BathView::scene() { return frameScene<BathView>(); }
BathView* BathView::create() { return createFrameLayer<BathView>(); }

bool BathView::init() {
  if (!initFrame({ScreenName::BathView, true, HostNotice::Activity, true})) return false;
  hairGrowStep = kFirstHairStep;
  setTouchEnabled(true);  // the bath has no touch delay

  maskSound.bind(this, &BathView::setIsSFX);
  rubSound.bind(this, &BathView::soundRab);

  // The decor, tub, character, tools, props and markers, in the order they draw among equals.
  background_ = addDecor(kBackground);
  addDecor(kBackWall);
  addDecor(kWindow);
  for (const DecorDef& d : kCurtains) addDecor(d);
  addDecor(kShelfWindow);
  backBubbles_ = addDecor(kBackBubbles);
  for (const DecorDef& d : kWallBubbles) addDecor(d);
  tubWater_ = addDecor(kTubWater);
  coloredWater_ = addProp(kColouredWater);
  coloredWater_->setScale(kColouredWaterScale[0] * POSX(), kColouredWaterScale[1] * POSX());
  coloredWater_->setOpacity(0);
  for (const DecorDef& d : kTubFoam) addDecor(d);
  addDecor(kHand);
  addDecor(kLeg);
  addDecor(kWaterLine);
  for (const DecorDef& d : kLines) addDecor(d);
  for (Vec2 at : kSmallBubbles1) addDecorAt(kSmallBubble1, at);
  for (Vec2 at : kSmallBubbles2) addDecorAt(kSmallBubble2, at);

  tools_[Shower] = addTool(kTools[Shower], kDimmed);
  showerSpray_ = ParticleSystem::create(kShowerSpray);
  showerSpray_->stopSystem();
  addChild(showerSpray_, kParticleZ);
  dryerAir_ = ParticleSystem::create(kDryerAir);
  dryerAir_->stopSystem();
  addChild(dryerAir_, kParticleZ);
  showerHead_ = addProp(kShowerHead);
  showerHead_->setVisible(false);
  dryer_ = addProp(kDryer);
  dryer_->setVisible(false);
  shampooDrop_ = addProp(kShampooDrop);
  shampooDrop_->setVisible(false);
  colourSplash_ = addProp(kColourSplash);
  colourSplash_->setVisible(false);
  waterJet_ = addProp(kWaterJet);
  waterJet_->setRotation(kWaterJetRotation);
  waterJet_->setPosition(kJetParked);
  waterJet_->setVisible(false);
  airJet_ = addProp(kAirJet);
  airJet_->setPosition(kJetParked);
  airJet_->setVisible(false);
  faceMarker_ = addMarker(kFaceMarker);
  hairMarker_ = addMarker(kHairMarker);
  tools_[FlowerTray] = addTool(kTools[FlowerTray], kLit);
  pulseTool(tools_[FlowerTray], kTools[FlowerTray].pulse);
  handPointer_ = addMarker(kHandPointer);
  targetMarker_ = addMarker(kTargetMarker);
  rosePetals_ = addProp(kRosePetals);
  rosePetals_->setVisible(false);
  targetArea_ = addProp(kTargetArea);
  targetArea_->setVisible(false);
  for (int k = 0; k < kFlowerCount; ++k) {
    Sprite* f = Sprite::create(kFlowerPictures[k % 2]);
    f->setPosition(kFlowerStart * POSX());
    f->setRotation(kFlowerRotation);
    f->setScale(POSX());
    f->setVisible(false);
    addChild(f, kFlowerZ);
    flowers_[static_cast<size_t>(k)] = f;
  }
  tools_[MaskBrush] = addTool(kTools[MaskBrush], kDimmed);
  buildCharacter();
  rubMarker_ = addMarker(kRubMarker);
  maskJar_ = addTool(kMaskJar, kLit);  // decoration only: no callback looks at it
  tools_[Shampoo] = addTool(kTools[Shampoo], kDimmed);
  movingShampoo_ = addProp(kMovingShampoo);
  movingShampoo_->setVisible(false);
  shampooMarker_ = addMarker(kShampooMarker);
  tools_[ColourBottle] = addTool(kTools[ColourBottle], kDimmed);
  tools_[HairDryer] = addTool(kTools[HairDryer], kDimmed);
  addDecor(kFaucet);
  addDecor(kLastTubFoam);
  drainSwitch_ = addTool(kDrainSwitch, kDrainUnusable);
  drainPointer_ = addMarker(kDrainPointer);

  finishFrame();
  scheduleOnce(&BathView::StartVocal, SoundRules::kOpeningLineDelay);
  mood_.start();
  return true;
}

void BathView::addPlayLayers() {
  BathPart = ParticleSetup::create();
  addChild(BathPart, 500);
  BathSetting = SettingPanel::create();
  addChild(BathSetting, 500);
  BathSetting->setSettingPanel(false, true, 0);
}

Sprite* BathView::addDecorAt(const DecorDef& d, Vec2 at) {
  Sprite* s = Sprite::create(d.picture);
  s->setAnchorPoint(d.anchor);
  s->setPosition(at.x * POSX(), at.y * POSY());
  if (d.fullScreen) s->setScale(POSX(), POSY());
  addChild(s, d.z);
  Action* idle = nullptr;
  switch (d.idle) {
    case DecorIdle::None:
      break;
    case DecorIdle::Pulse:
      idle = forever({ScaleTo::create(d.a + d.aSpread * unitRandom(), d.scale),
                      ScaleTo::create(d.b + d.bSpread * unitRandom(), 1.0f)});
      break;
    case DecorIdle::Sway: {
      std::vector<FiniteTimeAction*> steps;
      if (d.delay > 0 || d.delaySpread > 0) steps.push_back(DelayTime::create(d.delay + d.delaySpread * unitRandom()));
      steps.push_back(RotateTo::create(d.a + d.aSpread * unitRandom(), d.angle));
      steps.push_back(RotateTo::create(d.b + d.bSpread * unitRandom(), 360));
      idle = RepeatForever::create(Sequence::create(steps));
      break;
    }
    case DecorIdle::WaterLine: {
      std::vector<std::string> frames;
      for (int i = 0; i < kWaterLineFrames; ++i) frames.push_back(numbered(kWaterLineFrame, i));
      idle = RepeatForever::create(Animate::create(frames, kWaterLineFrameTime));
      break;
    }
  }
  if (idle) {
    idle->setTag(kIdleTag);
    s->runAction(idle);
  }
  return s;
}

Sprite* BathView::addDecor(const DecorDef& d) { return addDecorAt(d, d.at); }

Sprite* BathView::addProp(const PropDef& p) {
  Sprite* s = Sprite::create(p.picture);
  s->setPosition(p.at.x * POSX(), p.at.y * POSY());
  s->setScale(POSX());
  addChild(s, p.z);
  return s;
}

Sprite* BathView::addMarker(const MarkerDef& m) {
  Sprite* s = Sprite::create(m.picture);
  s->setPosition(m.at.x * POSX(), m.at.y * POSY());
  s->setScale(m.scale * POSX());
  s->setRotation(m.rotation);
  s->setVisible(m.visible);
  addChild(s, m.z);
  switch (m.idle) {
    case MarkerIdle::Bob:
      s->runAction(forever({MoveBy::create(kBobTime, kBob), MoveBy::create(kBobTime, kBob * -1)}));
      break;
    case MarkerIdle::BobDown:
      s->setFlipY(true);
      s->runAction(forever({MoveBy::create(kBobTime, {kBob.x, -kBob.y}), MoveBy::create(kBobTime, {-kBob.x, kBob.y})}));
      break;
    case MarkerIdle::Pulse:
      s->runAction(forever({ScaleTo::create(0.5f, kMarkerPulse[0]), ScaleTo::create(0.5f, kMarkerPulse[1])}));
      break;
    case MarkerIdle::Spin:
      s->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
      break;
  }
  return s;
}

Sprite* BathView::addTool(const ToolDef& t, int opacity) {
  Sprite* s = Sprite::create(t.picture);
  s->setPosition(t.at.x * POSX(), t.at.y * POSY());
  s->setScale(POSX());
  s->setOpacity(static_cast<uint8_t>(opacity));
  addChild(s, t.z);
  return s;
}

Sprite* BathView::addCarrierChild(const CarrierChildDef& c) {
  const Size size = carrier_->getContentSize();
  Sprite* s = Sprite::create(c.picture);
  s->setPosition(size.width * c.fx, size.height * c.fy);
  s->setRotation(c.rotation);
  s->setScale(c.scale);
  s->setOpacity(0);
  carrier_->addChild(s);
  return s;
}

void BathView::buildCharacter() {
  girl_ = SkeletonNode::create(kSkeletonJson, kSkeletonAtlas, 1);
  girl_->setAnimation(0, "Idle", true);
  girl_->setScale(POSX());
  girl_->setPosition(kPrincessAt.x * POSX(), kPrincessAt.y * POSY());
  addChild(girl_, kPrincessZ);

  mood_.addCharacter(girl_);
  mood_.configure({kInactivityDelay, MoodFamily::kBathLookAround, "HMMM.mp3"});
  mood_.setSlotPictures(MoodFamily::kWetHair);
  mood_.bind(this, &BathView::eyeBlink, &BathView::sadeyeblink, &BathView::idleSad,
             &BathView::setAnimationVar, &BathView::happyExpression);

  carrier_ = SkeletonSprite::create(kCarrierPicture, girl_);
  if (!carrier_) {
    // Without its picture the carrier has no size; an empty one still carries the face pictures.
    engine::log("BathView: the face carrier picture %s is missing", kCarrierPicture);
    carrier_ = SkeletonSprite::create();
    girl_->addChild(carrier_);
  }
  carrier_->AttachBone(kCarrierBone, 0, 0);
  carrier_->setAnchorPoint(kCarrierAnchor);
  carrier_->setOpacity(0);
  faceMask_ = addCarrierChild(kFaceMask);
  shampooBlob_ = addCarrierChild(kShampooBlob);
  dirtyHair_ = addCarrierChild(kDirtyHair);
  for (int i = 0; i < kFoamCount; ++i) {
    Sprite* b = Sprite::create(kFoamBubble);
    b->setPosition(kHeadFoam[i]);
    b->setOpacity(0);
    carrier_->addChild(b);
    headFoam_[static_cast<size_t>(i)] = b;
  }
}

void BathView::keyBackClicked() { activityBackKey(); }
void BathView::setKeyPadTouchOff() { setKeypadEnabled(false); }
void BathView::touchEnable(float) { setTouchEnabled(true); }

// --- play helpers --------------------------------------------------------------------------------

bool BathView::lit(const Sprite* icon) const { return icon && icon->getOpacity() == kLit; }

void BathView::pulseTool(Sprite* icon, float scale) {
  icon->stopActionByTag(kPulseTag);
  Action* a = forever({ScaleTo::create(kToolPulseTime, scale * POSX()), ScaleTo::create(kToolPulseTime, POSX())});
  a->setTag(kPulseTag);
  icon->runAction(a);
}

void BathView::lightTool(Tool t) {
  tools_[t]->setOpacity(kLit);
  pulseTool(tools_[t], kTools[t].pulse);
}

void BathView::pointerBob(Vec2 at, bool mirrored) {
  handPointer_->stopAllActions();
  handPointer_->setVisible(true);
  handPointer_->setFlipX(mirrored);
  const Vec2 p{at.x * POSX(), at.y * POSY()};
  handPointer_->setPosition(p);
  const Vec2 away{p.x + (mirrored ? -kBob.x : kBob.x), p.y + kBob.y};
  handPointer_->runAction(forever({MoveTo::create(kBobTime, away), MoveTo::create(kBobTime, p)}));
}

void BathView::pickUp(const char* reaction, MoodFamily::Play how) {
  mood_.react(reaction, how);
  SoundRules::play(SoundRules::kToolTap);
}

void BathView::startRinseTimer(Node* host) {
  Action* a = forever({DelayTime::create(kRinseTick), CallFunc::create([this] { ShaworActivity(); })});
  a->setTag(kRinseTag);
  host->runAction(a);
}

void BathView::stopRinseTimers(Node* host) { host->stopAllActions(); }

int BathView::rinseTimers() const {
  int n = background_->numberOfRunningActions() + backBubbles_->numberOfRunningActions();
  if (backBubbles_->getActionByTag(kIdleTag)) --n;
  return n;
}

void BathView::stopToolNoise() {
  SoundRules::stop(toolNoise);
  toolNoise = 0;
}

void BathView::burst(Vec2 at) { BathPart->ResetParticle(false, at, 0.1f, true); }
void BathView::showPanel() { BathSetting->ShowSettingPanel(); }
void BathView::hidePanel() { BathSetting->HideSettingPanel(); }

// --- touches -------------------------------------------------------------------------------------

void BathView::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);

  if (tools_[FlowerTray]->boundingBox().containsPoint(p) && lit(tools_[FlowerTray])) {
    pickUp("Down_Right_Happy");
    isFlowerTrayDragged = true;
  }
  if (tools_[ColourBottle]->boundingBox().containsPoint(p) && lit(tools_[ColourBottle])) {
    pickUp("Up_Left_Happy");
    isColorBottleDragged = true;
  }
  if (tools_[MaskBrush]->boundingBox().containsPoint(p) && lit(tools_[MaskBrush])) {
    pickUp("Down_Right_Happy");
    // She does not turn sad while being brushed, even if the finger rests before it moves.
    mood_.stopSadness();
    isMaskBrushDragged = true;
    rubMarker_->setVisible(true);
  }
  if (tools_[Shower]->boundingBox().containsPoint(p) && lit(tools_[Shower])) {
    pickUp("Left_Happy");
    stopToolNoise();
    toolNoise = SoundRules::play("shower.m4a", true);
    isShowerDragged = true;
    tools_[Shower]->setVisible(false);
    showerHead_->setVisible(true);
    handPointer_->setVisible(false);
    showerSpray_->resetSystem();
    showerHead_->setPosition(p.x - 220, p.y - 100);
    showerSpray_->setPosition(p.x + 105, p.y + 125);
    faceMarker_->setVisible(true);
    hairMarker_->setVisible(true);
  }
  if (tools_[Shampoo]->boundingBox().containsPoint(p) && lit(tools_[Shampoo])) {
    pickUp("Down_Right_Happy");
    isShampooDragged = true;
    targetArea_->setPosition(kShampooTarget * POSX());
  }
  // The target area has no lit check and no tap sound. Rubbing starts only while the shampoo is on
  // her head and the foam not yet formed: rubbing in another step would finish the shampoo out of turn.
  if (targetArea_->boundingBox().containsPoint(p) && isShampooDropped && !isFoamComplete) {
    mood_.react("Up_Happy", MoodFamily::Play::Looping);
    rubMarker_->setVisible(false);
    isShampooRubbing = true;
  }
  if (tools_[HairDryer]->boundingBox().containsPoint(p) && lit(tools_[HairDryer])) {
    pickUp("Up_Happy", MoodFamily::Play::Looping);
    stopToolNoise();
    toolNoise = SoundRules::play("blower.m4a", true);
    isDryerDragged = true;
    dryerAir_->resetSystem();
  }
  if (drainSwitch_->boundingBox().containsPoint(p) && lit(drainSwitch_)) pullDrain();
}

void BathView::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  if (isFlowerTrayDragged) dragFlowerTray(p);
  if (isColorBottleDragged) dragColourBottle(p);
  if (isMaskBrushDragged) dragMaskBrush(p);
  if (isShowerDragged) dragShower(p);
  if (isShampooDragged) dragShampoo(p);
  if (isShampooRubbing) rubShampoo();
  if (isDryerDragged) dragDryer(p);
}

void BathView::dragFlowerTray(Vec2 p) {
  hidePanel();
  Sprite* tray = tools_[FlowerTray];
  tray->setTexture(kCarriedTray);
  reorderChild(tray, kCarriedTrayZ);
  tray->stopAllActions();
  tray->setScale(POSX());
  tray->setPosition(p.x, p.y + kCarryLift);
  handPointer_->setVisible(false);
  targetMarker_->setVisible(true);
  if (!tray->boundingBox().intersectsRect(targetArea_->boundingBox())) return;

  mood_.reapplySlotPictures();
  SoundRules::play("flower sparkle.mp3");
  BathPart->ResetParticle(false, kTubBurst, 0.1f, false);
  girl_->setAnimation(0, "Down_Happy", true);
  setTouchEnabled(false);
  isFlowerTrayDragged = false;

  targetMarker_->setVisible(false);
  targetMarker_->setPosition(kParked);
  handPointer_->stopAllActions();
  handPointer_->setPosition(kParked);

  // The tray tips its flowers into the tub and leaves the screen for good.
  tray->setRotation(340);
  tray->setPosition(710 * POSX(), 351 * POSY());
  tray->runAction(Sequence::create(
      {DelayTime::create(1.5f), EaseBackIn::create(MoveTo::create(1.0f, {1500 * POSX(), 351 * POSY()}))}));

  for (int k = 0; k < kFlowerCount; ++k) {
    Sprite* f = flowers_[static_cast<size_t>(k)];
    f->setVisible(true);
    std::vector<FiniteTimeAction*> steps;
    if (k > 0) steps.push_back(DelayTime::create(0.1f * static_cast<float>(k)));
    steps.push_back(MoveTo::create(0.5f, kFlowerFall * POSX()));
    steps.push_back(RotateTo::create(0, 360));
    steps.push_back(MoveTo::create(2.0f, kFlowerPlaces[k] * POSX()));
    f->runAction(Sequence::create(steps));
  }
  scheduleOnce(&BathView::flowerToolDone, 3.0f);
}

void BathView::dragColourBottle(Vec2 p) {
  hidePanel();
  Sprite* bottle = tools_[ColourBottle];
  reorderChild(bottle, kCarriedZ);
  bottle->stopAllActions();
  bottle->setScale(POSX());
  bottle->setPosition(p.x, p.y + kCarryLift);
  handPointer_->setVisible(false);
  targetMarker_->setPosition(kTargetArea.at * POSX());
  targetMarker_->setVisible(true);
  if (!bottle->boundingBox().intersectsRect(targetArea_->boundingBox())) return;

  mood_.reapplySlotPictures();
  girl_->setAnimation(0, "Down_Happy", true);
  coloredWater_->runAction(FadeTo::create(3.0f, 255));
  SoundRules::play("drops.mp3");
  setTouchEnabled(false);
  targetMarker_->setVisible(false);
  isColorBottleDragged = false;

  bottle->setPosition(664 * POSX(), 305 * POSY());
  bottle->setRotation(300);
  bottle->runAction(Sequence::create({DelayTime::create(0.6f), RotateTo::create(0, 360),
                                      MoveTo::create(kReturnTime, kTools[ColourBottle].at * POSX()),
                                      DelayTime::create(0.1f), FadeTo::create(0, kDimmed)}));
  shampooDrop_->setVisible(true);
  shampooDrop_->runAction(delayed(0.2f, Hide::create()));
  colourSplash_->runAction(delayed(0.2f, Show::create()));
  scheduleOnce(&BathView::PinkWaterAnimation, 0.5f);
  scheduleOnce(&BathView::colorToolDone, 3.0f);
}

void BathView::dragMaskBrush(Vec2 p) {
  hidePanel();
  Sprite* brush = tools_[MaskBrush];
  reorderChild(brush, kCarriedZ);
  brush->stopAllActions();
  brush->setScale(POSX());
  brush->setPosition(p.x, p.y + kCarryLift);
  handPointer_->setVisible(false);
  mood_.stopSadness();
  if (!brush->boundingBox().intersectsRect(rubMarker_->boundingBox())) return;

  mood_.reactKeepingTimers("Up_Happy", MoodFamily::Play::Once);
  maskSound.rub(&toolNoise);
  faceMask_->setOpacity(static_cast<uint8_t>(std::min(255, faceMask_->getOpacity() + 1)));
  rubMarker_->setVisible(false);
  if (faceMask_->getOpacity() > kMaskDone) {
    rubMarker_->setPosition(10000, 1000);
    faceMask_->setOpacity(255);
    maskToolDone();
  }
}

void BathView::dragShower(Vec2 p) {
  hidePanel();
  reorderChild(showerHead_, kCarriedZ);
  if (p.x >= kShowerHeldX * POSX()) {
    // Too far right: the head stays put, and a jet that far off the head neither wets nor rinses.
    showerHead_->setPosition(300 * POSX(), p.y - 100);
    showerSpray_->setPosition(630 * POSX(), p.y + 125);
    waterJet_->setPosition(820 * POSX(), p.y - 35);
    stopRinseTimers(rinseStage_ == 5 ? backBubbles_ : background_);
    return;
  }
  showerHead_->setPosition(p.x - 220, p.y - 100);
  showerSpray_->setPosition(p.x + 105, p.y + 125);
  waterJet_->setPosition(p.x + 290, p.y - 35);
  mood_.stopSadness();

  const Rect jet = waterJet_->boundingBox();
  const bool onHead = jet.intersectsRect(kHeadRect);
  if (rinseStage_ != 5) {
    if (jet.intersectsRect(hairMarker_->boundingBox())) {
      mood_.setSlotPicturesShown(true);
      isHairWetted = true;
      hairMarker_->setPosition(kParked);
    }
    if (isHairWetted && isMaskRinsed) {
      shaworDone();
      stopRinseTimers(background_);
    } else if (onHead) {
      if (!isScheduled(&BathView::hideShaworIndication)) scheduleOnce(&BathView::hideShaworIndication, 1.5f);
      startRinseTimer(background_);
    } else {
      stopRinseTimers(background_);
    }
  } else {
    if (onHead) {
      startRinseTimer(backBubbles_);
    } else {
      stopRinseTimers(backBubbles_);
    }
  }
}

void BathView::ShaworActivity() {
  if (rinseStage_ != 5) {
    if (isMaskRinsed) return;
    faceMask_->setOpacity(static_cast<uint8_t>(std::max(0, faceMask_->getOpacity() - 1)));
    if (faceMask_->getOpacity() == 0) {
      faceMask_->setVisible(false);
      faceMarker_->setPosition(kParked);
      faceMask_->setPosition(kParkedNear);
      isMaskRinsed = true;
    }
    return;
  }
  if (isFoamRinsed) return;  // the foam is gone: the timers still pending find nothing to rinse
  bool rinsed = false;
  for (Sprite* b : headFoam_) {
    if (b->getOpacity() > 0) b->setOpacity(static_cast<uint8_t>(b->getOpacity() - 1));
    if (b->getOpacity() <= kFoamRinsed) rinsed = true;
  }
  if (!rinsed) return;
  for (Sprite* b : headFoam_) {
    b->setOpacity(0);
    b->setPosition(kParked);
  }
  isFoamRinsed = true;
  shaworDone();
}

void BathView::hideShaworIndication(float) { faceMarker_->setVisible(false); }

void BathView::dragShampoo(Vec2 p) {
  hidePanel();
  handPointer_->setVisible(false);
  reorderChild(movingShampoo_, kCarriedZ);
  tools_[Shampoo]->stopAllActions();
  shampooMarker_->setVisible(true);
  tools_[Shampoo]->setVisible(false);
  movingShampoo_->setVisible(true);
  movingShampoo_->setPosition(p.x, p.y + kCarryLift);
  mood_.stopSadness();
  if (!movingShampoo_->boundingBox().intersectsRect(targetArea_->boundingBox())) return;

  SoundRules::play("shampoo  drop.mp3");
  isShampooDragged = false;
  shampooMarker_->setVisible(false);
  shampooDrop_->setPosition(593 * POSX(), 695 * POSY());
  reorderChild(shampooDrop_, 20);
  shampooDrop_->setVisible(true);
  shampooDrop_->runAction(delayed(0.2f, Hide::create()));
  movingShampoo_->setRotation(300);
  movingShampoo_->setPosition(676 * POSX(), 728 * POSY());
  shampooBlob_->runAction(delayed(0.2f, FadeTo::create(0, 255)));
  isShampooDropped = true;
  scheduleOnce(&BathView::shampooToolDone, 0.8f);
}

void BathView::rubShampoo() {
  rubSound.rub(&toolNoise);
  if (isFoamComplete) return;
  bool formed = false;
  for (Sprite* b : headFoam_) {
    b->setOpacity(static_cast<uint8_t>(std::min(255, b->getOpacity() + 1)));
    if (b->getOpacity() > kFoamDone) formed = true;
  }
  if (!formed) return;
  for (Sprite* b : headFoam_) b->setOpacity(255);
  shampooBlob_->setOpacity(0);
  isFoamComplete = true;
  targetArea_->setPosition(kParked);
  targetArea_->setScale(0);
  rubMarker_->setPosition(kParkedNear);
  shampooToolDone();
}

void BathView::dragDryer(Vec2 p) {
  hidePanel();
  handPointer_->setVisible(false);
  dryer_->setVisible(true);
  tools_[HairDryer]->setVisible(false);
  reorderChild(dryer_, kCarriedZ);
  dryer_->setPosition(p.x, p.y - 300);
  dryerAir_->setPosition(p.x + 85, p.y + 175);
  airJet_->setPosition(p.x + 290, p.y + 155);
  if (!airJet_->boundingBox().intersectsRect(kHeadRect)) return;

  mood_.setSlotPicturesShown(false);
  dirtyHair_->setOpacity(0);
  if (!isScheduled(&BathView::hairGrow)) schedule(&BathView::hairGrow, 0.3f);
  if (!isScheduled(&BathView::DrayerToolDone)) scheduleOnce(&BathView::DrayerToolDone, 1.0f);
}

void BathView::hairGrow(float) {
  if (hairGrowStep <= kLastHairStep) {
    for (const SlotFamily& h : kGrowingHair) girl_->showImageInSlot(numbered(h.picture, hairGrowStep), h.slot);
    ++hairGrowStep;
    return;
  }
  hairGrowStep = kFirstHairStep;
  girl_->setAnimation(0, "Up_Happy", true);
  unschedule(&BathView::hairGrow);
}

void BathView::pullDrain() {
  drainSwitch_->setOpacity(kDrainUnusable);
  SoundRules::play(SoundRules::kToolTap);
  coloredWater_->runAction(FadeTo::create(2.0f, 0));
  stopToolNoise();
  toolNoise = SoundRules::play("water release in bath tub.mp3");
  drainPointer_->setVisible(false);
  drainSwitch_->setTexture(kDrainSwitchOn);
  rosePetals_->stopAllActions();
  rosePetals_->setPosition(kParkedNear);
  for (Sprite* f : flowers_) {
    f->stopAllActions();
    f->runAction(Sequence::create({MoveTo::create(2.0f, kFlowerDrain * POSX()), FadeTo::create(0, 0)}));
  }
  scheduleOnce(&BathView::phaseComplete, 2.0f);
}

// --- release -------------------------------------------------------------------------------------

void BathView::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);

  if (isFlowerTrayDragged) {
    showPanel();
    isFlowerTrayDragged = false;
    targetMarker_->setVisible(false);
    returningTool = 1;
    toolTouchEnd();
  }
  if (isColorBottleDragged) {
    showPanel();
    targetMarker_->setVisible(false);
    isColorBottleDragged = false;
    returningTool = 2;
    toolTouchEnd();
  }
  if (isMaskBrushDragged) {
    showPanel();
    rubMarker_->setVisible(false);
    isMaskBrushDragged = false;
    returningTool = 3;
    toolTouchEnd();
  }
  if (isShowerDragged) {
    stopRinseTimers(backBubbles_);
    stopRinseTimers(background_);
    showPanel();
    stopToolNoise();
    isShowerDragged = false;
    returningTool = 4;
    toolTouchEnd();
    showerSpray_->stopSystem();
    waterJet_->setPosition(kJetParked);
    faceMarker_->setVisible(false);
    hairMarker_->setVisible(false);
  }
  if (isShampooDragged) {
    showPanel();
    isShampooDragged = false;
    returningTool = 5;
    toolTouchEnd();
    shampooMarker_->setVisible(false);
  }
  if (isShampooRubbing) {
    rubMarker_->setVisible(true);
    stopToolNoise();
    isShampooRubbing = false;
  }
  if (isDryerDragged) {
    showPanel();
    stopToolNoise();
    isDryerDragged = false;
    returningTool = 6;
    toolTouchEnd();
    dryerAir_->stopSystem();
  }
}

void BathView::toolTouchEnd() {
  setTouchEnabled(false);
  scheduleOnce(&BathView::touchEnable, kReturnTime);
  scheduleOnce(&BathView::toolresetEffect, kReturnTime);
  auto glide = [](Node* n, Vec2 to) { n->runAction(MoveTo::create(kReturnTime, to * POSX())); };
  switch (returningTool) {
    case 1: glide(tools_[FlowerTray], kTools[FlowerTray].at); break;
    case 2: glide(tools_[ColourBottle], kTools[ColourBottle].at); break;
    case 3: glide(tools_[MaskBrush], kTools[MaskBrush].at); break;
    case 4: glide(showerHead_, kShowerHead.at); break;
    case 5: glide(movingShampoo_, kMovingShampoo.at); break;
    case 6: glide(dryer_, kDryerHome); break;
    default: break;
  }
}

void BathView::toolresetEffect(float) {
  switch (returningTool) {
    case 1:
      handPointer_->setVisible(true);
      tools_[FlowerTray]->setTexture(kTools[FlowerTray].picture);
      pulseTool(tools_[FlowerTray], kTools[FlowerTray].pulse);
      break;
    case 2:
      handPointer_->setVisible(true);
      pulseTool(tools_[ColourBottle], kTools[ColourBottle].pulse);
      break;
    case 3:
      reorderChild(tools_[MaskBrush], kTools[MaskBrush].z);
      handPointer_->setVisible(true);
      pulseTool(tools_[MaskBrush], kTools[MaskBrush].pulse);
      break;
    case 4:
      handPointer_->setVisible(true);
      tools_[Shower]->setVisible(true);
      showerHead_->setVisible(false);
      pulseTool(tools_[Shower], kTools[Shower].pulse);
      break;
    case 5:
      tools_[Shampoo]->setVisible(true);
      movingShampoo_->setVisible(false);
      handPointer_->setVisible(true);
      pulseTool(tools_[Shampoo], kTools[Shampoo].pulse);
      break;
    case 6:
      tools_[HairDryer]->setVisible(true);
      dryer_->setVisible(false);
      pulseTool(tools_[HairDryer], kTools[HairDryer].pulse);
      break;
    default:
      break;
  }
}

// --- completion members --------------------------------------------------------------------------

void BathView::flowerToolDone(float) {
  showPanel();
  scheduleOnce(&BathView::happyExpression, 0.1f);
  SoundRules::play("THEY ARE SO FRESH .mp3");
  setTouchEnabled(true);
  rosePetals_->setVisible(true);
  rosePetals_->runAction(forever({ScaleTo::create(3 + 2 * unitRandom(), 1.05f * POSX()),
                                  ScaleTo::create(1 + unitRandom(), POSX())}));
  for (Sprite* f : flowers_) {
    const Vec2 from = f->getPosition();
    auto wait = [] { return DelayTime::create(static_cast<float>(random32() % 3 + 1)); };
    FiniteTimeAction* first = wait();
    FiniteTimeAction* second = wait();
    f->runAction(Sequence::create({first, MoveTo::create(2.0f, {from.x - 3, from.y}), second,
                                   MoveTo::create(2.0f, {from.x + 3, from.y})}));
  }
  pointerBob(kPointAtColourBottle);
  lightTool(ColourBottle);
}

void BathView::PinkWaterAnimation(float) {
  colourSplash_->setTexture(kPinkWater, true);
  colourSplash_->setAnchorPoint({1, 0.5f});
  reorderChild(colourSplash_, 1);
  const Vec2 to = colourSplash_->getPosition() + Vec2{-200 * POSX(), 150 * POSY()};
  colourSplash_->runAction(Spawn::create(
      {FadeTo::create(3.0f, 0), MoveTo::create(3.0f, to), ScaleTo::create(3.0f, 3 * POSX())}));
}

void BathView::colorToolDone(float) {
  showPanel();
  setTouchEnabled(true);
  scheduleOnce(&BathView::touchEnable, 0.5f);
  scheduleOnce(&BathView::happyExpression, 0.1f);
  SoundRules::play("LOVING THE BUBBLE BATH.mp3");
  burst(kTubBurst);
  colourSplash_->setVisible(false);
  pointerBob(kPointAtMaskBrush);
  lightTool(MaskBrush);
}

void BathView::maskToolDone() {
  showPanel();
  girl_->setAnimation(0, "Idle", true);
  scheduleOnce(&BathView::randomAppriciation, 0.1f);
  isMaskBrushDragged = false;
  setTouchEnabled(false);
  scheduleOnce(&BathView::touchEnable, 0.5f);
  Sprite* brush = tools_[MaskBrush];
  brush->stopAllActions();
  brush->setOpacity(kDimmed);
  brush->setScale(POSX());
  brush->runAction(MoveTo::create(kReturnTime, kTools[MaskBrush].at * POSX()));
  reorderChild(brush, kTools[MaskBrush].z);
  burst(kFaceBurst);
  pointerBob(kPointAtShower);
  lightTool(Shower);
}

void BathView::shaworDone() {
  showPanel();
  mood_.reapplySlotPictures();
  stopToolNoise();
  isShowerDragged = false;
  showerSpray_->stopSystem();
  waterJet_->setPosition(kJetParked);
  // The shower is put away: no rinse timer outlives it.
  stopRinseTimers(rinseStage_ == 5 ? backBubbles_ : background_);
  Sprite* icon = tools_[Shower];
  icon->setVisible(true);
  showerHead_->setVisible(false);
  showerHead_->runAction(MoveTo::create(kReturnTime, kShowerHead.at * POSX()));
  icon->stopAllActions();
  icon->setScale(POSX());
  icon->setOpacity(kDimmed);
  burst(kFaceBurst);
  faceMarker_->setVisible(false);
  hairMarker_->setVisible(false);
  if (!isFoamRinsed) {
    SoundRules::play("COOL SHOWER .mp3");
    scheduleOnce(&BathView::happyExpression, 0.1f);
    pointerBob(kPointAtShampoo);
    lightTool(Shampoo);
    return;
  }
  scheduleOnce(&BathView::afterShaworSad, 0.1f);
  colourSplash_->setPosition(kParkedNear);
  colourSplash_->setVisible(false);
  dirtyHair_->setOpacity(255);
  lightTool(HairDryer);
  pointerBob(kPointAtDryer);
}

void BathView::afterShaworSad(float) {
  mood_.reapplySlotPictures();
  girl_->clearTrack(0);
  girl_->setAnimation(0, "Up_Sad", true);
}

void BathView::shampooToolDone(float) {
  showPanel();
  if (!isFoamComplete) {
    SoundRules::play("THAT'S MY FAVORITE SHAMPOO .mp3");
    movingShampoo_->runAction(Sequence::create(
        {MoveTo::create(kReturnTime, kMovingShampoo.at * POSX()), Hide::create(), RotateTo::create(0, 0)}));
    tools_[Shampoo]->setVisible(true);
    tools_[Shampoo]->setOpacity(kDimmed);
    tools_[Shampoo]->setScale(POSX());
    rubMarker_->stopAllActions();
    rubMarker_->setPosition(kShampooRubAt * POSX());
    rubMarker_->setVisible(true);
    rubMarker_->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    return;
  }
  rinseStage_ = 5;
  isShampooRubbing = false;
  burst(kHeadBurst);
  stopToolNoise();
  pointerBob(kPointAtShower);
  lightTool(Shower);
}

void BathView::DrayerToolDone(float) {
  showPanel();
  drainSwitch_->setOpacity(kLit);
  unschedule(&BathView::hairGrow);
  scheduleOnce(&BathView::happyExpression, 0.1f);
  SoundRules::play("LET'S EMPTY THE BATH TUB.mp3");
  stopToolNoise();
  isDryerDragged = false;
  dryer_->setVisible(false);
  dryer_->runAction(MoveTo::create(kReturnTime, kDryerHome * POSX()));
  Sprite* icon = tools_[HairDryer];
  icon->setVisible(true);
  icon->setOpacity(kDimmed);
  icon->stopAllActions();
  icon->setScale(POSX());
  drainPointer_->setVisible(true);
  dryerAir_->stopSystem();
  airJet_->setPosition(kJetParked);
  burst(kHeadBurst);
}

void BathView::phaseComplete(float) {
  BathSetting->OpenSettingPanel();
  mood_.stopSadness();
  scheduleOnce(&BathView::phaseCompleteRandomApp, 0.01f);
  stopToolNoise();
  tubWater_->setTexture("bath_water.png");
  tubWater_->setOpacity(255);
  BathPart->ResetParticle(true, {0, 0}, 0.1f, false);
  SoundRules::play(SoundRules::kEndingBurst);
}

// --- guards, moods and lines ---------------------------------------------------------------------

void BathView::setIsSFX(float) { maskSound.clear(); }
void BathView::soundRab(float) { rubSound.clear(); }

void BathView::eyeBlink(float) { mood_.eyeBlink(); }
void BathView::sadeyeblink(float) { mood_.sadEyeBlink(); }
void BathView::idleSad(float) { mood_.idleSad(); }
void BathView::happyExpression(float) { mood_.happyExpression(); }
void BathView::setAnimationVar(float) { mood_.setAnimationVar(); }

void BathView::StartVocal(float) { SoundRules::playTogether(SoundRules::kBathOpening); }
void BathView::randomAppriciation(float) { SoundRules::pickAndPlayCut(SoundRules::kBathPraise); }
void BathView::phaseCompleteRandomApp(float) { SoundRules::playCut(SoundRules::kBathCompletionLine); }
