/*
 * Runs the bath as a fixed chain of tool steps. Init creates the nodes in drawing order, and
 * setUpToolPlay then registers each tool with toolPlay_ as a set of callbacks; touches go to
 * toolPlay_, which calls them back. A step's completion member lights the next tool: flower tray,
 * colour bottle, mask brush, shower, shampoo, rubbing, shower again, dryer, drain. The flags for
 * wet hair, mask, shampoo and foam, together with rinseStage_, tell members used in two steps
 * which one is running. The mood object shares the skeleton and is told to hold back sadness while
 * she is being cared for.
 */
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

/// A picture of a numbered family ("water_line_%d.png" and its kin).
std::string numbered(const char* format, int n) {
  // The format must take exactly one int. Names longer than 63 characters would be cut by
  // snprintf, and the picture would then not be found under its name.
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// Divides a 32-bit random value by 2^32: 2147483648 gives 0.5. The largest values round up to 2^32
// as floats, so the result can be exactly 1.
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

  // Both sound guards get their timer members before any tool callback can use them: the brush
  // rubs maskSound, the foam rubs rubSound.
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
  // Present from the start but fully transparent; pourColour fades it in and pullDrain fades it
  // out.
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
  // Both particle systems are held still after creation. They emit once the shower or the dryer is
  // taken, where resetSystem starts them, and stop again on release.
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
  // The jets rest at kJetParked, away from her head, because rinse tests the jet's box for contact
  // and that box exists whether or not the sprite is shown.
  waterJet_->setPosition(kJetParked);
  waterJet_->setVisible(false);
  airJet_ = addProp(kAirJet);
  airJet_->setPosition(kJetParked);
  airJet_->setVisible(false);
  faceMarker_ = addMarker(kFaceMarker);
  hairMarker_ = addMarker(kHairMarker);
  tools_[FlowerTray] = addTool(kTools[FlowerTray], kLit);
  handPointer_ = addMarker(kHandPointer);
  targetMarker_ = addMarker(kTargetMarker);
  rosePetals_ = addProp(kRosePetals);
  rosePetals_->setVisible(false);
  targetArea_ = addProp(kTargetArea);
  targetArea_->setVisible(false);
  // The two flower pictures alternate: k = 0 and 2 take the first, k = 1 and 3 the second. All
  // wait unseen at one starting point until tipFlowers shows them.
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
  // The character is created here, among the tools, because creation order decides what covers
  // what at equal depth. It also fills faceMask_ and headFoam_, which setUpToolPlay reads.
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
  // The drain is on screen from the beginning at its unusable opacity; DrayerToolDone raises it to
  // kLit when its turn comes.
  drainSwitch_ = addTool(kDrainSwitch, kDrainUnusable);
  drainPointer_ = addMarker(kDrainPointer);
  // Has to follow the creation of the tools, markers and character, since it copies their pointers
  // into the tool entries; a node created later would be registered as null.
  setUpToolPlay();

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

// The position is a parameter of its own, so one definition can be placed many times, as the small
// bubbles are. The random parts of the idle times are drawn here once per sprite: copies drift out
// of step with each other, but each keeps its own rhythm.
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
      // A base time of 2 with a spread of 1 gives a growing phase between 2 and 3 seconds; the way
      // back to 1.0 draws its own time.
      idle = forever({ScaleTo::create(d.a + d.aSpread * unitRandom(), d.scale),
                      ScaleTo::create(d.b + d.bSpread * unitRandom(), 1.0f)});
      break;
    case DecorIdle::Sway: {
      std::vector<FiniteTimeAction*> steps;
      // The delay is part of the repeated sequence, so the pause comes back in each round and not
      // just before the first swing. The last step, 360, is the upright position.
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
    // The tag lets rinseTimers tell the idle action from the rinse actions running on the same
    // node.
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
      // The second move undoes the first, so the marker comes back to its starting place and does
      // not wander over many rounds.
      s->runAction(forever({MoveBy::create(kBobTime, kBob), MoveBy::create(kBobTime, kBob * -1)}));
      break;
    case MarkerIdle::BobDown:
      s->setFlipY(true);
      // The marker is turned upside down, so the vertical part of the bob changes sign as well;
      // the sideways part stays the same.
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

// Places the picture by fractions of the carrier's size: on a carrier 200 wide, fx = 0.5 gives x =
// 100. On the empty stand-by carrier, which has no size, the fractions all come to the corner. The
// picture starts transparent and is revealed by its step.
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
    // The empty carrier is created without the skeleton, so it has to be attached by hand before
    // it can follow a bone.
    girl_->addChild(carrier_);
  }
  carrier_->AttachBone(kCarrierBone, 0, 0);
  carrier_->setAnchorPoint(kCarrierAnchor);
  // The carrier just holds positions on her head and stays transparent; the pictures on it set an
  // opacity of their own.
  carrier_->setOpacity(0);
  faceMask_ = addCarrierChild(kFaceMask);
  shampooBlob_ = addCarrierChild(kShampooBlob);
  dirtyHair_ = addCarrierChild(kDirtyHair);
  for (int i = 0; i < kFoamCount; ++i) {
    Sprite* b = Sprite::create(kFoamBubble);
    // Foam positions are given directly in the carrier's coordinates, not as fractions of its size
    // like the pictures above.
    b->setPosition(kHeadFoam[i]);
    b->setOpacity(0);
    carrier_->addChild(b);
    headFoam_[static_cast<size_t>(i)] = b;
  }
}

void BathView::keyBackClicked() { activityBackKey(); }
void BathView::setKeyPadTouchOff() { setKeypadEnabled(false); }
void BathView::touchEnable(float) { setTouchEnabled(true); }

// --- tool play -----------------------------------------------------------------------------------

namespace {
// The entries of the touch order that are not tools of the tray ring.
constexpr int kRubArea = kToolCount;    // her head once the shampoo is on it: rubbing the foam in
constexpr int kDrain = kToolCount + 1;  // the drain switch, pressed once
}  // namespace

// Fills in what the tray tools share: the icon is also the thing carried, and home is its place in
// kTools. Tools that show a different picture in the hand replace carried and home afterwards and
// set swap.
ToolPlay::Tool BathView::trayTool(Tool id, const char* reaction) {
  ToolPlay::Tool t;
  t.id = id;
  t.icon = tools_[id];
  t.reaction = reaction;
  t.carried = tools_[id];
  t.lift = {0, kCarryLift};
  t.carriedZ = kCarriedZ;
  t.home = kTools[id].at;
  t.pulse = kTools[id].pulse;
  return t;
}

// Common shape of the flower tray and the colour bottle: both are dropped on targetArea_. The drop
// member starts the animations, and the done member follows after 3.0 s, the length of the water's
// colour fade in pourColour.
ToolPlay::Tool BathView::waterDrop(Tool id, const char* reaction, void (BathView::*drop)(),
                                   void (BathView::*done)(float)) {
  ToolPlay::Tool t = trayTool(id, reaction);
  t.work = ToolPlay::Work::Drop;
  t.target = targetArea_;
  t.finished = [this, drop] { (this->*drop)(); };
  t.done = ToolPlay::member(this, done);
  t.doneDelay = 3.0f;
  t.released = [this] { targetMarker_->setVisible(false); };
  return t;
}

void BathView::setUpToolPlay() {
  toolPlay_.bind(this, &BathView::touchEnable, &BathView::toolresetEffect);
  toolPlay_.configure({kLit, kDimmed, kToolPulseTime, kReturnTime, kBob, kBobTime}, &mood_, BathSetting,
                      handPointer_);
  toolPlay_.bindTick(this, &BathView::ShaworActivity, kRinseTick);
  // The rinses run downward from 255 with a step of -1, the reverse of the brush and the rubbing
  // below, which run upward from 0. The two kinds share the same sprites.
  maskRinse_ = {{faceMask_}, 255, -1, kMaskRinseNotches};
  foamRinse_ = {{headFoam_.begin(), headFoam_.end()}, 255, -1, kFoamRinseNotches};
  using Work = ToolPlay::Work;
  using Play = MoodFamily::Play;

  // In the touch order: the tray ring, the rub area before the dryer, the drain last.
  ToolPlay::Tool tray = waterDrop(FlowerTray, "Down_Right_Happy", &BathView::tipFlowers, &BathView::flowerToolDone);
  tray.carriedPicture = kCarriedTray;
  tray.carriedZ = kCarriedTrayZ;
  tray.moved = [this](Vec2) { targetMarker_->setVisible(true); };
  toolPlay_.add(std::move(tray));

  ToolPlay::Tool bottle = waterDrop(ColourBottle, "Up_Left_Happy", &BathView::pourColour, &BathView::colorToolDone);
  bottle.moved = [this](Vec2) {
    // tipFlowers parked this marker off the tub, so it has to be put back over the target before
    // it is shown for the bottle.
    targetMarker_->setPosition(kTargetArea.at * POSX());
    targetMarker_->setVisible(true);
  };
  toolPlay_.add(std::move(bottle));

  ToolPlay::Tool brush = trayTool(MaskBrush, "Down_Right_Happy");
  brush.homeZ = kTools[MaskBrush].z;
  brush.taken = [this](Vec2) {
    // She does not turn sad while being brushed, even if the finger rests before it moves.
    mood_.stopSadness();
    rubMarker_->setVisible(true);
  };
  brush.moved = [this](Vec2) { mood_.stopSadness(); };
  brush.work = Work::Rub;
  brush.target = rubMarker_;
  brush.notches = {{faceMask_}, 0, 1, kMaskNotches};
  brush.working = [this] {
    mood_.reactKeepingTimers("Up_Happy", Play::Once);
    maskSound.rub(toolPlay_.noise());
    rubMarker_->setVisible(false);
  };
  brush.finished = [this] {
    // Moves the marker out of reach once the mask is on, which leaves the brush no target.
    // shampooToolDone brings the same marker back for the rubbing.
    rubMarker_->setPosition(10000, 1000);
    faceMask_->setOpacity(255);
  };
  brush.done = ToolPlay::member(this, &BathView::maskToolDone);
  brush.released = [this] { rubMarker_->setVisible(false); };
  toolPlay_.add(std::move(brush));

  ToolPlay::Tool shower = trayTool(Shower, "Left_Happy");
  shower.noise = "shower.m4a";
  shower.quietOnRelease = true;
  // What moves with the finger is the shower head, not the tray icon; spray and jet ride along at
  // their own offsets. The shower has no work type of its own: its progress is decided in rinse
  // and ShaworActivity.
  shower.carried = showerHead_;
  shower.lift = {-220, -100};
  shower.swap = true;
  shower.placeOnTake = true;
  shower.riders = {{showerSpray_, {105, 125}, true}, {waterJet_, {290, -35}, false}};
  shower.worker = waterJet_;
  shower.targetRect = kHeadRect;
  shower.home = kShowerHead.at;
  shower.taken = [this](Vec2) {
    showerSpray_->resetSystem();
    faceMarker_->setVisible(true);
    hairMarker_->setVisible(true);
  };
  shower.moved = [this](Vec2 p) { rinse(p); };
  shower.released = [this] {
    // Both possible hosts are stopped, so the release need not know which of the two rinses was
    // running.
    stopRinseTimers(backBubbles_);
    stopRinseTimers(background_);
    showerSpray_->stopSystem();
    waterJet_->setPosition(kJetParked);
    faceMarker_->setVisible(false);
    hairMarker_->setVisible(false);
  };
  toolPlay_.add(std::move(shower));

  ToolPlay::Tool shampoo = trayTool(Shampoo, "Down_Right_Happy");
  shampoo.carried = movingShampoo_;
  shampoo.swap = true;
  shampoo.home = kMovingShampoo.at;
  // The target area still lies where the flowers and the colour were dropped; taking the shampoo
  // moves it to her head, and it stays there for the rubbing.
  shampoo.taken = [this](Vec2) { targetArea_->setPosition(kShampooTarget * POSX()); };
  shampoo.moved = [this](Vec2) {
    shampooMarker_->setVisible(true);
    mood_.stopSadness();
  };
  shampoo.work = Work::Drop;
  shampoo.target = targetArea_;
  shampoo.finished = [this] { dropShampoo(); };
  shampoo.done = ToolPlay::member(this, &BathView::shampooToolDone);
  shampoo.doneDelay = 0.8f;
  shampoo.released = [this] { shampooMarker_->setVisible(false); };
  toolPlay_.add(std::move(shampoo));

  // No lit check and no tap sound. Rubbing starts only while the shampoo is on her head and the
  // foam not yet formed: rubbing in another step would finish the shampoo out of turn. Once started
  // it works wherever the finger moves.
  ToolPlay::Tool rub;
  rub.id = kRubArea;
  // Touching the area left on her head by the shampoo starts the rubbing. formFoam parks and
  // shrinks that area, so it cannot be touched afterwards.
  rub.icon = targetArea_;
  rub.needsLit = false;
  rub.may = [this] { return isShampooDropped && !isFoamComplete; };
  rub.reaction = "Up_Happy";
  rub.how = Play::Looping;
  rub.tapSound = false;
  rub.quietOnRelease = true;
  rub.work = Work::Rub;
  rub.hasTarget = false;
  rub.notches = {{headFoam_.begin(), headFoam_.end()}, 0, 1, kFoamNotches};
  rub.taken = [this](Vec2) { rubMarker_->setVisible(false); };
  rub.working = [this] { rubSound.rub(toolPlay_.noise()); };
  rub.finished = [this] { formFoam(); };
  // Shares the completion member with the shampoo drop. By the time this one runs, formFoam has
  // set isFoamComplete, and that sends shampooToolDone down its second path.
  rub.done = ToolPlay::member(this, &BathView::shampooToolDone);
  rub.released = [this] { rubMarker_->setVisible(true); };
  toolPlay_.add(std::move(rub));

  ToolPlay::Tool dryer = trayTool(HairDryer, "Up_Happy");
  dryer.how = Play::Looping;
  dryer.noise = "blower.m4a";
  dryer.quietOnRelease = true;
  dryer.carried = dryer_;
  dryer.lift = {0, -300};
  dryer.swap = true;
  dryer.riders = {{dryerAir_, {85, 175}}, {airJet_, {290, 155}}};
  dryer.worker = airJet_;
  dryer.targetRect = kHeadRect;
  dryer.work = Work::Hold;
  dryer.home = kDryerHome;
  dryer.pointerBack = false;
  dryer.taken = [this](Vec2) { dryerAir_->resetSystem(); };
  dryer.working = [this] {
    mood_.setSlotPicturesShown(false);
    dirtyHair_->setOpacity(0);
    // This callback can come again while the growth timer is running; the check keeps that one
    // timer at its 0.3 s rhythm.
    if (!isScheduled(&BathView::hairGrow)) schedule(&BathView::hairGrow, 0.3f);
  };
  dryer.done = ToolPlay::member(this, &BathView::DrayerToolDone);
  dryer.doneDelay = 1.0f;
  dryer.released = [this] { dryerAir_->stopSystem(); };
  toolPlay_.add(std::move(dryer));

  ToolPlay::Tool drain;
  drain.id = kDrain;
  drain.icon = drainSwitch_;
  // Pressing the drain does all its work at once: there is nothing to carry and no target, and
  // phaseComplete is scheduled from pullDrain.
  drain.taken = [this](Vec2) { pullDrain(); };
  toolPlay_.add(std::move(drain));

  toolPlay_.pulse(FlowerTray);
}

void BathView::startRinseTimer(Node* host) { toolPlay_.startTick(host); }
void BathView::stopRinseTimers(Node* host) { ToolPlay::stopTicks(host); }

// Rinse timers are actions running on the two host nodes, so they are counted as such. With two on
// the background and, on the back bubbles, one timer plus the idle pulse, the result is 2 + 2 - 1
// = 3.
int BathView::rinseTimers() const {
  int n = background_->numberOfRunningActions() + backBubbles_->numberOfRunningActions();
  if (backBubbles_->getActionByTag(kIdleTag)) --n;
  return n;
}

void BathView::burst(Vec2 at) { BathPart->ResetParticle(false, at, 0.1f, true); }
void BathView::showPanel() { BathSetting->ShowSettingPanel(); }

// --- touches -------------------------------------------------------------------------------------

void BathView::ccTouchesBegan(const std::vector<Touch*>& touches, Event*) {
  toolPlay_.touchBegan(recordTouch(touches));
}

void BathView::ccTouchesMoved(const std::vector<Touch*>& touches, Event*) {
  toolPlay_.touchMoved(recordTouch(touches));
}

void BathView::ccTouchesEnded(const std::vector<Touch*>& touches, Event*) {
  const Vec2 p = recordTouch(touches);
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
  toolPlay_.release();
}

void BathView::toolTouchEnd() { toolPlay_.glideHome(); }
// Called by toolPlay_ through the binding in setUpToolPlay, to end a tool's way home.
void BathView::toolresetEffect(float) { toolPlay_.finishReturn(); }

// --- what each tool does -------------------------------------------------------------------------

void BathView::tipFlowers() {
  Sprite* tray = tools_[FlowerTray];
  mood_.reapplySlotPictures();
  SoundRules::play("flower sparkle.mp3");
  BathPart->ResetParticle(false, kTubBurst, 0.1f, false);
  girl_->setAnimation(0, "Down_Happy", true);
  // No tool can be taken while the flowers fall; flowerToolDone turns touch on again.
  setTouchEnabled(false);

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
    // Flowers start 0.1 s apart. One with k = 3 would wait 0.3 s, fall for 0.5 s and float for 2.0
    // s, arriving at 2.8 s, before flowerToolDone reads the positions at 3.0 s.
    if (k > 0) steps.push_back(DelayTime::create(0.1f * static_cast<float>(k)));
    steps.push_back(MoveTo::create(0.5f, kFlowerFall * POSX()));
    // A rotation of zero length sets the flower upright at the moment it reaches the water.
    steps.push_back(RotateTo::create(0, 360));
    steps.push_back(MoveTo::create(2.0f, kFlowerPlaces[k] * POSX()));
    f->runAction(Sequence::create(steps));
  }
}

void BathView::pourColour() {
  Sprite* bottle = tools_[ColourBottle];
  mood_.reapplySlotPictures();
  girl_->setAnimation(0, "Down_Happy", true);
  coloredWater_->runAction(FadeTo::create(3.0f, 255));
  SoundRules::play("drops.mp3");
  setTouchEnabled(false);
  targetMarker_->setVisible(false);

  bottle->setPosition(664 * POSX(), 305 * POSY());
  bottle->setRotation(300);
  // The bottle stays tipped for 0.6 s, straightens in an instant, glides home and dims itself
  // there.
  bottle->runAction(Sequence::create({DelayTime::create(0.6f), RotateTo::create(0, 360),
                                      MoveTo::create(kReturnTime, kTools[ColourBottle].at * POSX()),
                                      DelayTime::create(0.1f), FadeTo::create(0, kDimmed)}));
  // The pouring is staged by time: the drop shows at once, gives way to the splash after 0.2 s,
  // and PinkWaterAnimation turns that splash into spreading colour at 0.5 s.
  shampooDrop_->setVisible(true);
  shampooDrop_->runAction(delayed(0.2f, Hide::create()));
  colourSplash_->runAction(delayed(0.2f, Show::create()));
  scheduleOnce(&BathView::PinkWaterAnimation, 0.5f);
}

// Runs on each move of the held shower. It starts or stops the rinse timer depending on where the
// jet is, while the fading itself happens in ShaworActivity on the timer's ticks.
void BathView::rinse(Vec2 p) {
  if (p.x >= kShowerHeldX * POSX()) {
    // Too far right: the head stays put, and a jet that far off the head neither wets nor rinses.
    showerHead_->setPosition(300 * POSX(), p.y - 100);
    showerSpray_->setPosition(630 * POSX(), p.y + 125);
    waterJet_->setPosition(820 * POSX(), p.y - 35);
    stopRinseTimers(rinseStage_ == 5 ? backBubbles_ : background_);
    return;
  }
  mood_.stopSadness();

  const bool onHead = toolPlay_.overTarget(Shower);
  // Stage 5 is set by shampooToolDone and means the foam is being rinsed. Any other value means
  // the first visit, which wets the hair and removes the mask.
  if (rinseStage_ != 5) {
    // One contact between jet and marker is enough to wet the hair. The marker is then parked, so
    // later moves do not meet it again.
    if (waterJet_->boundingBox().intersectsRect(hairMarker_->boundingBox())) {
      mood_.setSlotPicturesShown(true);
      isHairWetted = true;
      hairMarker_->setPosition(kParked);
    }
    // Wetting and mask rinsing may finish in either order, and both are needed. This test runs on
    // a finger move, so the first visit ends here and not in the tick that removes the last of the
    // mask.
    if (isHairWetted && isMaskRinsed) {
      shaworDone();
      stopRinseTimers(background_);
    } else if (onHead) {
      // Moves arrive many times a second; the check lets the first one's 1.5 s run out instead of
      // asking for the timer anew.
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

// One tick of the rinse timer takes one notch off the mask or the foam, depending on the stage.
// When notch() answers true the rinse is complete and the pictures are cleared away.
void BathView::ShaworActivity() {
  if (rinseStage_ != 5) {
    // Ticks may still arrive after the mask has gone, while the hair is not yet wet; they must not
    // work on the parked mask again.
    if (isMaskRinsed) return;
    if (maskRinse_.notch()) {
      faceMask_->setVisible(false);
      faceMarker_->setPosition(kParked);
      faceMask_->setPosition(kParkedNear);
      isMaskRinsed = true;
    }
    return;
  }
  if (isFoamRinsed) return;  // the foam is gone: the timers still pending find nothing to rinse
  if (!foamRinse_.notch()) return;
  for (Sprite* b : headFoam_) {
    b->setOpacity(0);
    b->setPosition(kParked);
  }
  // Must be set before the call: shaworDone reads this flag to choose between lighting the shampoo
  // and lighting the dryer.
  isFoamRinsed = true;
  shaworDone();
}

void BathView::hideShaworIndication(float) { faceMarker_->setVisible(false); }

void BathView::dropShampoo() {
  SoundRules::play("shampoo  drop.mp3");
  shampooMarker_->setVisible(false);
  shampooDrop_->setPosition(593 * POSX(), 695 * POSY());
  // The drop sprite was last used by the colour bottle at the tub; here it is moved up to her head
  // and given a new depth to match.
  reorderChild(shampooDrop_, 20);
  shampooDrop_->setVisible(true);
  shampooDrop_->runAction(delayed(0.2f, Hide::create()));
  movingShampoo_->setRotation(300);
  movingShampoo_->setPosition(676 * POSX(), 728 * POSY());
  shampooBlob_->runAction(delayed(0.2f, FadeTo::create(0, 255)));
  // Opens the rubbing step, whose may callback asks for this flag.
  isShampooDropped = true;
}

void BathView::formFoam() {
  for (Sprite* b : headFoam_) b->setOpacity(255);
  shampooBlob_->setOpacity(0);
  // Closes the rubbing step again and tells shampooToolDone, which follows, that the foam is
  // finished.
  isFoamComplete = true;
  targetArea_->setPosition(kParked);
  targetArea_->setScale(0);
  rubMarker_->setPosition(kParkedNear);
}

// Shows one hair picture per call in all the growing slots. With steps 1 to 5, say, five calls
// show pictures and the sixth resets the counter, starts the happy animation and ends the timer.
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

// Colour, flowers and the completion timer all take 2.0 s, so the tub has just emptied when
// phaseComplete runs.
void BathView::pullDrain() {
  drainSwitch_->setOpacity(kDrainUnusable);
  coloredWater_->runAction(FadeTo::create(2.0f, 0));
  toolPlay_.startNoise("water release in bath tub.mp3", false);
  drainPointer_->setVisible(false);
  drainSwitch_->setTexture(kDrainSwitchOn);
  rosePetals_->stopAllActions();
  rosePetals_->setPosition(kParkedNear);
  for (Sprite* f : flowers_) {
    // A flower may still be swaying from flowerToolDone; without the stop, two moves would pull at
    // its position together.
    f->stopAllActions();
    f->runAction(Sequence::create({MoveTo::create(2.0f, kFlowerDrain * POSX()), FadeTo::create(0, 0)}));
  }
  scheduleOnce(&BathView::phaseComplete, 2.0f);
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
    // The sway is built on absolute places around the flower's resting point: from x = 500 it goes
    // to 497 and then to 503.
    const Vec2 from = f->getPosition();
    // The remainder plus one gives a pause of 1, 2 or 3 seconds: a random value of 7 waits 2.
    auto wait = [] { return DelayTime::create(static_cast<float>(random32() % 3 + 1)); };
    FiniteTimeAction* first = wait();
    FiniteTimeAction* second = wait();
    f->runAction(Sequence::create({first, MoveTo::create(2.0f, {from.x - 3, from.y}), second,
                                   MoveTo::create(2.0f, {from.x + 3, from.y})}));
  }
  toolPlay_.pointAt(kPointAtColourBottle.at, kPointAtColourBottle.mirrored);
  toolPlay_.light(ColourBottle);
}

void BathView::PinkWaterAnimation(float) {
  showPanel();
  colourSplash_->setTexture(kPinkWater, true);
  // With the anchor on the right edge, the picture spreads out to the left as it grows to three
  // times its size, the same way it travels.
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
  // Started at 0.5 s with a length of 3.0 s, the splash would still be fading now; hiding it ends
  // it together with the step.
  colourSplash_->setVisible(false);
  toolPlay_.pointAt(kPointAtMaskBrush.at, kPointAtMaskBrush.mirrored);
  toolPlay_.light(MaskBrush);
}

void BathView::maskToolDone(float) {
  showPanel();
  girl_->setAnimation(0, "Idle", true);
  scheduleOnce(&BathView::randomAppriciation, 0.1f);
  toolPlay_.letGo(MaskBrush);
  // Touch rests for half a second while the brush is put away and the shower is lit, then
  // touchEnable brings it back.
  setTouchEnabled(false);
  scheduleOnce(&BathView::touchEnable, 0.5f);
  toolPlay_.putAway(MaskBrush);
  burst(kFaceBurst);
  toolPlay_.pointAt(kPointAtShower.at, kPointAtShower.mirrored);
  toolPlay_.light(Shower);
}

// Ends both visits to the shower and is called directly, from rinse for the first and from
// ShaworActivity for the second.
void BathView::shaworDone(float) {
  showPanel();
  mood_.reapplySlotPictures();
  toolPlay_.stopNoise();
  toolPlay_.letGo(Shower);
  showerSpray_->stopSystem();
  waterJet_->setPosition(kJetParked);
  // The shower is put away: no rinse timer outlives it.
  stopRinseTimers(rinseStage_ == 5 ? backBubbles_ : background_);
  toolPlay_.putAway(Shower);
  burst(kFaceBurst);
  faceMarker_->setVisible(false);
  hairMarker_->setVisible(false);
  // First visit: the foam has not been rinsed yet, so the chain goes on to the shampoo. The rest
  // of the member belongs to the second visit.
  if (!isFoamRinsed) {
    SoundRules::play("COOL SHOWER .mp3");
    scheduleOnce(&BathView::happyExpression, 0.1f);
    toolPlay_.pointAt(kPointAtShampoo.at, kPointAtShampoo.mirrored);
    toolPlay_.light(Shampoo);
    return;
  }
  scheduleOnce(&BathView::afterShaworSad, 0.1f);
  colourSplash_->setPosition(kParkedNear);
  colourSplash_->setVisible(false);
  // The washed but undried hair is shown until the dryer's working callback hides it.
  dirtyHair_->setOpacity(255);
  toolPlay_.light(HairDryer);
  toolPlay_.pointAt(kPointAtDryer.at, kPointAtDryer.mirrored);
}

void BathView::afterShaworSad(float) {
  mood_.reapplySlotPictures();
  girl_->clearTrack(0);
  girl_->setAnimation(0, "Up_Sad", true);
}

// Runs after the shampoo drop and again after the rubbing. The first time it sends the bottle home
// and sets up the rubbing; the second time it prepares the foam rinse.
void BathView::shampooToolDone(float) {
  showPanel();
  if (!isFoamComplete) {
    SoundRules::play("THAT'S MY FAVORITE SHAMPOO .mp3");
    // The bottle was tipped to 300 in dropShampoo. It is hidden before it turns back to 0, so the
    // turn is not seen, and it is upright the next time it shows.
    movingShampoo_->runAction(Sequence::create(
        {MoveTo::create(kReturnTime, kMovingShampoo.at * POSX()), Hide::create(), RotateTo::create(0, 0)}));
    tools_[Shampoo]->setVisible(true);
    toolPlay_.dim(Shampoo);
    // Clears a spin that may already be running: two repeated rotations on one sprite would add up
    // and turn it twice as fast.
    rubMarker_->stopAllActions();
    rubMarker_->setPosition(kShampooRubAt * POSX());
    rubMarker_->setVisible(true);
    rubMarker_->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    return;
  }
  // From here on the shower rinses foam instead of the mask, and its timers run on the back
  // bubbles. It has to be set before the shower is lit for its second use.
  rinseStage_ = 5;
  toolPlay_.letGo(kRubArea);
  burst(kHeadBurst);
  toolPlay_.stopNoise();
  toolPlay_.pointAt(kPointAtShower.at, kPointAtShower.mirrored);
  toolPlay_.light(Shower);
}

void BathView::DrayerToolDone(float) {
  showPanel();
  drainSwitch_->setOpacity(kLit);
  // Ends the growth timer along with the dryer, so no hair picture changes after the step is
  // complete.
  unschedule(&BathView::hairGrow);
  scheduleOnce(&BathView::happyExpression, 0.1f);
  SoundRules::play("LET'S EMPTY THE BATH TUB.mp3");
  toolPlay_.stopNoise();
  toolPlay_.letGo(HairDryer);
  toolPlay_.putAway(HairDryer);
  drainPointer_->setVisible(true);
  dryerAir_->stopSystem();
  airJet_->setPosition(kJetParked);
  burst(kHeadBurst);
}

// Closes the activity: the settings panel opens, the draining noise begun in pullDrain stops and
// the tub gets its final water picture. The closing line is put on a timer of its own, just after
// the burst.
void BathView::phaseComplete(float) {
  BathSetting->OpenSettingPanel();
  mood_.stopSadness();
  scheduleOnce(&BathView::phaseCompleteRandomApp, 0.01f);
  toolPlay_.stopNoise();
  tubWater_->setTexture("bath_water.png");
  tubWater_->setOpacity(255);
  BathPart->ResetParticle(true, {0, 0}, 0.1f, false);
  SoundRules::play(SoundRules::kEndingBurst);
}

// --- guards, moods and lines ---------------------------------------------------------------------

void BathView::setIsSFX(float) { maskSound.clear(); }
void BathView::soundRab(float) { rubSound.clear(); }

// The mood object holds the behaviour, but its timers were bound to members of this layer in
// buildCharacter, so these members pass the calls on. happyExpression is also scheduled directly
// by several completion members.
void BathView::eyeBlink(float) { mood_.eyeBlink(); }
void BathView::sadeyeblink(float) { mood_.sadEyeBlink(); }
void BathView::idleSad(float) { mood_.idleSad(); }
void BathView::happyExpression(float) { mood_.happyExpression(); }
void BathView::setAnimationVar(float) { mood_.setAnimationVar(); }

void BathView::StartVocal(float) { SoundRules::playTogether(SoundRules::kBathOpening); }
void BathView::randomAppriciation(float) { SoundRules::pickAndPlayCut(SoundRules::kBathPraise); }
void BathView::phaseCompleteRandomApp(float) { SoundRules::playCut(SoundRules::kBathCompletionLine); }
