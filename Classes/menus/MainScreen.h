// The title screen: the first scene at launch and the one a language choice returns to. An animated
// poolside with drifting clouds, swaying plants and four slowed-down characters, the title in the
// current language, and the play, music, voice and language buttons; it tells the host 1.5 s in
// that the home screen is showing. Its tables are in MainScreenLayout.h. Game thread only.
#pragma once
#include <vector>

#include "shell/SceneFrame.h"
#include "menus/MainScreenLayout.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

class MainScreen : public SceneFrame {
 public:
  static engine::Scene* scene();
  static MainScreen* create();
  bool init() override;
  const char* kindName() const override { return "MainScreen"; }

  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// With the pop-up open: closes it. Otherwise asks the host for its instance; the title stays.
  void keyBackClicked() override;
  /// 2.0 s in: the language button, the title tap and the back key come on.
  void setKeyPadTouch(float dt = 0) override;

  // Buttons.
  void Play(engine::MenuItem* item);
  void Sound_Bg(engine::MenuItem* item);
  void Sound(engine::MenuItem* item);
  void Multilanguage(engine::MenuItem* item);

  // Timers.
  /// 1.5 s in: the host's more-games button, then the home-screen notice.
  void showHomeScreenPopUp(float dt = 0);
  /// Opens the title-tap gate again.
  void titleSound(float dt = 0);
  /// 0.1 s in: the background's shimmer loop.
  void bg_anim(float dt = 0);
  /// Every 4.0 s: the buttons wiggle and pulse for attention.
  void Idel_Action(float dt = 0);
  /// Every 2.0 s: one animation from the random table queued on each character.
  void RandomAnimation(float dt = 0);

  engine::Sprite* background() const { return bg; }
  /// The characters in the random table's column order (Sitting_Girl_1, Sitting_Girl, char_1, man).
  engine::SkeletonNode* character(main_layout::Character c) const { return characters[c]; }
  const std::vector<engine::Sprite*>& cloudSprites() const { return clouds; }
  engine::MenuItemImage* playButton() const { return playItem; }
  engine::MenuItemImage* languageButton() const { return multiItem; }
  bool titleTapGateOpen() const { return titleTapOpen; }

  engine::Sprite* titleSprite() const { return title; }
  engine::MenuItemImage* musicButton() const { return musicItem; }
  engine::MenuItemImage* voiceButton() const { return voiceItem; }
  engine::Menu* languageMenu() const { return multiMenu; }

 private:
  engine::MenuItemImage* addButton(const char* file, engine::Vec2 at,
                                   void (MainScreen::*callback)(engine::MenuItem*),
                                   engine::Menu** menu);
  void pulse(engine::Node* button);
  void buildPoolside();
  engine::Node* addProp(const main_layout::Prop& p);
  void addClouds();
  void addTitle();

  engine::Sprite* bg = nullptr;
  engine::Sprite* title = nullptr;
  std::vector<engine::Sprite*> clouds;
  engine::SkeletonNode* characters[main_layout::kCharacterCount] = {};
  engine::MenuItemImage* playItem = nullptr;
  engine::MenuItemImage* musicItem = nullptr;
  engine::MenuItemImage* voiceItem = nullptr;
  engine::MenuItemImage* multiItem = nullptr;
  engine::Menu* playMenu = nullptr;
  engine::Menu* musicMenu = nullptr;
  engine::Menu* voiceMenu = nullptr;
  engine::Menu* multiMenu = nullptr;
  bool titleTapOpen = true;  // a tap on the title is answered only while this is true
};
