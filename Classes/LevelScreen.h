// The resort map that leads to the activities. Built on the scene frame; for now it shows the map's
// background, the back and language buttons and asks for the full-screen advertisement 1.5 s in.
// Game thread only.
#pragma once
#include <vector>

#include "SceneFrame.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

class LevelScreen : public SceneFrame {
 public:
  static engine::Scene* scene();
  static LevelScreen* create();
  bool init() override;
  const char* kindName() const override { return "LevelScreen"; }

  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// With the pop-up open: closes it and stays. Otherwise back to the title at once (with the fade).
  void keyBackClicked() override;

  // Buttons.
  void BackButton(engine::MenuItem* item);
  void Multilanguage(engine::MenuItem* item);

  // Timers.
  /// 0.5 s after the back button: the fade to the title.
  void backTap(float dt = 0);
  /// 1.5 s in (unless a place was tapped first): the more-games button and the advertisement.
  void FullAD(float dt = 0);

  engine::MenuItemImage* backButton() const { return backItem; }
  engine::MenuItemImage* languageButton() const { return multiItem; }

 private:
  void pulse(engine::Node* button);

  engine::Sprite* bg = nullptr;
  engine::MenuItemImage* backItem = nullptr;
  engine::MenuItemImage* multiItem = nullptr;
  engine::Menu* backMenu = nullptr;
  engine::Menu* multiMenu = nullptr;
};
