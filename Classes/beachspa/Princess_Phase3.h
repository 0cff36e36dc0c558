// The beach spa: the princess in a tub by the sea before two deck chairs, a tap, an animated sun,
// drifting clouds, swaying beach objects and a sprite-built girl whose eyes follow the finger. The
// scene builds everything in its starting state — tools off-screen, hidden, dimmed or at scale 0 —
// and runs the ambient animations for its whole life; the steps of play work on these nodes.
// Game thread only.
//
// Sections: frame · touches · steps of play · ambient members · moods and lines · what tests read
#pragma once
#include <array>
#include <span>
#include <vector>

#include "beachspa/Princess_Phase3Layout.h"
#include "components/FollowingPupils.h"
#include "components/MoodFamily.h"
#include "components/NoiseGuard.h"
#include "components/PraiseHold.h"
#include "components/ToolPlay.h"
#include "shell/SceneFrame.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine
class SkeletonSprite;

class Princess_Phase3 : public SceneFrame {
 public:
  // --- frame -----------------------------------------------------------------------------------
  static engine::Scene* scene();
  static Princess_Phase3* create();
  bool init() override;
  const char* kindName() const override { return "Princess_Phase3"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on (5.5 s in).
  void TouchEnable(float dt = 0);

  // --- touches ---------------------------------------------------------------------------------
  /// Tests the tap, then the colours, towel, shower and plate, then the decorations and the next
  /// button (these two on every touch).
  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// The eyes follow the finger; then the snack, a brush, the towel or the shower does its work.
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// Whatever is in the finger goes back to its place, keeping what it has done.
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

  // --- steps of play ---------------------------------------------------------------------------
  /// Step 2: the hair colours slide in.
  void hairView(float dt = 0);
  /// Step 3: the mask colours jump in.
  void faceView(float dt = 0);
  /// Step 4: the decoration shelf slides in.
  void decorationView(float dt = 0);
  /// The brush spreads the pack over her hair (step 2) or the mask over her face (step 3).
  void hairOnMaskRun(float dt = 0);
  void faceOnMaskRun(float dt = 0);
  /// The clock runs 3 s while the pack or mask works; then it stops and the time is done.
  void clockRun(float dt = 0);
  void clockStop(float dt = 0);
  /// The hand points at the shower (something to wash) or the towel (something to dry).
  void towelHandIndi(float dt = 0);
  /// An event burst with its sound over the tub, 0.1 s from now.
  void toolCompletionPar(float dt = 0);
  /// The tap line of the current tap voice choice (1 open, 2 close, 3 the hair pack).
  void tapActivityVocal(float dt = 0);
  /// The towel's rub noise stops (0.8 s after it started).
  void setIsSFX(float dt = 0);
  /// After a bite: she eats, sparkles and beams; then the snack is praised.
  void eatingExpression(float dt = 0);
  void soundFood(float dt = 0);
  /// A decoration's praise (one in four says nothing) and its 3-s hold.
  void randomAppriciations(float dt = 0);
  void vocalOnmanage(float dt = 0);

  // --- ambient members -------------------------------------------------------------------------
  /// The background's frame animation, for ever (0.1 s in).
  void bg_anim(float dt = 0);
  /// The sun looks around once, then idles again (every 3 s).
  void sunAnimation(float dt = 0);
  /// The girl's eyelids blink once (every 3, 4 or 5 s).
  void eye_animation_girl(float dt = 0);
  /// Every frame: the girl starts breathing once the water passes four-fifths of the tub.
  void update(float dt) override;
  /// The girl's two holder layers breathe.
  void Character_Breathing();
  /// The girl's pupils look towards `point` (scene-layer units); they glide home on stop.
  void charEyeRotateStart(engine::Vec2 point);
  void charEyeRotateStop();
  /// The first step's hint (3 s in).
  void handIndicationView(float dt = 0);

  // --- moods and lines -------------------------------------------------------------------------
  void eyeBlink(float dt = 0);
  void sadeyeblink(float dt = 0);
  void idleSad(float dt = 0);
  void happyExpression(float dt = 0);
  void setAnimationVar(float dt = 0);
  /// The sea and the opening line together (0.2 s in).
  void StartVocal(float dt = 0);

  // --- what tests read -------------------------------------------------------------------------
  int stepNumber() const { return stepNumber_; }
  bool tapRunning() const { return isTapRunning; }
  bool tapDone() const { return isTapDone; }
  int chosenHairColour() const { return hairColour; }
  int chosenFaceColour() const { return faceColour; }
  bool brushHeld() const;
  bool hairTimeDone() const { return isHairTimeDone; }
  bool faceTimeDone() const { return isFaceTimeDone; }
  bool showerHeld() const { return toolPlay_.held(kShowerTool); }
  bool towelHeld() const { return toolPlay_.held(kTowelTool); }
  bool snackDragging() const { return toolPlay_.held(kSnackTool); }
  bool biteTaken() const { return isBiteTaken; }
  int snackKindChosen() const { return snackKind; }
  engine::Sprite* hairPack() const { return hairPack_; }
  engine::Sprite* facePack() const { return faceMask_; }
  engine::Sprite* hand() const { return hand_; }
  engine::Sprite* hourHand() const { return hourHand_; }
  engine::Sprite* minuteHand() const { return minuteHand_; }
  engine::Sprite* lips() const { return figure_[beachspa::Lips]; }
  engine::Sprite* hairTarget() const { return hairTarget_; }
  engine::Sprite* towelTarget() const { return towelTarget_; }
  engine::Sprite* faceTarget() const { return faceTarget_; }
  bool bathBreathingStarted() const { return isBathBreathingStarted; }
  float eyelidInterval() const { return eyelidInterval_; }
  engine::Sprite* background() const { return background_; }
  engine::Sprite* figurePart(beachspa::FigurePart p) const { return figure_[p]; }
  engine::Node* figureLayer(beachspa::Holder h) const { return h == beachspa::Holder::A ? layerA_ : layerB_; }
  engine::SkeletonNode* princess() const { return girl_; }
  engine::SkeletonNode* sun() const { return sun_; }
  SkeletonSprite* faceSprite() const { return faceSprite_; }
  engine::Sprite* largeDrop(int i) const { return largeDrops_[static_cast<size_t>(i)]; }
  engine::Sprite* smallDrop(int i) const { return smallDrops_[static_cast<size_t>(i)]; }
  engine::Sprite* bathWater() const { return bathWater_; }
  engine::Sprite* waterFill() const { return waterFill_; }
  engine::Sprite* waterStream() const { return waterStream_; }
  engine::Sprite* tap() const { return tap_; }
  engine::Sprite* tubDesign() const { return tubDesign_; }
  engine::Sprite* hairShelf() const { return hairShelf_; }
  engine::Sprite* hairColourButton(int i) const { return hairColours_[static_cast<size_t>(i)]; }
  engine::Sprite* maskColourButton(int i) const { return maskColours_[static_cast<size_t>(i)]; }
  engine::Sprite* hairBrush() const { return hairBrush_; }
  engine::Sprite* faceBrush() const { return faceBrush_; }
  engine::Sprite* clock() const { return clock_; }
  engine::Sprite* decorationShelf() const { return decorationShelf_; }
  engine::Sprite* decoration(int n) const { return decorations_[static_cast<size_t>(n - 1)]; }
  engine::Sprite* shower() const { return shower_; }
  engine::Sprite* towel() const { return towel_; }
  engine::Sprite* nextButton() const { return nextButton_; }
  engine::Sprite* snackPlate() const { return snackPlate_; }
  engine::Sprite* snackPiece() const { return snackPiece_; }
  engine::Sprite* danglingLights() const { return danglingLights_; }
  engine::ParticleSystem* showerSpray() const { return showerSpray_; }
  const std::vector<engine::Sprite*>& clouds() const { return clouds_; }
  const MoodFamily& mood() const { return mood_; }
  const FollowingPupils& pupils() const { return pupils_; }

 protected:
  /// The particle layer, the hint layer and the settings panel (previous and next both shown).
  void addPlayLayers() override;

 private:
  // Building, in the order the scene creates things.
  engine::Sprite* addPicture(const beachspa::PictureDef& d, engine::Node* parent = nullptr);
  /// A tool that slides in later: its home kept, placed 300 units right of it.
  engine::Sprite* addArrivingTool(const beachspa::ToolDef& t);
  void buildScenery();
  void buildFigure();
  void buildPrincessAndSun();
  void buildWaterDrops();
  void buildBathAndTap();
  void buildBeachObjects();
  void buildTools();

  // Play helpers.
  /// The reaction rule: `animation` once, then `then` (null: "Idle" looping; "": nothing queued).
  void react(const char* animation, const char* then = nullptr, bool thenLoops = false);
  void marker(engine::Vec2 at);
  void hideMarker();
  void showPanel();
  void hidePanel();
  void burst(engine::Vec2 at, float delay, bool sound);
  void bobHand(engine::Vec2 delta);
  void touchOffFor(float seconds);
  void openTap();
  void closeTap();
  /// The tools in the touch order: the pack's colours 3, 2, 1, the mask's 3, 2, 1, the towel,
  /// the shower and the plate.
  void setUpTools();
  void toolReturned(float dt = 0);
  void bite();
  bool touchDecoration(engine::Vec2 p);
  void touchNextButton(engine::Vec2 p);
  /// The completion members of the shower and the towel.
  void washComplete(float dt = 0);
  void dryingComplete(float dt = 0);
  /// The drops of the current step's group: the large ones in step 2, the small ones in step 3.
  std::span<engine::Sprite* const> stepDrops() const;
  /// The pack or mask picture of the current step.
  engine::Sprite* stepPicture() const;

  // Play state (the steps of play read and write these).
  int stepNumber_ = 1;
  int snackKind = 0;
  int raiseCounter = beachspa::kFirstRaise;
  bool isTapRunning = false;
  bool isTapDone = false;
  bool isBathBreathingStarted = false;
  unsigned tapVoiceId = 0;
  int tapVoiceChoice = 0;
  int hairColour = 0;
  int faceColour = 0;
  bool isHairTimeDone = false;
  bool isFaceTimeDone = false;
  unsigned showerSoundId = 0;
  bool isBiteTaken = false;
  bool isFirstBiteHintHidden = false;
  bool isSnackHintScheduled = false;
  float eyelidInterval_ = beachspa::kEyelidEveryMin;

  MoodFamily mood_;
  FollowingPupils pupils_;
  PraiseHold praise_ = PraiseHold::beachSpa();
  NoiseGuard towelSound_{NoiseGuard::kBeachTowel};
  ToolPlay toolPlay_;
  enum ToolId { kHairColourTool = 1, kMaskColourTool = 4, kTowelTool = 7, kShowerTool = 8, kSnackTool = 9 };

  // Nodes (owned by the scene graph).
  engine::Sprite* background_ = nullptr;
  std::vector<engine::Sprite*> clouds_;
  engine::ParticleSystem* eatingSparkle_ = nullptr;
  engine::Node* layerA_ = nullptr;
  engine::Node* layerB_ = nullptr;
  std::array<engine::Sprite*, beachspa::kFigurePartCount> figure_{};
  engine::SkeletonNode* girl_ = nullptr;
  SkeletonSprite* faceSprite_ = nullptr;
  engine::SkeletonNode* sun_ = nullptr;
  std::array<engine::Sprite*, beachspa::kLargeDropCount> largeDrops_{};
  std::array<engine::Sprite*, beachspa::kSmallDropCount> smallDrops_{};
  engine::Sprite* waterFill_ = nullptr;
  engine::Sprite* bathWater_ = nullptr;
  engine::Sprite* waterStream_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  engine::Sprite* tubDesign_ = nullptr;
  engine::Sprite* hairShelf_ = nullptr;
  std::array<engine::Sprite*, 3> hairColours_{};
  engine::Sprite* hairBrush_ = nullptr;
  engine::Sprite* hairTarget_ = nullptr;
  engine::Sprite* towelTarget_ = nullptr;
  engine::Sprite* clock_ = nullptr;
  engine::Sprite* hourHand_ = nullptr;
  engine::Sprite* minuteHand_ = nullptr;
  std::array<engine::Sprite*, 3> maskColours_{};
  engine::Sprite* faceBrush_ = nullptr;
  engine::Sprite* faceTarget_ = nullptr;
  engine::Sprite* decorationShelf_ = nullptr;
  std::array<engine::Sprite*, beachspa::kDecorationCount> decorations_{};
  engine::Sprite* danglingLights_ = nullptr;
  engine::Sprite* snackPlate_ = nullptr;
  engine::Sprite* plateArea_ = nullptr;
  engine::Sprite* snackPiece_ = nullptr;
  engine::Sprite* shower_ = nullptr;
  engine::Sprite* towel_ = nullptr;
  engine::ParticleSystem* showerSpray_ = nullptr;
  engine::Sprite* workingEnd_ = nullptr;
  engine::Sprite* hand_ = nullptr;
  engine::Sprite* nextButton_ = nullptr;
  engine::Sprite* hairPack_ = nullptr;
  engine::Sprite* faceMask_ = nullptr;
  // Homes of the tools that slide in (in scene units).
  engine::Vec2 hairShelfHome_, decorationShelfHome_;
  std::array<engine::Vec2, 3> hairColourHomes_{};
  std::array<engine::Vec2, beachspa::kDecorationCount> decorationHomes_{};
};
