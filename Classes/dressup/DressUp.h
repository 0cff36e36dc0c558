// The dress-up: the princess on the left wearing the makeover's choices, a wardrobe on the right
// with six dresses and rows of hair styles, earrings, necklaces and shoes. An item tap puts it on, a
// second tap takes it off; once every category was used the done button pulses. Done (at any time)
// clears the wardrobe away, brings her to the middle and shows back (to the makeover), home (to the
// map) and share. The choices live in the game-wide dressUp* values. Game thread only.
//
// Sections: frame · touches · wardrobe · done and share · timers and lines · what tests read
#pragma once
#include <array>
#include <vector>

#include "components/FollowingPupils.h"
#include "components/PraiseHold.h"
#include "dressup/DressUpLayout.h"
#include "shell/SceneFrame.h"

namespace engine {
class MenuItem;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

class DressUp : public SceneFrame {
 public:
  // --- frame -----------------------------------------------------------------------------------
  static engine::Scene* scene();
  static DressUp* create();
  bool init() override;
  const char* kindName() const override { return "DressUp"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on (again 1.5 s in).
  void touchEnable(float dt = 0);

  // --- touches ---------------------------------------------------------------------------------
  /// The done, back, home and share buttons, then the dress hit boxes.
  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// The eyes follow the finger.
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// The eyes jump back to rest.
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

  // --- wardrobe --------------------------------------------------------------------------------
  /// The hair, earring, necklace and shoe buttons; the tag tells category and item.
  void menuSelection(engine::MenuItem* button);
  /// The dress whose hit box was touched.
  void dressSelection();
  /// Completion once every category was used (scheduled after each first use).
  void phaseCompete(float dt = 0);

  // --- done and share --------------------------------------------------------------------------
  void doneButtonClicked();
  void backTap(float dt = 0);
  /// Clears share-busy (4 s after a share).
  void shareTap(float dt = 0);

  // --- timers and lines ------------------------------------------------------------------------
  void StartVocal(float dt = 0);
  void RandomSfxSparkle(float dt = 0);
  void RandomAppriciation(float dt = 0);
  void voacalVarManagement(float dt = 0);
  void fun_eyeRotateStart();
  void fun_eyeRotateStop();

  // --- what tests read -------------------------------------------------------------------------
  engine::Sprite* doneButton() const { return doneButton_; }
  engine::Sprite* shareButton() const { return shareButton_; }
  engine::Sprite* backButton() const { return backButton_; }
  engine::Sprite* homeButton() const { return homeButton_; }
  engine::Sprite* wardrobe() const { return wardrobe_; }
  engine::Layer* characterLayer() const { return characterLayer_; }
  engine::Sprite* dressBox(int n) const { return dressBoxes_.at(static_cast<size_t>(n - 1)); }
  /// The wardrobe's picture of item `n` of `c` (a dress picture or a row button).
  engine::Node* item(dressup::Category c, int n) const;
  /// What she wears of `c`.
  engine::Sprite* worn(dressup::Category c) const { return worn_[c]; }
  engine::Sprite* defaultOutfit() const { return defaultOutfit_; }
  engine::Sprite* brows() const { return brows_; }
  engine::Sprite* shadow() const { return shadow_; }
  engine::Sprite* lashes() const { return lashes_; }
  engine::Sprite* lips() const { return lips_; }
  engine::Sprite* blush() const { return blush_; }
  engine::Sprite* leftEye() const { return leftEye_; }
  engine::Sprite* rightEye() const { return rightEye_; }
  const PraiseHold& praise() const { return praise_; }
  int usedCategories() const { return completedCount_; }
  bool isComplete() const { return completionDone_; }
  bool isShareBusy() const { return shareBusy_; }
  bool isWorn(dressup::Category c) const { return itemWorn_[c]; }

 protected:
  void addPlayLayers() override;

 private:
  engine::Sprite* addProp(const dressup::Prop& p);
  void buildWardrobe();
  void buildPrincess();
  engine::Sprite* addPart(const char* picture, engine::Vec2 at, int z = dressup::kPartZ);
  /// Tap of item `n` of `c` (its wardrobe picture `picked` pulses when it goes on).
  void choose(dressup::Category c, int n, engine::Node* picked);
  void wear(dressup::Category c, int n);
  void takeOff(dressup::Category c);
  void share();
  void goHome();

  PraiseHold praise_ = PraiseHold::dressUp();
  FollowingPupils pupils_;

  // Scene state.
  int completedCount_ = 0;
  std::array<bool, dressup::kCategoryCount> categoryUsed_{};
  bool completionDone_ = false;
  std::array<int, dressup::kCategoryCount> lastTag_{};
  std::array<bool, dressup::kCategoryCount> itemWorn_{};
  int touchedDress_ = 0;
  int praiseNumber_ = 0;
  bool shareBusy_ = false;
  bool leaving_ = false;

  // Nodes (owned by the scene graph).
  engine::Sprite* doneButton_ = nullptr;
  engine::Sprite* shareButton_ = nullptr;
  engine::Sprite* backButton_ = nullptr;
  engine::Sprite* homeButton_ = nullptr;
  engine::Sprite* wardrobe_ = nullptr;
  std::array<engine::Sprite*, 6> dressBoxes_{};
  std::array<std::array<engine::Node*, dressup::kMaxItems>, dressup::kCategoryCount> items_{};
  engine::Layer* characterLayer_ = nullptr;
  engine::Sprite* leftEye_ = nullptr;
  engine::Sprite* rightEye_ = nullptr;
  engine::Sprite* brows_ = nullptr;
  engine::Sprite* shadow_ = nullptr;
  engine::Sprite* lashes_ = nullptr;
  engine::Sprite* lips_ = nullptr;
  engine::Sprite* blush_ = nullptr;
  engine::Sprite* defaultOutfit_ = nullptr;
  std::array<engine::Sprite*, dressup::kCategoryCount> worn_{};
};
