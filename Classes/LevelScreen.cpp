/*
 * Builds the map's background, a particle layer and two buttons, then runs on callbacks: a timer
 * brings up the more-games button and the advertisement, and taps lead to the title or open the
 * language pop-up. The on-screen back button reaches the title through a short timer, while the
 * back key replaces the scene directly. isMultiLanguagePopupOpen and language2 carry the pop-up's
 * state from Multilanguage, which sets them, to keyBackClicked, which reads them to choose between
 * closing the pop-up and leaving.
 */
#include "LevelScreen.h"

#include "GameGlobals.h"
#include "LanguageSelection.h"
#include "MainScreen.h"
#include "ParticleSetup.h"
#include "ScreenNames.h"
#include "demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {
constexpr float kFullAdDelay = 1.5f;
constexpr float kBackButtonDelay = 0.5f;  // lets the click sound play before the fade
}  // namespace

engine::Scene* LevelScreen::scene() { return frameScene<LevelScreen>(); }
LevelScreen* LevelScreen::create() { return createFrameLayer<LevelScreen>(); }

bool LevelScreen::init() {
  // The level screen lets running effects finish (the play button's burst sound among them).
  if (!initFrame({ScreenName::LevelScreen, false, HostNotice::LevelScreen, false})) return false;
  isMainScreen = false;
  // Starts with no pop-up, so keyBackClicked cannot compare against a pointer set before this
  // screen was built.
  language2 = nullptr;
  setTouchEnabled(true);

  bg = engine::Sprite::create("LevelScreen_Ipad_Bg.png");
  bg->setPosition(512 * POSX(), 384 * POSY());
  bg->setScale(POSX(), POSY());
  addChild(bg, 0);
  levelParticle = ParticleSetup::create();
  addChild(levelParticle, 200);

  backItem = engine::MenuItemImage::create("Back.png", "",
                                           [this](engine::MenuItem* i) { BackButton(i); });
  backMenu = engine::Menu::create({backItem});
  backMenu->setPosition(50, 718);
  addChild(backMenu, 10);

  multiItem = engine::MenuItemImage::create("Multi.png", "",
                                            [this](engine::MenuItem* i) { Multilanguage(i); });
  multiMenu = engine::Menu::create({multiItem});
  // The language button sits just right of the back button, whatever that picture's width.
  multiMenu->setPosition(50 + backItem->getContentSize().width + 10, 718);
  addChild(multiMenu, 10);

  scheduleOnce(&LevelScreen::FullAD, kFullAdDelay);
  finishFrame();
  return true;
}

// Shrinks the button to 0.7 and brings it back to 1.0, one second in all; ending on 1.0 leaves it
// at the size init gave it.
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
  scheduleOnce(&LevelScreen::backTap, kBackButtonDelay);
}

void LevelScreen::backTap(float) {
  engine::Director::shared().replaceScene(MainScreen::scene(), kSceneFadeSeconds);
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
    // The parent check skips the removal when the pop-up is no longer a child of this layer; the
    // pointer and the flag are reset either way, so the next back press leaves the screen.
    if (language2 && language2->getParent() == this) removeChild(language2);
    language2 = nullptr;
    isMultiLanguagePopupOpen = false;
    demoClass::QORPromotion_ShowMoreButton();
    return;
  }
  demoClass::QORPromotion_HideMoreButton();
  // Keys and touches go off before the scene change is requested, so this layer starts nothing new
  // during the fade.
  setKeypadEnabled(false);
  setTouchEnabled(false);
  engine::audio().stopAllEffects();
  engine::Director::shared().replaceScene(MainScreen::scene(), kSceneFadeSeconds);
}

void LevelScreen::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void LevelScreen::ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void LevelScreen::ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
  const engine::Vec2 p = recordTouch(touches);
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
}
