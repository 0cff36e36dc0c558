// The beach dance party after the spa: the spa's beach with its chosen lights and tub design, the
// princess and her friend, and four party buttons that start four short shows (drinks, pow,
// balloons, dancing lights with the radio's music). Request pop-ups come one at a time in random
// order; once each of the four was answered by its show, the party ends with the completion burst
// and the settings panel's way on. Game thread only.
//
// Sections: frame · touches · shows · timers · moods and lines · what tests read
#pragma once
#include <array>
#include <vector>

#include "components/FollowingPupils.h"
#include "components/MoodFamily.h"
#include "party/DancePartyViewLayout.h"
#include "shell/SceneFrame.h"

namespace engine {
class FiniteTimeAction;
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine

class DancePartyView : public SceneFrame {
 public:
  // --- frame -----------------------------------------------------------------------------------
  static engine::Scene* scene();
  static DancePartyView* create();
  bool init() override;
  const char* kindName() const override { return "DancePartyView"; }
  /// Back to the map: silence, fade, timers, touch and back key off.
  void keyBackClicked() override;
  /// Switches touch handling on.
  void TouchEnable(float dt = 0);

  // --- touches ---------------------------------------------------------------------------------
  /// Every party button whose box holds the touch starts its show (unless a show is running).
  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// The eyes follow the finger.
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  /// The eyes go home.
  void ccTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
  void charEyeRotateStart(engine::Vec2 point);
  void charEyeRotateStop();

  // --- shows -----------------------------------------------------------------------------------
  void activityDrinking();
  void activityPow();
  void activityBallon();
  void activityDance();
  void soundCheers(float dt = 0);
  void soundAirPow(float dt = 0);
  void soundBalloonPop(float dt = 0);
  void handZorder(float dt = 0);
  void setOrder(float dt = 0);
  void stopRadioParticle(float dt = 0);
  void setTouchON(float dt = 0);

  // --- timers ----------------------------------------------------------------------------------
  void bg_anim(float dt = 0);
  void sunAnimation(float dt = 0);
  void charEyeBlink(float dt = 0);
  void randomAnimation(float dt = 0);
  void viewPopup(float dt = 0);
  void checkLevelComplete(float dt = 0);

  // --- moods and lines -------------------------------------------------------------------------
  void eyeBlink(float dt = 0);
  void sadeyeblink(float dt = 0);
  void idleSad(float dt = 0);
  void happyExpression(float dt = 0);
  void setAnimationVar(float dt = 0);
  void StartVocal(float dt = 0);
  void vocalDelay(float dt = 0);

  // --- what tests read -------------------------------------------------------------------------
  engine::Sprite* button(party::Show s) const { return buttons_[static_cast<size_t>(s - 1)]; }
  /// The pop-up picture of show `s` (null until it was first shown).
  engine::Sprite* popup(party::Show s) const { return popups_[static_cast<size_t>(s - 1)]; }
  int popupState(party::Show s) const { return popupState_[static_cast<size_t>(s - 1)]; }
  bool touchAllowed() const { return isTouchAllowed; }
  bool partyComplete() const { return isPartyComplete; }
  bool balloonPraiseSaid() const { return isBalloonPraiseSaid; }
  engine::SkeletonNode* princess() const { return princess_; }
  engine::SkeletonNode* boy() const { return boy_; }
  engine::SkeletonNode* sun() const { return sun_; }
  engine::Sprite* danglingLights() const { return danglingLights_; }
  engine::Sprite* tubDesign() const { return tubDesign_; }
  engine::Sprite* girlRightHand() const { return girlRightHand_; }
  engine::Sprite* boyRightHand() const { return boyRightHand_; }
  engine::Sprite* balloon(int i) const { return balloons_[static_cast<size_t>(i)]; }
  engine::Sprite* balloonString(int i) const { return strings_[static_cast<size_t>(i)]; }
  engine::Sprite* dancingLights() const { return dancingLights_; }
  engine::ParticleSystem* musicWaves() const { return musicWaves_; }
  engine::Sprite* background() const { return background_; }
  engine::Node* boyHead() const { return boyHead_; }
  const FollowingPupils& pupils() const { return pupils_; }
  const MoodFamily& mood() const { return mood_; }
  unsigned danceMusicId() const { return danceMusicId_; }

 protected:
  /// The particle layer and the settings panel (previous and next: the beach spa's neighbours).
  void addPlayLayers() override;

 private:
  // Building.
  engine::Sprite* addPicture(const party::PictureDef& d);
  void buildBeach();
  void buildCharacters();
  void buildButtons();
  void buildShows();

  // Play helpers.
  /// True while this party is the scene being shown (not fading out after being left).
  bool isShown() const;
  void startShow(party::Show s);
  void react(party::Show s);
  void dance(engine::Sprite* hand, const party::HandDance& d, engine::FiniteTimeAction* then = nullptr);
  void radioBreathes();
  void noise(const party::Noise& n, void (DancePartyView::*member)(float));

  // Scene state.
  bool isTouchAllowed = true;
  std::array<int, party::kShowCount> popupState_{};
  bool isPartyComplete = false;
  int musicVoiceChoice = 0;  // 1 balloons, 2 music: which line vocalDelay says
  bool isBalloonPraiseSaid = false;
  unsigned dancingLightSoundId_ = 0;
  unsigned danceMusicId_ = 0;

  MoodFamily mood_;
  FollowingPupils pupils_;

  // Nodes (owned by the scene graph).
  engine::Sprite* background_ = nullptr;
  engine::SkeletonNode* sun_ = nullptr;
  engine::Sprite* danglingLights_ = nullptr;
  engine::Sprite* tubDesign_ = nullptr;
  engine::Node* girlHead_ = nullptr;
  engine::Node* boyHead_ = nullptr;
  engine::Sprite* girlEyelids_ = nullptr;
  engine::Sprite* boyEyelids_ = nullptr;
  engine::SkeletonNode* princess_ = nullptr;
  engine::SkeletonNode* boy_ = nullptr;
  engine::Sprite* girlRightHand_ = nullptr;
  engine::Sprite* boyRightHand_ = nullptr;
  std::array<engine::Sprite*, party::kShowCount> buttons_{};
  std::array<engine::Sprite*, party::kShowCount> popups_{};
  engine::ParticleSystem* musicWaves_ = nullptr;
  std::array<engine::Sprite*, 3> strings_{};
  std::array<engine::Sprite*, 3> balloons_{};
  engine::Sprite* dancingLights_ = nullptr;
};
