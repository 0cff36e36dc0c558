// The swimming pool: the princess on her deck chair wishes, in a thought bubble, for a drink, a
// swim with the tube or a game with the ball. The drink is dragged from the side table to her
// mouth; a tapped float makes her jump in and swim to it; the drink tapped while she is in the
// water brings her back to the chair. Three granted wishes complete the pool. The poolside glints,
// ripples, sways and chatters on its own. Game thread only.
//
// Sections: frame · touches · wishes · swims and drinks · chatter · moods · what tests read
#pragma once
#include <array>
#include <vector>

#include "components/MoodFamily.h"
#include "components/ToolPlay.h"
#include "pool/Pool_ViewLayout.h"
#include "shell/SceneFrame.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class Pool_View : public SceneFrame {
 public:
  // --- frame -----------------------------------------------------------------------------------
  static engine::Scene* scene();
  static Pool_View* create();
  bool init() override;
  const char* kindName() const override { return "Pool_View"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on (5.0 s in, and after each swim and drink).
  void TouchEnable(float dt = 0);

  // --- touches ---------------------------------------------------------------------------------
  /// The drink (ready), then the ball and the tube (floats open, ready).
  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// The drink rides 60 above the finger; at her mouth she drinks.
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// A drink let go short goes back to the table and the hint hand comes back.
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

  // --- wishes ----------------------------------------------------------------------------------
  /// Draws the next wish (three different ones a visit) and grows its bubble.
  void showThinkingPopup(float dt = 0);
  /// The hint hand beckons towards the drink (1 s in).
  void indicationAction(float dt = 0);
  /// Completion, when exactly three wishes are granted.
  void phaseComplete(float dt = 0);

  // --- swims and drinks ------------------------------------------------------------------------
  /// She has reached the float she swam to.
  void body_pos1(float dt = 0);
  /// Out of the water: she vanishes, then sits on the chair again.
  void fade_on_chair(float dt = 0);
  void fade_on_chair1(float dt = 0);
  /// The sip.
  void fade_on_water1(float dt = 0);
  /// The drink has reached her mouth: she drinks.
  void drink(float dt = 0);
  void finish_drink(float dt = 0);
  void drinkExpression(float dt = 0);
  void Character_Breathing();

  // --- chatter ---------------------------------------------------------------------------------
  void on_chair_sound(float dt = 0);
  void in_water_sound(float dt = 0);
  void randomSoundInWater(float dt = 0);
  void randomAppriciation(float dt = 0);
  void StartVocal(float dt = 0);
  void water_ani(float dt = 0);
  void bg_anim(float dt = 0);

  // --- moods -----------------------------------------------------------------------------------
  void eyeBlink(float dt = 0);
  void sadeyeblink(float dt = 0);
  void idleSad(float dt = 0);
  void happyExpression(float dt = 0);
  void setAnimationVar(float dt = 0);

  // --- what tests read -------------------------------------------------------------------------
  bool isReady() const { return ready; }
  bool floatsOpen() const { return isFloatsOpen; }
  int floatInUse() const { return floatUsed; }
  int place() const { return place_; }
  int drinkStep() const { return drinkStep_; }
  int wish(int i) const { return wishes_[static_cast<size_t>(i)]; }
  int currentWish() const { return currentWish_; }
  int grantedWishes() const { return granted_; }
  float chatterInterval() const { return chatterEvery_; }
  engine::SkeletonNode* head() const { return head_; }
  engine::Sprite* bubble(int n) const { return bubbles_[static_cast<size_t>(n - 1)]; }
  engine::Sprite* body() const { return body_; }
  engine::Sprite* poseA() const { return poseA_; }
  engine::Sprite* poseB() const { return poseB_; }
  engine::Sprite* drinkOnTable() const { return drinkOnTable_; }
  engine::Sprite* drinkInHand() const { return drinkInHand_; }
  engine::Sprite* mouthTarget() const { return mouth_; }
  engine::Sprite* hintHand() const { return hintHand_; }
  engine::Sprite* ball() const { return ball_; }
  engine::Sprite* ballTarget() const { return ballTarget_; }
  engine::Sprite* tube() const { return tube_; }
  engine::Node* holder(int i) const { return i == 0 ? holderA_ : holderB_; }

 protected:
  /// The particle layer and the settings panel (previous: the beach spa; next: the makeover).
  void addPlayLayers() override;

 private:
  // Building.
  engine::Sprite* addPicture(const char* file, engine::Vec2 at, int z = 0, engine::Node* parent = nullptr);
  void buildDecoration();
  void buildFloatsAndDrink();
  void buildPrincess();

  // Play helpers.
  void resetMoodTimers();
  void beckon();
  void grant(int wish, int bubbleNumber);
  void setUpDrink();
  void tapDrink();
  void drinkLetGo();
  void swimTo(pool::Float f);
  void startChatter(void (Pool_View::*member)(float));
  /// Her head and the bubbles on it show or fade together.
  void setHeadOpacity(uint8_t opacity);
  /// The bubbles go to her left (in the tube) or her right; parked ones stay parked.
  void bubblesBeside(bool left);
  engine::Vec2 bubbleAt() const { return isBubbleLeft ? pool::kBubbleLeftAt : pool::kBubbleAt; }
  /// Stretches and anchors the ball's touch area so that its box is the ball's.
  void fitBallTarget();
  /// Plays one frame on a sprite (its picture replaced for good).
  static void showFrame(engine::Sprite* s, const char* picture);

  // Scene state.
  bool ready = true;
  bool isFloatsOpen = true;
  int floatUsed = pool::NoFloat;
  int place_ = 0;
  int drinkStep_ = 1;
  bool isFirstDrinkTapDone = false;
  bool isBallChatterStarted = false;
  bool isTubeChatterStarted = false;
  std::array<int, 3> wishes_{};
  int wishesDrawn_ = 0;
  int currentWish_ = 0;
  int granted_ = 0;
  unsigned exclamationId = 0;
  bool isBubbleLeft = false;
  float chatterEvery_ = 0;

  MoodFamily mood_;
  ToolPlay toolPlay_;
  static constexpr int kDrinkTool = 1;

  // Nodes (owned by the scene graph).
  engine::Sprite* floor_ = nullptr;
  engine::Sprite* water_ = nullptr;
  engine::Sprite* ball_ = nullptr;
  engine::Sprite* ballTarget_ = nullptr;
  engine::Sprite* ballLower_ = nullptr;
  engine::Sprite* tube_ = nullptr;
  engine::Sprite* drinkOnTable_ = nullptr;
  engine::Sprite* drinkInHand_ = nullptr;
  engine::Node* holderA_ = nullptr;
  engine::Node* holderB_ = nullptr;
  engine::Sprite* poseA_ = nullptr;
  engine::Sprite* poseB_ = nullptr;
  engine::Sprite* body_ = nullptr;
  engine::SkeletonNode* head_ = nullptr;
  std::array<engine::Sprite*, 3> bubbles_{};
  engine::Sprite* mouth_ = nullptr;
  engine::Sprite* hintHand_ = nullptr;
};
