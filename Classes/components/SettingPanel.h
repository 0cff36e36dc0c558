// The in-play settings panel every activity carries: a settings button in the top-left corner that
// unfolds home, music, voice and picture buttons, plus optional previous and next buttons to the
// neighbouring activities. The picture button saves the activity (full height, without the panel)
// as "Image_Save.png" and hands it to the host's share sheet. Game thread only.
#pragma once
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class Scene;
}  // namespace engine

class SettingPanel : public engine::Layer {
 public:
  static SettingPanel* create();
  bool init() override;
  const char* kindName() const override { return "SettingPanel"; }

  enum Tag {
    kSettings = 1000,
    kHome = 1001,
    kMusic = 1002,
    kVoice = 1003,
    kPicture = 1004,
    kPrevious = 1005,
    kNext = 1006,
  };
  /// The settings corner in design units (50 from the left, 55 below the top).
  static constexpr engine::Vec2 kCorner{50, 713};
  static constexpr float kUnfoldTime = 1.0f;
  static constexpr float kShareHold = 4.0f;
  static constexpr const char* kPictureFile = "Image_Save.png";

  /// Builds the buttons (once, right after the activity added the panel); `layout` is 0.
  void setSettingPanel(bool previousWanted, bool nextWanted, int layout);
  void ShowSettingPanel();
  void HideSettingPanel();
  /// The four action buttons (home, music, voice, picture) on or off; the others stay on.
  void EnabledPanel(float dt = 0);
  void DisabledPanel();
  /// The way on is highlighted: the next button pulses until the settings button is tapped.
  void OpenSettingPanel();
  /// The one handler of every button, by tag.
  void ActionOnSettingPanel(engine::Node* item);
  /// Clears share-busy (4 s after a picture).
  void setIsShare(float dt = 0);

  /// The touch callbacks only record the point (the buttons work through the menu).
  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  engine::Vec2 lastTouch() const { return touchLocation_; }

  /// A node of the activity that must not show in the saved picture (the dress-up's done button).
  void hideDuringCapture(engine::Node* node);

  engine::MenuItemImage* item(Tag tag) const;
  bool isOpen() const { return open_; }
  bool isShareBusy() const { return shareBusy_; }

 private:
  void recordTouch(const std::vector<engine::Touch*>& touches);
  void toggle();
  void goHome();
  void switchMusic();
  void switchVoice();
  void savePicture();
  void step(bool next);

  int layout_ = 0;
  int cornerOffset_ = 0;  // horizontal offset of the right-hand corner
  engine::Menu* menu_ = nullptr;
  engine::MenuItemImage* items_[7] = {};
  bool hasNext_ = false;
  bool open_ = false;
  bool shareBusy_ = false;
  std::vector<engine::Node*> hiddenDuringCapture_;
  engine::Vec2 touchLocation_;
};
