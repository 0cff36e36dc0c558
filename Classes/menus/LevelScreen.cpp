/*
 * Builds the map from layout tables and then leaves it running on its own: breathing places,
 * riding characters, swaying trees and a bird that starts its own next flight. Building comes
 * before the moods start, because the character pointers they need are filled in while hot spots
 * and decor are added. A touch on a hot spot stops the timers and opens its activity; the back
 * button and the back key lead to the title. While the language popup's flag is set, the back key
 * closes the popup instead.
 */
#include "menus/LevelScreen.h"

#include <cstdio>
#include <string>


#include "shell/GameGlobals.h"
#include "shell/LanguageSelection.h"
#include "components/ParticleSetup.h"
#include "shell/SceneRoutes.h"
#include "shell/ScreenNames.h"
#include "shell/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace level_layout;

namespace {

constexpr int kTrack = 0;

/// A uniform value in [0, 1] from the game's random source.
float unit() { return static_cast<float>(engine::random32()) / 4294967295.0f; }

// Rolls the random waits anew at each call: W gives 0 or 1, W2 gives 1 or 2, from the lowest
// random bit.
float waitSeconds(Wait w) {
  switch (w) {
    case Wait::None:
      return 0;
    case Wait::One:
      return 1;
    case Wait::W:
      return static_cast<float>(engine::random32() & 1u);
    case Wait::W2:
      return 1.0f + static_cast<float>(engine::random32() & 1u);
  }
  return 0;
}

// Files are numbered from 1, so the format needs one integer place: a count of 3 asks for pictures
// 1, 2 and 3.
engine::Action* frameLoop(const Frames& f) {
  std::vector<std::string> files;
  char name[128];
  for (int i = 1; i <= f.count; ++i) {
    std::snprintf(name, sizeof name, f.format, i);
    files.emplace_back(name);
  }
  return engine::RepeatForever::create(engine::Animate::create(files, f.seconds));
}

/// The trees' sway: a small rock about the foot and a breath in height, after `delay`.
void sway(engine::Node* n, float delay, float fitX, float fitY) {
  using namespace engine;
  // The turns cancel out (-1 + 2 - 1 = 0), so a tree does not drift off upright. The delay is
  // inside the repeat and comes back every round: with 0.5 s of delay a round lasts 2.5 s.
  n->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(delay), RotateBy::create(0.5f, -1), RotateBy::create(1.0f, 2),
       RotateBy::create(0.5f, -1)})));
  // ScaleTo sets absolute values, so fitX and fitY must be the node's own screen fit; without them
  // the first breath would undo it.
  n->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(delay), ScaleTo::create(0.5f, 1.0f * fitX, 0.99f * fitY),
       ScaleTo::create(1.0f, 1.0f * fitX, 1.0f * fitY), ScaleTo::create(0.5f, 1.0f * fitX, 0.99f * fitY)})));
}

}  // namespace

engine::Scene* LevelScreen::scene() { return frameScene<LevelScreen>(); }
LevelScreen* LevelScreen::create() { return createFrameLayer<LevelScreen>(); }

bool LevelScreen::init() {
  // The level screen lets running effects finish (the play button's burst sound among them).
  if (!initFrame({ScreenName::LevelScreen, false, HostNotice::LevelScreen, false})) return false;
  isMainScreen = false;
  language2 = nullptr;
  setTouchEnabled(true);

  bg = engine::Sprite::create(kBackgroundFile);
  bg->setPosition(512 * POSX(), 384 * POSY());
  bg->setScale(POSX(), POSY());
  addChild(bg, 0);
  levelParticle = ParticleSetup::create();
  addChild(levelParticle, kParticleZ);

  buildMap();
  startMoods();
  scheduleOnce(&LevelScreen::FullAD, kFullAdDelay);
  finishFrame();
  return true;
}

void LevelScreen::buildMap() {
  // Hot spots go in first, then decor, then trees. Among equal z-orders the later child draws on
  // top, so reordering these calls can change what covers what.
  for (int p = 0; p < kPlaceCount; ++p) addHotSpot(static_cast<Place>(p));
  for (int d = 0; d < kDecorCount; ++d) addDecor(static_cast<DecorIndex>(d));
  addTrees();
  addButtons();
}

void LevelScreen::addHotSpot(Place place) {
  using namespace engine;
  const HotSpot& h = kHotSpots[place];
  Sprite* s = Sprite::create(h.file);
  s->setPosition(h.pos.x * POSX(), h.pos.y * POSY());
  s->setScale(POSX(), POSY());
  addChild(s, h.z);
  hotSpots[place] = s;

  if (h.idle.on) {
    std::vector<FiniteTimeAction*> steps;
    // The waits are rolled once here, not per breath, so a place keeps its rhythm for the whole
    // visit. A lead of 1 and a trail of 0 make a 3 s loop: 1 waiting, 2 breathing.
    if (const float lead = waitSeconds(h.idle.lead); lead > 0) steps.push_back(DelayTime::create(lead));
    steps.push_back(ScaleTo::create(1.0f, kBreatheScale * POSX(), kBreatheScale * POSY()));
    steps.push_back(ScaleTo::create(1.0f, POSX(), POSY()));
    if (const float trail = waitSeconds(h.idle.trail); trail > 0) steps.push_back(DelayTime::create(trail));
    s->runAction(RepeatForever::create(Sequence::create(steps)));
  }
  if (h.frames.format) s->runAction(frameLoop(h.frames));

  switch (place) {
    case kDressUpBuilding:
      for (const Rider& r : kDressUpRiders) addRider(s, r);
      break;
    case kMakeoverBuilding:
      for (const Rider& r : kMakeoverRiders) addRider(s, r);
      break;
    case kBathtub:
      // The cast holds only while this table row names an animation, since addRider otherwise
      // returns a plain Sprite. The chair girl and the pool pair depend on the same rule.
      tubGirl = static_cast<SkeletonNode*>(addRider(s, kBathtubRiders[0]));
      addRider(s, kBathtubRiders[1]);
      break;
    case kBeach: {
      Node* chair = addRider(s, kBeachChair);
      chairGirl = static_cast<SkeletonNode*>(addRider(chair, kBeachChairGirl));
      break;
    }
    default:
      break;
  }
}

engine::Node* LevelScreen::addRider(engine::Node* parent, const Rider& r) {
  using namespace engine;
  Node* n = nullptr;
  if (r.animation) {
    const std::string stem = r.file;
    SkeletonNode* skeleton = SkeletonNode::create(stem + ".json", stem + ".atlas");
    skeleton->setAnimation(kTrack, r.animation, true);
    n = skeleton;
  } else {
    n = Sprite::create(r.file);
    n->setAnchorPoint(r.anchor);
  }
  // No POSX or POSY here: the position is in the parent's own coordinates, and the parent's scale
  // already fits it to the screen. Riders breathe with their building for the same reason.
  n->setPosition(r.pos);
  n->setScale(r.scaleX, r.scaleY);
  parent->addChild(n, r.z);
  switch (r.swing) {
    case Swing::None:
      break;
    case Swing::Shoe:  // tips over, then swings back upright the short way
      n->runAction(RepeatForever::create(
          Sequence::create({RotateTo::create(1.5f, 5), RotateTo::create(2.0f, 360)})));
      break;
    case Swing::Brush:
      // As with the shoe, 360 means upright: from 5 the short way is a turn of -5, not +355.
      n->runAction(RepeatForever::create(
          Sequence::create({RotateTo::create(1.0f, 5), RotateTo::create(1.0f, 360)})));
      break;
    case Swing::Kick:  // the bathtub girl's little kick
      n->runAction(RepeatForever::create(
          Sequence::create({RotateTo::create(3.0f, 3), RotateTo::create(3.0f, 360)})));
      break;
  }
  return n;
}

void LevelScreen::addDecor(DecorIndex index) {
  using namespace engine;
  const Decor& d = kDecor[index];
  Sprite* s = Sprite::create(d.file);
  s->setAnchorPoint(d.anchor);
  s->setPosition(d.pos.x * POSX(), d.pos.y * POSY());
  s->setScale(POSX(), POSY());
  addChild(s, d.z);
  decorSprites[index] = s;
  auto at = [](Vec2 p) { return Vec2(p.x * POSX(), p.y * POSY()); };
  switch (d.motion) {
    case Motion::None:
      break;
    case Motion::Frames:
      s->runAction(frameLoop(d.frames));
      break;
    case Motion::Bird:
      s->runAction(frameLoop(d.frames));
      // Must be set before setBird, which returns at once while the pointer is null and would then
      // start no flight.
      birdSprite = s;
      setBird();
      break;
    case Motion::Shuttle:
      // Only the first round starts from the table position; later ones start from b, where the
      // last move ended.
      s->runAction(RepeatForever::create(
          Sequence::create({MoveTo::create(d.t1, at(d.a)), MoveTo::create(d.t2, at(d.b))})));
      break;
    case Motion::Hop:  // one hop in place
      s->runAction(RepeatForever::create(JumpBy::create(d.t1, {0, 0}, d.height * POSY(), 1)));
      break;
    case Motion::PalmSway:
      sway(s, 0, POSX(), POSY());
      break;
    case Motion::Balloons:  // a sway about their string's foot, upright again every 4 s
      s->runAction(RepeatForever::create(Sequence::create(
          {RotateBy::create(kBalloonSwaySeconds / 4, -kBalloonSway),
           RotateBy::create(kBalloonSwaySeconds / 2, 2 * kBalloonSway),
           RotateBy::create(kBalloonSwaySeconds / 4, -kBalloonSway)})));
      break;
  }
  if (d.rider) {
    Node* rider = addRider(s, *d.rider);
    if (index == kGirlBody) poolGirl = static_cast<SkeletonNode*>(rider);
    if (index == kBoyBody) poolBoy = static_cast<SkeletonNode*>(rider);
  }
}

void LevelScreen::addTrees() {
  for (const TreeRow& row : kTrees) {
    for (int i = 0; i < row.count; ++i) {
      engine::Sprite* t = engine::Sprite::create(row.file);
      t->setAnchorPoint(kBottom);
      t->setPosition(row.at[i].x * POSX(), row.at[i].y * POSY());
      t->setScale(POSX(), POSY());
      addChild(t, kTreeZ);
      // The delay lies between kTreeDelayMin and kTreeDelayMin + kTreeDelayRange. As it repeats
      // every round, trees with different delays have different round lengths and drift out of
      // step with each other.
      sway(t, kTreeDelayMin + kTreeDelayRange * unit(), POSX(), POSY());
      treeSprites.push_back(t);
    }
  }
}

void LevelScreen::addButtons() {
  backItem = engine::MenuItemImage::create("Back.png", "",
                                           [this](engine::MenuItem* i) { BackButton(i); });
  backMenu = engine::Menu::create({backItem});
  backMenu->setPosition(kBackPos.x * POSX(), kBackPos.y * POSY());
  addChild(backMenu, kButtonZ);

  multiItem = engine::MenuItemImage::create("Multi.png", "",
                                            [this](engine::MenuItem* i) { Multilanguage(i); });
  multiMenu = engine::Menu::create({multiItem});
  // The language button sits just right of the back button, whatever that picture's width.
  multiMenu->setPosition((kBackPos.x + backItem->getContentSize().width + kLanguageGap) * POSX(),
                         kBackPos.y * POSY());
  addChild(multiMenu, kButtonZ);
}

void LevelScreen::startMoods() {
  // The tub and chair girls come from addHotSpot, the pool pair from addDecor, so those table rows
  // have to keep their riders.
  for (engine::SkeletonNode* c : {poolGirl, poolBoy, chairGirl, tubGirl}) mood_.addCharacter(c);
  MoodFamily::Config config;
  config.inactivityDelay = kInactivityDelay;
  config.lookAround = MoodFamily::kLevelLookAround;
  config.happyEvery = kHappyEvery;
  // The map's happy face only beams; its blinks keep their own rhythm.
  config.happyRestartsBlink = false;
  mood_.configure(config);
  mood_.bind(this, &LevelScreen::eyeBlink, &LevelScreen::sadeyeblink, &LevelScreen::idleSad,
             &LevelScreen::setAnimationVar, &LevelScreen::happyExpression);
  mood_.start();
}

// These five only pass the timer calls on to mood_, which is bound to them as members of this
// layer.
void LevelScreen::eyeBlink(float) { mood_.eyeBlink(); }
void LevelScreen::sadeyeblink(float) { mood_.sadEyeBlink(); }
void LevelScreen::idleSad(float) { mood_.idleSad(); }
void LevelScreen::happyExpression(float) { mood_.happyExpression(); }
void LevelScreen::setAnimationVar(float) { mood_.setAnimationVar(); }

// Makes one flight, then calls itself from the last step. RepeatForever would not do, because it
// would replay the same three random numbers: start height, duration and end height.
void LevelScreen::setBird(float) {
  using namespace engine;
  if (!birdSprite) return;
  const float u1 = unit();
  const float u2 = unit();
  const float u3 = unit();
  birdSprite->setPosition(kBirdStartX * POSX(), (kBirdStartY + kBirdStartRange * u1) * POSY());
  birdSprite->runAction(Sequence::create({
      CallFunc::create([this]() { startBirdSound(); }),
      MoveTo::create(kBirdSeconds + kBirdExtraSeconds * u2,
                     {kBirdEndX * POSX(), (kBirdStartY + kBirdEndRange * u3) * POSY()}),
      CallFunc::create([this]() { StopBirdSound(); }),
      CallFunc::create([this]() { setBird(); }),
  }));
}

// The song loops, so it plays until its id is stopped; StopBirdSound and onExit both need
// birdSound to hold that id.
void LevelScreen::startBirdSound(float) { birdSound = engine::audio().playEffect(kBirdSound, true); }

void LevelScreen::StopBirdSound(float) { engine::audio().stopEffect(birdSound); }

void LevelScreen::onExit() {
  // Left in the middle of a flight, the map stands still and the flight's last step never comes:
  // its looping song is stopped here, whatever the next scene silences.
  if (birdSprite) birdSprite->stopAllActions();
  if (birdSound) engine::audio().stopEffect(birdSound);
  birdSound = 0;
  SceneFrame::onExit();
}

// Both scales are absolute, so a tap during a running pulse still ends at 1.0.
void LevelScreen::pulse(engine::Node* button) {
  button->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.5f, 0.7f), engine::ScaleTo::create(0.5f, 1.0f)}));
}

void LevelScreen::FullAD(float) {
  demoClass::QORPromotion_ShowMoreButton();
  demoClass::ShowFullScreenAd();
}

void LevelScreen::BackButton(engine::MenuItem*) {
  engine::audio().playEffect("Other button.mp3");
  // A hot spot touched during this delay unschedules backTap, so the activity wins over the title.
  scheduleOnce(&LevelScreen::backTap, kBackButtonDelay);
}

void LevelScreen::backTap(float) {
  SceneRoutes::go(Route::Title, kSceneFadeSeconds);
}

void LevelScreen::Multilanguage(engine::MenuItem*) {
  engine::log("multi tap...");
  demoClass::QORPromotion_HideMoreButton();
  isMultiLanguagePopupOpen = true;
  language2 = LanguageSelection::create();
  addChild(language2, 100);
  engine::audio().playEffect("Other button.mp3");
  pulse(multiItem);
}

void LevelScreen::keyBackClicked() {
  engine::log("isMultiLanguagePopupOpen ==== %d", isMultiLanguagePopupOpen ? 1 : 0);
  if (isMultiLanguagePopupOpen) {
    // The parent test keeps a popup that has already left this layer from being removed again.
    if (language2 && language2->getParent() == this) removeChild(language2);
    language2 = nullptr;
    isMultiLanguagePopupOpen = false;
    demoClass::QORPromotion_ShowMoreButton();
    return;
  }
  demoClass::QORPromotion_HideMoreButton();
  // Input goes off before the route change, so neither a second back press nor a hot spot touch
  // can start another one during the fade.
  setKeypadEnabled(false);
  setTouchEnabled(false);
  engine::audio().stopAllEffects();
  SceneRoutes::go(Route::Title, kSceneFadeSeconds);
}

void LevelScreen::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  const engine::Vec2 p = recordTouch(touches);
  // Where pictures overlap, the last place in the order under the finger wins; only its scene is
  // built (building one sends its analytics hit and host notices) and only it bursts.
  int chosen = -1;
  for (int i = 0; i < kPlaceCount; ++i) {
    // The loop runs on after a hit: with places 2 and 5 both under the finger, chosen ends as 5.
    // The box follows the current scale, so a breathing place's touch area breathes too.
    if (hotSpots[i] && hotSpots[i]->boundingBox().containsPoint(p)) chosen = i;
  }
  if (chosen < 0) return;
  setKeypadEnabled(false);
  unscheduleAllSelectors();  // the moods and a pending FullAD
  whichLevel = kHotSpots[chosen].level;
  engine::log("whichLevel = %d", whichLevel);
  levelParticle->ResetParticle(false, hotSpots[chosen]->getPosition(), 0.0f, true);
  if (engine::Scene* next = SceneRoutes::activity(whichLevel)) {
    engine::Director::shared().replaceScene(next, kSceneFadeSeconds);
  }
}

void LevelScreen::ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void LevelScreen::ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
  const engine::Vec2 p = recordTouch(touches);
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
}
