// The makeover: her face shown large, built from layered pictures. First the child wipes it with a
// rose petal; then the shade panel slides up and the five tools (foundation, eye-shadow brush,
// eyelash, eyebrow pencil, lipstick) light. A tool tap flies its row of five shade buttons into the
// panel; a shade tap puts it on her face at once, the same shade again takes it off. Once every
// category has been tapped the activity is complete; play goes on after it. The choices live in the
// game-wide dreesUp* values, which the dress-up and a later visit show. Game thread only.
//
// Sections: frame · touches · rose wipe · shades · timers and lines · what tests read
#pragma once
#include <array>
#include <vector>

#include "components/FollowingPupils.h"
#include "components/PraiseHold.h"
#include "components/SoundRules.h"
#include "makeover/MakeOverViewLayout.h"
#include "makeover/PetalRub.h"
#include "shell/SceneFrame.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class MakeOverView : public SceneFrame {
 public:
  // --- frame -----------------------------------------------------------------------------------
  static engine::Scene* scene();
  static MakeOverView* create();
  bool init() override;
  const char* kindName() const override { return "MakeOverView"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on (1.5 s in).
  void TouchEnable(float dt = 0);

  // --- touches ---------------------------------------------------------------------------------
  /// Takes a lit tool, taps the rose, or arms the rub on the petal.
  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// Rubs the petal; elsewhere off the tools the eyes follow the finger.
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// Off the tools the eyes jump back to rest.
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

  // --- rose wipe -------------------------------------------------------------------------------
  void roseEffect();
  void roseToolDone();

  // --- shades ----------------------------------------------------------------------------------
  /// Shows the selected tool's row of shade buttons.
  void panelToolEffect(float dt = 0);
  void blushTouch(engine::MenuItem* button);
  void shadowTouch(engine::MenuItem* button);
  void eyelashTouch(engine::MenuItem* button);
  void pencilTouch(engine::MenuItem* button);
  void lipstikTouch(engine::MenuItem* button);
  /// Completion once every category was tapped (scheduled after each first tap).
  void phaseCompete(float dt = 0);

  // --- timers and lines ------------------------------------------------------------------------
  void StartVocal(float dt = 0);
  /// The praise of the category tapped last (the hold's picker).
  void randomToolAppreciation(float dt = 0);
  void randomBLushAppreciations();
  void randomShadowAppreciations();
  void randomEyelashAppreciations();
  void randomEyeBrowAppreciations();
  void randomLipstickAppreciations();
  void randomCompletionAppreciation(float dt = 0);
  void voacalVarManagement(float dt = 0);
  void soundRab(float dt = 0);
  void fun_eyeRotateStart();
  void fun_eyeRotateStop();

  // --- what tests read -------------------------------------------------------------------------
  engine::Sprite* tool(makeover::Category c) const { return tools_[c]; }
  /// The tool's hit rectangle at its current position.
  engine::Rect toolRect(makeover::Category c) const;
  engine::Sprite* rose() const { return rose_; }
  engine::Sprite* leaf() const { return leaf_; }
  engine::Sprite* rubIndicator() const { return rubIndicator_; }
  engine::Sprite* hand() const { return hand_; }
  engine::Sprite* panel() const { return panel_; }
  engine::Sprite* look(makeover::Category c) const { return looks_[c]; }
  engine::Sprite* leftEye() const { return leftEye_; }
  engine::Sprite* rightEye() const { return rightEye_; }
  engine::Sprite* freshGlow() const { return freshGlow_; }
  engine::Layer* faceLayer() const { return faceLayer_; }
  engine::MenuItemImage* shadeButton(makeover::Category c, int n) const;
  const PetalRub& petalRub() const { return rub_; }
  const PraiseHold& praise() const { return praise_; }
  int selectedTool() const { return selectedTool_; }
  int usedCategories() const { return completedCount_; }
  bool isComplete() const { return completionDone_; }
  bool shadeSelected() const { return shadeSelected_; }
  int lastTappedTag() const { return lastTag_; }

 protected:
  void addPlayLayers() override;

 private:
  void buildFace();
  void buildTools();
  void buildRoseStep();
  void buildPanel();
  engine::Sprite* addFacePicture(const makeover::FacePicture& f);
  /// The face picture of `c` as the global says (0: plain).
  void showLook(makeover::Category c, int shade);
  /// The shared work of the five shade callbacks.
  void shadeTouch(makeover::Category c, engine::MenuItem* button);
  bool onAnyTool(engine::Vec2 p) const;

  PetalRub rub_;
  PraiseHold praise_ = PraiseHold::makeover();
  FollowingPupils pupils_;

  // Scene state.
  int completedCount_ = 0;
  std::array<bool, makeover::kCategoryCount> categoryUsed_{};
  bool completionDone_ = false;
  int selectedTool_ = 0;  // 1 foundation ... 5 lipstick
  int lastTag_ = 0;       // the last tapped shade button (all rows share it)
  bool shadeSelected_ = false;
  makeover::Category praisedCategory_ = makeover::Blush;

  // Nodes (owned by the scene graph).
  engine::Layer* faceLayer_ = nullptr;
  engine::Sprite* leftEye_ = nullptr;
  engine::Sprite* rightEye_ = nullptr;
  engine::Sprite* freshGlow_ = nullptr;  // shows once the petal wipe is done
  std::array<engine::Sprite*, makeover::kCategoryCount> looks_{};
  std::array<engine::Sprite*, makeover::kCategoryCount> tools_{};
  engine::Sprite* rose_ = nullptr;
  engine::Sprite* hand_ = nullptr;
  engine::Sprite* rubIndicator_ = nullptr;
  engine::Sprite* leaf_ = nullptr;
  engine::Sprite* panel_ = nullptr;
  std::array<std::array<engine::MenuItemImage*, makeover::kShadeCount>, makeover::kCategoryCount> buttons_{};
};
