// The resort map that leads to the activities: five places (a tap sets whichLevel, bursts there and
// fades to the activity), trees, water, a shark, a bike, floats, balloons, a bird that crosses the
// sky singing, and four idling characters driven by the mood family. It asks for the full-screen
// advertisement 1.5 s in. Its tables are in LevelScreenLayout.h. Game thread only.
#pragma once
#include <vector>

#include "menus/LevelScreenLayout.h"
#include "components/MoodFamily.h"
#include "shell/SceneFrame.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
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

  /// Start of each flight: the bird back at the left edge at a random height, then across.
  void setBird(float dt = 0);
  void startBirdSound(float dt = 0);
  void StopBirdSound(float dt = 0);
  /// Leaving the map (at the end of its fade) silences a song the bird started meanwhile.
  void onExit() override;

  // The mood family's entry points (the timers call these).
  void eyeBlink(float dt = 0);
  void sadeyeblink(float dt = 0);
  void idleSad(float dt = 0);
  void happyExpression(float dt = 0);
  void setAnimationVar(float dt = 0);


  engine::Sprite* hotSpot(level_layout::Place p) const { return hotSpots[p]; }
  engine::Sprite* bird() const { return birdSprite; }
  engine::Sprite* decor(level_layout::DecorIndex d) const { return decorSprites[d]; }
  const std::vector<engine::Sprite*>& trees() const { return treeSprites; }
  MoodFamily& moods() { return mood_; }
  unsigned birdSoundId() const { return birdSound; }
  engine::MenuItemImage* backButton() const { return backItem; }
  engine::MenuItemImage* languageButton() const { return multiItem; }

 private:
  void pulse(engine::Node* button);
  void buildMap();
  void addHotSpot(level_layout::Place p);
  engine::Node* addRider(engine::Node* parent, const level_layout::Rider& r);
  void addDecor(level_layout::DecorIndex d);
  void addTrees();
  void addButtons();
  void startMoods();

  engine::Sprite* bg = nullptr;
  engine::Sprite* hotSpots[level_layout::kPlaceCount] = {};
  engine::Sprite* decorSprites[level_layout::kDecorCount] = {};
  std::vector<engine::Sprite*> treeSprites;
  engine::Sprite* birdSprite = nullptr;
  unsigned birdSound = 0;  // the id of the bird's looping song while it flies
  // The four characters: pool girl, pool boy, beach-chair girl, bathtub girl.
  engine::SkeletonNode* poolGirl = nullptr;
  engine::SkeletonNode* poolBoy = nullptr;
  engine::SkeletonNode* chairGirl = nullptr;
  engine::SkeletonNode* tubGirl = nullptr;
  MoodFamily mood_;
  engine::MenuItemImage* backItem = nullptr;
  engine::MenuItemImage* multiItem = nullptr;
  engine::Menu* backMenu = nullptr;
  engine::Menu* multiMenu = nullptr;
};
