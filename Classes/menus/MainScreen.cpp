/*
 * Builds the title screen from layout tables and then runs it through timers, button callbacks and
 * touches. init() places the props, clouds, title and four buttons, and it leaves the layer's
 * touches and the language button off until setKeyPadTouch() turns them on. After that, repeating
 * timers move the buttons and cue the characters, whose pointers were collected while the props
 * were built. The music and voice buttons act on global switches, which the next init() reads
 * again to pick the right pictures. The language pop-up is tracked by a global flag and a member
 * pointer that must change together.
 */
#include "menus/MainScreen.h"

#include <iterator>
#include <string>

#include "shell/GameGlobals.h"
#include "shell/GameLanguage.h"
#include "shell/LanguageSelection.h"
#include "components/ParticleSetup.h"
#include "shell/SceneRoutes.h"
#include "shell/ScreenNames.h"
#include "components/SoundRules.h"
#include "shell/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace main_layout;

namespace {

// The start loops and the random cues share this one track, so a cue takes over from what is
// playing instead of running beside it.
constexpr int kTrack = 0;

/// One step of a sway: scale and/or rotate to the step's targets together.
engine::FiniteTimeAction* swayStep(const Sway& w, float t, float s, float r, float fitX, float fitY) {
  std::vector<engine::FiniteTimeAction*> parts;
  // ScaleTo sets an absolute scale, so the target must carry the prop's own fit. A mirrored prop
  // (fitX -1, fitY 1) with s = 1.05 goes to (-1.05, 1.05) and stays mirrored; a bare 1.05 would
  // turn it round.
  if (w.scales) parts.push_back(engine::ScaleTo::create(t, s * fitX, s * fitY));
  if (w.rotates) parts.push_back(engine::RotateTo::create(t, r));
  if (parts.size() == 1) return parts.front();
  return engine::Spawn::create(parts);
}

/// The pulse that draws the eye to a button: scale to 0.9 and back in 1 s each, after `wait`.
engine::FiniteTimeAction* attentionPulse(float wait) {
  std::vector<engine::FiniteTimeAction*> steps;
  if (wait > 0) steps.push_back(engine::DelayTime::create(wait));
  steps.push_back(engine::ScaleTo::create(1.0f, 0.9f));
  steps.push_back(engine::ScaleTo::create(1.0f, 1.0f));
  return engine::Sequence::create(steps);
}

}  // namespace

engine::Scene* MainScreen::scene() { return frameScene<MainScreen>(); }
MainScreen* MainScreen::create() { return createFrameLayer<MainScreen>(); }

bool MainScreen::init() {
  // Nothing is built if the frame fails, so the members stay null and no timer is set here.
  if (!initFrame({ScreenName::MainScreen, true, HostNotice::None, true})) return false;
  titleTapOpen = true;
  scheduleOnce(&MainScreen::showHomeScreenPopUp, kHomeNoticeDelay);
  setTouchEnabled(false);
  isMainScreen = true;
  // A pop-up of an earlier scene went with it.
  language = nullptr;
  mainParticle = ParticleSetup::create();
  addChild(mainParticle, 200);

  buildPoolside();
  addTitle();

  // A switch value of 1 means on. The callbacks test the same value, so picture and behaviour
  // agree whenever the screen is built again.
  const char* music = musicBG == 1 ? "Soundon.png" : "Soundoff.png";
  const char* voice = musicVocal == 1 ? "mic-on.png" : "mic-off.png";
  // Each call also fills the menu pointer passed last, so multiMenu can be used only after its
  // button has been added.
  playItem = addButton("Play.png", kPlayPos, &MainScreen::Play, &playMenu);
  musicItem = addButton(music, kMusicPos, &MainScreen::Sound_Bg, &musicMenu);
  voiceItem = addButton(voice, kVoicePos, &MainScreen::Sound, &voiceMenu);
  multiItem = addButton("Multi.png", kLanguagePos, &MainScreen::Multilanguage, &multiMenu);
  // The language button waits for the back key's 2.0 s.
  multiMenu->setTouchEnabled(false);

  engine::audio().playEffect(kTitleVoice);
  scheduleOnce(&MainScreen::bg_anim, kBackgroundAnimDelay);
  // Idel_Action() uses the four button pointers without a null test, so they must be set before
  // this timer fires.
  schedule(&MainScreen::Idel_Action, kIdleActionEvery);
  schedule(&MainScreen::RandomAnimation, kRandomAnimationEvery);
  finishFrame();
  return true;
}

void MainScreen::buildPoolside() {
  // kBackground and kCloudsAfterProp are row positions in kProps. Inserting or moving rows there
  // means adjusting both constants.
  int index = 0;
  for (const Prop& p : kProps) {
    engine::Node* node = addProp(p);
    // The cast is unchecked, so the background row must not name an animation; addProp() would
    // then return a skeleton.
    if (index == kBackground) bg = static_cast<engine::Sprite*>(node);
    if (index == kCloudsAfterProp) addClouds();
    ++index;
  }
}

engine::Node* MainScreen::addProp(const Prop& p) {
  // Screen stretches each axis by its own factor, MirrorX flips at full size and ignores p.scale,
  // and any other fit uses p.scale on both axes.
  const float fitX = p.fit == Fit::Screen ? POSX() : p.fit == Fit::MirrorX ? -1.0f : p.scale;
  const float fitY = p.fit == Fit::Screen ? POSY() : p.fit == Fit::MirrorX ? 1.0f : p.scale;
  engine::Node* node = nullptr;
  // With an animation, p.file is a stem that gets .json and .atlas added, and p.anchor is not
  // applied.
  if (p.animation) {
    const std::string stem = p.file;
    engine::SkeletonNode* skeleton = engine::SkeletonNode::create(stem + ".json", stem + ".atlas");
    skeleton->setAnimation(kTrack, p.animation, true);
    skeleton->setTimeScale(kCharacterTimeScale);
    // The slot comes from the stem, not from the row's position. If two rows share a stem the
    // later one takes the slot, and a stem without a row leaves it null.
    for (int c = 0; c < kCharacterCount; ++c) {
      if (stem == kCharacterStems[c]) characters[c] = skeleton;
    }
    node = skeleton;
  } else {
    node = engine::Sprite::create(p.file);
    node->setAnchorPoint(p.anchor);
  }
  node->setPosition(p.pos.x * POSX(), p.pos.y * POSY());
  node->setScale(fitX, fitY);
  addChild(node, p.z);
  if (p.idle.active()) {
    const Sway& w = p.idle;
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({swayStep(w, w.t1, w.s1, w.r1, fitX, fitY),
                                  swayStep(w, w.t2, w.s2, w.r2, fitX, fitY)})));
  }
  return node;
}

void MainScreen::addClouds() {
  for (const Cloud& c : kClouds) {
    engine::Sprite* cloud = engine::Sprite::create(kCloudFile);
    // The callback below captures this by value, because it runs long after the local is gone.
    // Without that reset, the relative move would carry the cloud further away on every pass.
    const engine::Vec2 start{kCloudStartX * POSX(), c.y * POSY()};
    cloud->setPosition(start);
    addChild(cloud);
    clouds.push_back(cloud);
    // The delay is part of every pass, so the later clouds keep their distance.
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(c.delay),
        engine::MoveBy::create(kCloudSeconds, {kCloudTravel * POSX(), 0}),
        engine::CallFunc::create([start](engine::Node* n) { n->setPosition(start); }),
    })));
  }
}

// The two moves cancel out (+10, then -10) and the last turn goes to an absolute 0, so each round
// of 6.9 s (3 + 3 + 0.8 + 0.1) ends where it began and the title does not drift.
void MainScreen::addTitle() {
  engine::log("LanguageID = %d ", LanguageID);
  // The picture is chosen only here, so a changed language shows once the screen is built anew.
  title = engine::Sprite::create(titlePictureForLanguage(LanguageID));
  title->setPosition(kTitlePos.x * POSX(), kTitlePos.y * POSY());
  title->setScale(POSX(), POSY());
  addChild(title, kTitleZ);
  // Rises, drops back with a bounce, wiggles, straightens: about every 7 s.
  title->runAction(engine::RepeatForever::create(engine::Sequence::create({
      engine::MoveBy::create(3.0f, {0, 10}),
      engine::EaseBounceOut::create(engine::MoveBy::create(3.0f, {0, -10})),
      engine::Sequence::create({engine::RotateTo::create(0.2f, -5), engine::RotateTo::create(0.2f, 5),
                                engine::RotateTo::create(0.2f, -5), engine::RotateTo::create(0.2f, 5)}),
      engine::RotateTo::create(0.1f, 0),
  })));
}

void MainScreen::bg_anim(float) {
  if (!bg) return;
  const std::vector<std::string> frames(std::begin(kBackgroundFrames), std::end(kBackgroundFrames));
  bg->runAction(engine::RepeatForever::create(engine::Animate::create(frames, kBackgroundFrameSeconds)));
}

void MainScreen::Idel_Action(float) {
  // The relative turns add up to zero: the angle runs 0, -5, 0, 5, 0, so repeated rounds leave the
  // button upright.
  playItem->runAction(engine::Sequence::create(
      {engine::RotateBy::create(1.0f, -5), engine::RotateBy::create(1.0f, 5),
       engine::RotateBy::create(1.0f, 5), engine::RotateBy::create(1.0f, -5)}));
  multiItem->runAction(attentionPulse(0));
  // The waits stagger the pulses: language from 0 to 2 s, music from 2 to 4 s, voice from 3 to 5
  // s. With a 4 s timer the next voice pulse starts at 7 s, after the previous one has ended.
  voiceItem->runAction(attentionPulse(3.0f));
  musicItem->runAction(attentionPulse(2.0f));
}

void MainScreen::RandomAnimation(float) {
  // One row is drawn for the whole group, so the characters' cues in a round belong together.
  const uint32_t r = engine::random32() % std::size(kRandomAnimations);
  const auto& row = kRandomAnimations[r];
  for (int c = 0; c < kCharacterCount; ++c) {
    engine::SkeletonNode* s = characters[c];
    if (!s) continue;
    // A "now" cue cuts off the current animation. Others wait their turn, and one that finds the
    // queue full is dropped, so the queue cannot keep growing when cues arrive faster than they
    // play.
    if (row[c].now) {
      s->setAnimation(kTrack, row[c].name, false);
    } else if (s->animationState() && s->animationState()->queuedCount(kTrack) < kMaxQueuedCues) {
      s->addAnimation(kTrack, row[c].name, false, 0);
    }
  }
}

// Each button gets a menu of its own, which lets one be disabled without the others, as init()
// does with the language button.
engine::MenuItemImage* MainScreen::addButton(const char* file, engine::Vec2 at,
                                             void (MainScreen::*callback)(engine::MenuItem*),
                                             engine::Menu** menu) {
  engine::MenuItemImage* item = engine::MenuItemImage::create(
      file, "", [this, callback](engine::MenuItem* i) { (this->*callback)(i); });
  // The mean of both factors keeps the button's proportions: factors of 2.0 and 1.0 give 1.5 on
  // both axes.
  item->setScale((POSX() + POSY()) / 2);
  *menu = engine::Menu::create({item});
  (*menu)->setPosition(at.x * POSX(), at.y * POSY());
  addChild(*menu, 10);
  return item;
}

void MainScreen::pulse(engine::Node* button) {
  button->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.5f, 0.7f), engine::ScaleTo::create(0.5f, 1.0f)}));
}

void MainScreen::setKeyPadTouch(float) {
  multiMenu->setTouchEnabled(true);
  setTouchEnabled(true);
  setKeypadEnabled(true);
}

void MainScreen::showHomeScreenPopUp(float) {
  // The host wants the more-games button first, then the home-screen notice.
  demoClass::QORPromotion_ShowMoreButton();
  demoClass::QORPromotion_ShowHomeScreenPopup(true);
}

void MainScreen::titleSound(float) { titleTapOpen = true; }

void MainScreen::Play(engine::MenuItem*) {
  // The burst uses the menu's position, since the item's own position is relative to that menu.
  mainParticle->ResetParticle(false, playMenu->getPosition(), 0.0f, true);
  SceneRoutes::go(Route::Map, kSceneFadeSeconds);
}

void MainScreen::Sound_Bg(engine::MenuItem*) {
  pulse(musicItem);
  SoundRules::play(SoundRules::kButtonTap);
  // Any value other than 1 counts as off, so a tap then turns the music on.
  if (musicBG == 1) {
    SoundRules::setMusicSwitch(false);
    SoundRules::play(SoundRules::kButtonTap);
    musicItem->setNormalImage("Soundoff.png");
  } else {
    SoundRules::play(SoundRules::kButtonTap);
    SoundRules::setMusicSwitch(true);
    musicItem->setNormalImage("Soundon.png");
  }
}

void MainScreen::Sound(engine::MenuItem*) {
  pulse(voiceItem);
  SoundRules::play(SoundRules::kButtonTap);
  if (musicVocal == 1) {
    voiceItem->setNormalImage("mic-off.png");
    SoundRules::setVoiceSwitch(false);
  } else {
    voiceItem->setNormalImage("mic-on.png");
    SoundRules::setVoiceSwitch(true);
    SoundRules::play(SoundRules::kButtonTap);
  }
}

void MainScreen::Multilanguage(engine::MenuItem*) {
  demoClass::QORPromotion_HideMoreButton();
  // keyBackClicked() reads this flag to decide between closing the pop-up and calling the host.
  isMultiLanguagePopupOpen = true;
  engine::audio().playEffect("Other button.mp3");
  pulse(multiItem);
  language = LanguageSelection::create();
  addChild(language, 100);
}

void MainScreen::keyBackClicked() {
  if (isMultiLanguagePopupOpen) {
    demoClass::QORPromotion_ShowHomeScreenPopup(true);
    demoClass::QORPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    // The parent test skips a pop-up that is no longer attached to this layer; the pointer is
    // cleared either way.
    if (language && language->getParent() == this) removeChild(language);
    language = nullptr;
    return;
  }
  demoClass::GetHostInstance();
  engine::log("Back Key Click");
}

void MainScreen::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  // The touch is recorded before any test, so taps that miss the title or meet a closed gate still
  // count as the latest touch.
  const engine::Vec2 p = recordTouch(touches);
  if (!title || !titleTapOpen || !title->boundingBox().containsPoint(p)) return;
  // Further title taps get no answer until titleSound() reopens the gate. The swell below lasts
  // 2.4 s: six steps of 0.2 s, played twice.
  titleTapOpen = false;
  scheduleOnce(&MainScreen::titleSound, kTitleTapGateSeconds);
  engine::audio().playEffect("sorvella.mp3");
  title->runAction(engine::Repeat::create(
      engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f),
                                engine::ScaleTo::create(0.2f, 1.07f), engine::ScaleTo::create(0.2f, 1.0f),
                                engine::ScaleTo::create(0.2f, 1.03f), engine::ScaleTo::create(0.2f, 1.0f)}),
      2));
}

void MainScreen::ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void MainScreen::ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
  const engine::Vec2 p = recordTouch(touches);
  engine::log("POSX*%0.0f,POSY*%0.0f", p.x, p.y);
}
