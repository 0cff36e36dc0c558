#include "shell/LanguageSelection.h"

#include <cstdio>

#include "shell/GameGlobals.h"
#include "shell/GameLanguage.h"
#include "shell/SceneRoutes.h"
#include "shell/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/store/SettingsStore.h"

namespace {

// Where each language button sits on the pop-up, in design units; index = language number.
struct ButtonPlace {
  float x, y;
};
constexpr ButtonPlace kLanguageButtons[kLanguageButtonCount] = {
    {269, 594}, {440, 594}, {605, 594}, {765, 594},  // Chinese, French, German, Spanish
    {269, 393}, {440, 393}, {605, 393}, {765, 393},  // Russian, Korean, Japanese, Dutch
    {269, 201}, {440, 201}, {605, 201},              // Arabic, Hindi, English
};
constexpr float kLanguageButtonScale = 0.6f;
constexpr float kChoiceToTitleSeconds = 0.3f;

}  // namespace

LanguageSelection* LanguageSelection::create() { return createFrameLayer<LanguageSelection>(); }
engine::Scene* LanguageSelection::scene() { return frameScene<LanguageSelection>(); }

bool LanguageSelection::init() {
  if (!engine::Layer::init()) return false;
  isMultiLanguagePopupOpen = true;
  demoClass::QORPromotion_HideMoreButton();
  demoClass::QORPromotion_ShowHomeScreenPopup(false);
  setTouchEnabled(true);

  winSize = engine::Director::shared().winSize();
  posX = winSize.width / 1024.0f;
  posY = winSize.height / 768.0f;
  auto callback = [this](engine::MenuItem* item) { Button_TouchMethod(item); };
  auto addMenu = [this](engine::MenuItemImage* item, engine::Vec2 at) {
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(at);
    addChild(menu, 0);
    menus.push_back(menu);
  };

  // The backdrop covers the screen and catches every tap that misses a button: its tag matches
  // nothing, so such taps end here.
  bgItem = engine::MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", callback);
  bgItem->setScale(posX, posY);
  bgItem->setTag(kBackdropTag);
  bgItem->setEnabled(true);
  addMenu(bgItem, {winSize.width / 2, winSize.height / 2});

  engine::Sprite* box = engine::Sprite::create("PopUp_Box.png");
  const engine::Size bg = bgItem->getContentSize();
  box->setPosition(bg.width / 2, bg.height / 2);
  box->setRotation(90);
  bgItem->addChild(box);

  closeItem_ = engine::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", callback);
  closeItem_->setScale(1.0f);
  closeItem_->setTag(kCloseTag);
  addMenu(closeItem_, {880 * posX, 691 * posY});

  for (int i = 0; i < kLanguageButtonCount; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "Language_%d.png", i);
    engine::MenuItemImage* item = engine::MenuItemImage::create(file, file, callback);
    item->setScale(kLanguageButtonScale);
    item->setTag(i);
    langItems.push_back(item);
    addMenu(item, {kLanguageButtons[i].x * posX, kLanguageButtons[i].y * posY});
  }
  return true;
}

LanguageSelection::~LanguageSelection() { forget(); }

void LanguageSelection::forget() {
  if (language == this) language = nullptr;
  if (language2 == this) language2 = nullptr;
}

void LanguageSelection::Button_TouchMethod(engine::MenuItem* item) {
  // Once a language is chosen the pop-up only waits for its way to the title: a close now would
  // take the choice's timer with it.
  if (chosen_) return;
  const int tag = item ? item->getTag() : -1;
  if (tag == kCloseTag) {
    demoClass::QORPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    engine::audio().playEffect("Other button.mp3");
    if (isMainScreen) demoClass::QORPromotion_ShowHomeScreenPopup(true);
    // Gone with its buttons: opening it again builds a new one.
    forget();
    removeFromParent();
    return;
  }
  if (tag < 0 || tag >= kLanguageButtonCount) return;  // the backdrop, or nothing we know

  chosen_ = true;
  isMultiLanguagePopupOpen = false;
  engine::audio().playEffect("Other button.mp3");
  LanguageID = tag;
  // Both keys in one write: the file holds the old choice or the new one, never half of it.
  engine::SettingsStore& store = engine::settings();
  store.setBool(kIsLocalAppLanguageKey, true);
  store.setInt(kMyMultiLanguageIDKey, tag);
  store.flush();
  demoClass::My_LanguageCodeIs(LanguageID);
  scheduleOnce(&LanguageSelection::langTap, kChoiceToTitleSeconds);
}

void LanguageSelection::langTap(float) {
  setPosition(kParkedX, kParkedY);
  // Straight to the title, which shows the new language's picture; no fade.
  SceneRoutes::go(Route::Title, 0);
}

void LanguageSelection::recordTouch(const std::vector<engine::Touch*>& touches) {
  if (touches.empty() || !touches.front()) return;
  location = convertToNodeSpace(
      engine::Director::shared().convertToGL(touches.front()->getLocationInView()));
}

void LanguageSelection::ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void LanguageSelection::ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
}

void LanguageSelection::ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
  recordTouch(touches);
  engine::log("X==%f ,%f", location.x, location.y);
}
