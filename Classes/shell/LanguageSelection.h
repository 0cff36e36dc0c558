// The language pop-up the main and level screens open from their language buttons: eleven
// language buttons, a close button and a backdrop that swallows every other tap. A choice is
// stored, told to the host, and 0.3 s later the game returns to the main screen. Game thread only.
#pragma once
#include <vector>

#include "shell/SceneFrame.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

class LanguageSelection : public engine::Layer {
 public:
  ~LanguageSelection() override;
  static LanguageSelection* create();
  static engine::Scene* scene();
  bool init() override;
  const char* kindName() const override { return "LanguageSelection"; }

  /// Every item's callback: 0–10 choose that language (both settings keys in one flush), 1001
  /// closes (the pop-up is removed from its screen and the screen's pointer cleared), anything else
  /// (the backdrop, 1000) does nothing. After a choice nothing more is answered.
  void Button_TouchMethod(engine::MenuItem* item);
  /// 0.3 s after a choice: off screen, and the main screen at once.
  void langTap(float dt = 0);

  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

  /// Where the pop-up is parked while a choice waits for the title: far outside the screen.
  static constexpr float kParkedX = 564654592.0f;
  static constexpr float kParkedY = 56456456.0f;
  static constexpr int kBackdropTag = 1000;
  static constexpr int kCloseTag = 1001;

  engine::MenuItemImage* backdropItem() const { return bgItem; }
  engine::MenuItemImage* closeItem() const { return closeItem_; }
  /// The button of language `id` (0–10).
  engine::MenuItemImage* languageItem(int id) const { return langItems[static_cast<size_t>(id)]; }

 private:
  void recordTouch(const std::vector<engine::Touch*>& touches);
  /// Clears the screen's pointer to this pop-up.
  void forget();

  engine::Size winSize;
  float posX = 1, posY = 1;  // layout factors: 1 at the 1024 × 768 design size
  engine::MenuItemImage* bgItem = nullptr;
  engine::MenuItemImage* closeItem_ = nullptr;
  std::vector<engine::MenuItemImage*> langItems;
  std::vector<engine::Menu*> menus;
  engine::Vec2 location;
  bool chosen_ = false;
};
