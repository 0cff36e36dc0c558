/*
 * Builds the title screen and runs it from button callbacks, timers and the back key. Init lays
 * out the picture for the current language and four buttons whose icons follow the global sound
 * flags, with layer touch and the language button still off; setKeyPadTouch opens them later
 * together with the back key. Play leads to the level screen, and the two sound buttons flip
 * musicBG and musicVocal and the matching volume. The language pop-up's state is shared between
 * Multilanguage, which opens it, and keyBackClicked, which closes it.
 */
#include "MainScreen.h"

#include "GameGlobals.h"
#include "GameLanguage.h"
#include "LanguageSelection.h"
#include "LevelScreen.h"
#include "ParticleSetup.h"
#include "ScreenNames.h"
#include "demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {
constexpr float kHomeNoticeDelay = 1.5f;
// Equals the length of the title's bounce: six steps of 0.2 s, played twice, make 2.4 s, so a new
// tap cannot start a second bounce on top of a running one.
constexpr float kTitleTapGateSeconds = 2.4f;
}  // namespace

engine::Scene* MainScreen::scene() { return frameScene<MainScreen>(); }
MainScreen* MainScreen::create() { return createFrameLayer<MainScreen>(); }

bool MainScreen::init() {
  if (!initFrame({ScreenName::MainScreen, true, HostNotice::None, true})) return false;
  titleTapOpen = true;
  scheduleOnce(&MainScreen::showHomeScreenPopUp, kHomeNoticeDelay);
  setTouchEnabled(false);
  isMainScreen = true;
  // A pop-up of an earlier scene went with it.
  language = nullptr;
  mainParticle = ParticleSetup::create();
  addChild(mainParticle, 200);

  bg = engine::Sprite::create("main_bg01.png");
  bg->setPosition(512 * POSX(), 384 * POSY());
  bg->setScale(POSX(), POSY());
  addChild(bg);

  engine::log("LanguageID = %d ", LanguageID);
  title = engine::Sprite::create(titlePictureForLanguage(LanguageID));
  title->setPosition(507 * POSX(), 550 * POSY());
  title->setScale(POSX(), POSY());
  addChild(title, 5);

  // The flags outlive this scene, so the icons are chosen from them here; 1 means on, and any
  // other value shows the off picture.
  const char* music = musicBG == 1 ? "Soundon.png" : "Soundoff.png";
  const char* voice = musicVocal == 1 ? "mic-on.png" : "mic-off.png";
  playItem = addButton("Play.png", {415, 140}, &MainScreen::Play, &playMenu);
  musicItem = addButton(music, {600, 140}, &MainScreen::Sound_Bg, &musicMenu);
  voiceItem = addButton(voice, {750, 140}, &MainScreen::Sound, &voiceMenu);
  multiItem = addButton("Multi.png", {50, 710}, &MainScreen::Multilanguage, &multiMenu);
  // The language button waits for the back key's 2.0 s.
  multiMenu->setTouchEnabled(false);

  engine::audio().playEffect("sorvella.mp3");
  finishFrame();
  return true;
}

engine::MenuItemImage* MainScreen::addButton(const char* file, engine::Vec2 at,
                                             void (MainScreen::*callback)(engine::MenuItem*),
                                             engine::Menu** menu) {
  engine::MenuItemImage* item = engine::MenuItemImage::create(
      file, "", [this, callback](engine::MenuItem* i) { (this->*callback)(i); });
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
  // The burst takes its place from the play button's menu, which holds the on-screen position; the
  // item itself sits inside that menu.
  mainParticle->ResetParticle(false, playMenu->getPosition(), 0.0f, true);
  engine::Director::shared().replaceScene(LevelScreen::scene(), kSceneFadeSeconds);
}

void MainScreen::Sound_Bg(engine::MenuItem*) {
  pulse(musicItem);
  engine::AudioEngine& audio = engine::audio();
  audio.playEffect("Other button.mp3");
  if (musicBG == 1) {
    musicBG = 0;
    // The music is muted by its volume and not stopped, so switching it on again needs no restart
    // of the track.
    audio.setBackgroundMusicVolume(0.0f);
    audio.playEffect("Other button.mp3");
    musicItem->setNormalImage("Soundoff.png");
  } else {
    musicBG = 1;
    audio.playEffect("Other button.mp3");
    audio.setBackgroundMusicVolume(1.0f);
    musicItem->setNormalImage("Soundon.png");
  }
}

void MainScreen::Sound(engine::MenuItem*) {
  pulse(voiceItem);
  engine::AudioEngine& audio = engine::audio();
  audio.playEffect("Other button.mp3");
  if (musicVocal == 1) {
    musicVocal = 0;
    voiceItem->setNormalImage("mic-off.png");
    audio.setEffectsVolume(0.0f);
  } else {
    musicVocal = 1;
    voiceItem->setNormalImage("mic-on.png");
    audio.setEffectsVolume(1.0f);
    // The click at the top was played while the effects volume was still 0; this second one, after
    // the volume is back at 1, is the one that can be heard.
    audio.playEffect("Other button.mp3");
  }
}

void MainScreen::Multilanguage(engine::MenuItem*) {
  demoClass::QORPromotion_HideMoreButton();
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
    // A pop-up that has already left this layer is not removed again; the pointer is dropped in
    // both cases.
    if (language && language->getParent() == this) removeChild(language);
    language = nullptr;
    return;
  }
  // With no pop-up open the key is passed towards the host, and this layer changes no scene
  // itself.
  demoClass::GetHostInstance();
  engine::log("Back Key Click");
}

void MainScreen::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  const engine::Vec2 p = recordTouch(touches);
  // A tap counts when it falls inside the title's box while the gate is open; the gate closes at
  // once and titleSound opens it again.
  if (!title || !titleTapOpen || !title->boundingBox().containsPoint(p)) return;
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
