// The bath: the princess in her tub and the ring of tools a child uses strictly one after another:
// the flower tray, the bath colour, the face mask, the shower, the shampoo, the shower again, the
// hair dryer and the drain, which ends the activity with the completion burst and line. The tools are
// a ToolPlay configured here (touch order, lifts, targets, notches); each finished tool has its
// completion member. Progress lives in the opacity of the pictures being rubbed on or off. Game
// thread only.
//
// Sections: frame · touches · completion members · timers · moods and lines · what tests read
#pragma once
#include <array>
#include <vector>

#include "bath/BathViewLayout.h"
#include "components/MoodFamily.h"
#include "components/NoiseGuard.h"
#include "components/ToolPlay.h"
#include "shell/SceneFrame.h"
#include "engine/render/Sprite.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
}  // namespace engine
class SkeletonSprite;

class BathView : public SceneFrame {
 public:
  // --- frame -----------------------------------------------------------------------------------
  static engine::Scene* scene();
  static BathView* create();
  bool init() override;
  const char* kindName() const override { return "BathView"; }
  /// The back key: silence, fade to the level screen, timers, touch and back key off.
  void keyBackClicked() override;
  /// The settings panel's previous and next buttons switch the back key off before leaving.
  void setKeyPadTouchOff();
  void touchEnable(float dt = 0);

  // --- touches ---------------------------------------------------------------------------------
  /// Picks up the touched lit tool (or starts rubbing on the target area, or pulls the drain).
  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// Carries the tool in hand and does its work, one notch per move event.
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// Sends an unfinished tool back to its tray, keeping its progress.
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

  // --- completion members ----------------------------------------------------------------------
  void flowerToolDone(float dt = 0);
  void PinkWaterAnimation(float dt = 0);
  void colorToolDone(float dt = 0);
  void maskToolDone(float dt = 0);
  /// Both shower uses end here: the first after the mask is rinsed and the hair wet, the second
  /// once the foam is rinsed.
  void shaworDone(float dt = 0);
  /// 0.8 s after the shampoo drop (first phase) and when the foam is complete (second).
  void shampooToolDone(float dt = 0);
  void afterShaworSad(float dt = 0);
  void DrayerToolDone(float dt = 0);
  void phaseComplete(float dt = 0);

  // --- timers ----------------------------------------------------------------------------------
  /// One rinse notch (the rinse timers on the background and back-bubbles nodes call it).
  void ShaworActivity();
  void hideShaworIndication(float dt = 0);
  void hairGrow(float dt = 0);
  /// A tool let go unfinished glides home, touch off until it is back.
  void toolTouchEnd();
  /// The tool is back in its tray, breathing again.
  void toolresetEffect(float dt = 0);
  void setIsSFX(float dt = 0);
  void soundRab(float dt = 0);

  // --- moods and lines -------------------------------------------------------------------------
  void eyeBlink(float dt = 0);
  void sadeyeblink(float dt = 0);
  void idleSad(float dt = 0);
  void happyExpression(float dt = 0);
  void setAnimationVar(float dt = 0);
  void StartVocal(float dt = 0);
  void randomAppriciation(float dt = 0);
  void phaseCompleteRandomApp(float dt = 0);

  // --- what tests read -------------------------------------------------------------------------
  engine::Sprite* tool(bath::Tool t) const { return tools_[t]; }
  engine::Sprite* drainSwitch() const { return drainSwitch_; }
  engine::SkeletonNode* princess() const { return girl_; }
  SkeletonSprite* carrier() const { return carrier_; }
  engine::Sprite* faceMask() const { return faceMask_; }
  engine::Sprite* foamBubble(int i) const { return headFoam_[static_cast<size_t>(i)]; }
  engine::Sprite* dirtyHair() const { return dirtyHair_; }
  engine::Sprite* coloredWater() const { return coloredWater_; }
  engine::Sprite* rubMarker() const { return rubMarker_; }
  engine::Sprite* handPointer() const { return handPointer_; }
  engine::Sprite* faceMarker() const { return faceMarker_; }
  engine::Sprite* hairMarker() const { return hairMarker_; }
  engine::Sprite* showerHead() const { return showerHead_; }
  engine::Sprite* waterJet() const { return waterJet_; }
  engine::Sprite* airJet() const { return airJet_; }
  engine::Sprite* carriedShampoo() const { return movingShampoo_; }
  engine::Sprite* dryer() const { return dryer_; }
  engine::Sprite* targetArea() const { return targetArea_; }
  engine::Sprite* flower(int i) const { return flowers_[static_cast<size_t>(i)]; }
  engine::Node* firstRinseHost() const { return background_; }
  engine::Node* secondRinseHost() const { return backBubbles_; }
  engine::ParticleSystem* showerSpray() const { return showerSpray_; }
  const MoodFamily& mood() const { return mood_; }
  bool isWetHair() const { return mood_.slotPicturesShown(); }
  bool maskRinsed() const { return isMaskRinsed; }
  bool hairWetted() const { return isHairWetted; }
  bool foamRinsed() const { return isFoamRinsed; }
  bool foamComplete() const { return isFoamComplete; }
  int rinseStage() const { return rinseStage_; }
  /// How many rinse timers run on each host now.
  int rinseTimers() const;

 protected:
  /// The particle layer and the settings panel (no previous button: the bath comes first).
  void addPlayLayers() override;

 private:
  // Building.
  engine::Sprite* addDecor(const bath::DecorDef& d);
  engine::Sprite* addDecorAt(const bath::DecorDef& d, engine::Vec2 at);
  engine::Sprite* addProp(const bath::PropDef& p);
  engine::Sprite* addMarker(const bath::MarkerDef& m);
  engine::Sprite* addTool(const bath::ToolDef& t, int opacity);
  engine::Sprite* addCarrierChild(const bath::CarrierChildDef& c);
  void buildCharacter();

  // The tools' table: one entry per tool of the touch order.
  void setUpToolPlay();
  /// A tool of the tray ring carried by its own icon, 60 above the finger.
  ToolPlay::Tool trayTool(bath::Tool id, const char* reaction);
  /// A tray tool dropped on the water (the target marker shows where); `done` comes 3 s later.
  ToolPlay::Tool waterDrop(bath::Tool id, const char* reaction, void (BathView::*drop)(),
                           void (BathView::*done)(float));
  void startRinseTimer(engine::Node* host);
  void stopRinseTimers(engine::Node* host);
  void burst(engine::Vec2 at);
  void showPanel();

  // What each tool does on its target.
  void tipFlowers();
  void pourColour();
  void rinse(engine::Vec2 p);
  void dropShampoo();
  void formFoam();
  void pullDrain();

  // Scene state.
  ToolPlay toolPlay_;
  ToolPlay::Notches maskRinse_;  // the rinse timers wash the mask off, then the foam
  ToolPlay::Notches foamRinse_;
  NoiseGuard maskSound{NoiseGuard::kBathMask};
  NoiseGuard rubSound{NoiseGuard::kBathShampooRub};
  int hairGrowStep = bath::kFirstHairStep;
  bool isMaskRinsed = false;
  bool isHairWetted = false;
  bool isShampooDropped = false;  // rubbing means something only once the shampoo is on her head
  bool isFoamComplete = false;
  int rinseStage_ = 0;            // 5 once the foam is complete: the shower rinses the foam
  bool isFoamRinsed = false;

  MoodFamily mood_;

  // Nodes (owned by the scene graph).
  engine::Sprite* background_ = nullptr;
  engine::Sprite* backBubbles_ = nullptr;
  engine::Sprite* tubWater_ = nullptr;
  engine::Sprite* coloredWater_ = nullptr;
  std::array<engine::Sprite*, bath::kToolCount> tools_{};
  engine::Sprite* drainSwitch_ = nullptr;
  engine::Sprite* maskJar_ = nullptr;
  engine::SkeletonNode* girl_ = nullptr;
  SkeletonSprite* carrier_ = nullptr;
  engine::Sprite* faceMask_ = nullptr;
  engine::Sprite* shampooBlob_ = nullptr;
  engine::Sprite* dirtyHair_ = nullptr;
  std::array<engine::Sprite*, bath::kFoamCount> headFoam_{};
  engine::Sprite* showerHead_ = nullptr;
  engine::Sprite* waterJet_ = nullptr;
  engine::ParticleSystem* showerSpray_ = nullptr;
  engine::Sprite* dryer_ = nullptr;
  engine::Sprite* airJet_ = nullptr;
  engine::ParticleSystem* dryerAir_ = nullptr;
  engine::Sprite* shampooDrop_ = nullptr;
  engine::Sprite* colourSplash_ = nullptr;
  engine::Sprite* movingShampoo_ = nullptr;
  engine::Sprite* rosePetals_ = nullptr;
  std::array<engine::Sprite*, bath::kFlowerCount> flowers_{};
  engine::Sprite* targetArea_ = nullptr;
  engine::Sprite* handPointer_ = nullptr;
  engine::Sprite* targetMarker_ = nullptr;
  engine::Sprite* faceMarker_ = nullptr;
  engine::Sprite* hairMarker_ = nullptr;
  engine::Sprite* shampooMarker_ = nullptr;
  engine::Sprite* rubMarker_ = nullptr;
  engine::Sprite* drainPointer_ = nullptr;
};
