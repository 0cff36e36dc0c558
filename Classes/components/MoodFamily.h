// The mood family of a skeleton princess: she blinks, turns sad and looks around when left alone,
// reacts at most once per 1.8 s to a picked-up tool and beams after a finished one. Each scene owns
// one, configures it with its numbers and tables, and keeps eyeBlink, sadeyeblink, idleSad,
// happyExpression and setAnimationVar as the timers' entry points (timers live on the scene node,
// keyed by those members). Game thread only.
//
// A scene's side of it:
//   mood_.addCharacter(girl);
//   mood_.configure({35, MoodFamily::kBathLookAround, "HMMM.mp3"});
//   mood_.bind(this, &BathView::eyeBlink, &BathView::sadeyeblink, &BathView::idleSad,
//              &BathView::setAnimationVar, &BathView::happyExpression);
//   mood_.start();
//   void BathView::eyeBlink(float) { mood_.eyeBlink(); }   // and so on for the others
//
// Sections: configuration · entry-point work · reactions · extras
#pragma once
#include <array>
#include <span>
#include <vector>

#include "components/SceneTimer.h"
#include "engine/core/Types.h"

namespace engine {
class Node;
class SkeletonNode;
}

class MoodFamily {
 public:
  // --- configuration ---------------------------------------------------------------------------
  /// One look-around choice: the effect played first (null: none) and each character's animation.
  struct LookAroundRow {
    const char* sound;
    std::array<const char*, 4> animations;
  };
  /// A picture shown in a skeleton slot while the scene's flag is set (the bath's wet hair).
  struct SlotPicture {
    const char* slot;
    const char* picture;
  };
  struct Config {
    float inactivityDelay = 0;                 ///< seconds without a reaction until she turns sad
    std::span<const LookAroundRow> lookAround; ///< r modulo its size picks the row
    const char* happySound = nullptr;          ///< played first by the happy face (bath "HMMM.mp3")
    float happyEvery = 0;                      ///< > 0: happy face repeating (level screen, 10 s)
    bool happyRestartsBlink = true;            ///< the happy face restarts the 3-s calm blink
  };

  static constexpr float kBlinkInterval = 3.0f;      ///< calm and sad blink, look-around
  static constexpr unsigned kLookAroundRepeats = 100; ///< 101 look-arounds in all
  static constexpr float kReactionHold = 1.8f;       ///< one reaction per this many seconds

  /// The five sad looks of a single character, the bath's with "EYE ROTATE .mp3" on 0 and 2.
  static const std::span<const LookAroundRow> kBathLookAround;
  static const std::span<const LookAroundRow> kSilentLookAround;
  /// The level screen's four characters: pool girl, pool boy, beach-chair girl, bathtub girl.
  static const std::span<const LookAroundRow> kLevelLookAround;
  /// The bath's wet hair, in the order it must be re-applied.
  static const std::span<const SlotPicture> kWetHair;

  void configure(const Config& c) { config_ = c; }
  const Config& config() const { return config_; }
  /// Adds a character (column i of the look-around table is the i-th added).
  void addCharacter(engine::SkeletonNode* skeleton);
  engine::SkeletonNode* character(int i) const;
  int characterCount() const { return static_cast<int>(characters_.size()); }

  /// Binds the scene's entry points; `happy` may be null (then happyEvery is not used).
  template <class T>
  void bind(T* scene, void (T::*eyeBlink)(float), void (T::*sadEyeBlink)(float),
            void (T::*idleSad)(float), void (T::*setAnimationVar)(float),
            void (T::*happyExpression)(float) = nullptr) {
    blink_.bind(scene, eyeBlink);
    sadBlink_.bind(scene, sadEyeBlink);
    idleSad_.bind(scene, idleSad);
    clearBusy_.bind(scene, setAnimationVar);
    if (happyExpression) happy_.bind(scene, happyExpression);
  }

  /// The scene's start: calm blink every 3 s, look-around at the inactivity delay then every 3 s
  /// (101 times), and the repeating happy face where configured.
  void start();

  // --- entry-point work ------------------------------------------------------------------------
  void eyeBlink();
  void sadEyeBlink();
  void idleSad();
  void happyExpression();
  /// Clears the reaction-busy flag (the 1.8-s timer; it keeps running).
  void setAnimationVar() { busy_ = false; }

  // --- reactions -------------------------------------------------------------------------------
  enum class Play { OnceThenIdle, Looping, Once };
  /// The pick-up reaction: only while not busy, plays `animation` on every character, sets busy,
  /// resets the sad timer, restarts the calm blink and the 1.8-s clearing timer. True if it started.
  bool react(const char* animation, Play how = Play::OnceThenIdle);
  /// A reaction that only sets busy (the bath's mask rub): no timer is reset but the 1.8-s clearing.
  bool reactKeepingTimers(const char* animation, Play how);
  /// The timer part of a reaction on its own (the beach spa's snack).
  void resetAfterReaction();
  /// The character does not turn sad until the next reaction: cancels look-around and sad blink.
  void stopSadness();
  /// Sad timer back to the full inactivity delay.
  void resetSadTimer();
  /// Calm blink again every 3 s from now.
  void restartBlink();
  bool busy() const { return busy_; }

  /// Plays `animation` on every character: once then "Idle", looping, or once alone.
  void playAll(const char* animation, Play how);
  /// Plays `once` then loops `loop` on any skeleton (the sun's look-around).
  static void playThenLoop(engine::SkeletonNode* skeleton, const char* once, const char* loop);

  // --- extras ----------------------------------------------------------------------------------
  /// The slot pictures shown while the flag is set (re-applied before every mood animation).
  void setSlotPictures(std::span<const SlotPicture> pictures) { slotPictures_ = pictures; }
  /// Sets the flag; setting it shows the pictures at once.
  void setSlotPicturesShown(bool on);
  bool slotPicturesShown() const { return slotPicturesOn_; }
  /// Re-applies the slot pictures if the flag is set (call before setting a mood animation).
  void reapplySlotPictures();

  /// One breathing holder: [move to a, scale to s] in 2 s, [move to b, scale to 1] in 3 s, forever.
  struct Breath {
    engine::Node* holder;
    engine::Vec2 a, b;
    float scale;
  };
  /// Character_Breathing: stops each holder's actions and starts its breathing loop.
  static void startBreathing(std::span<const Breath> holders);

  /// A frame blink on a sprite-built eyelid: after `delay`, optionally shown (opacity 255 in
  /// 0.01 s), the frames at 0.1 s each, optionally hidden again.
  struct FrameBlink {
    std::span<const char* const> frames;
    float delay = 0;
    bool showAndHide = false;
  };
  static void frameBlink(engine::Node* eyelid, const FrameBlink& blink);
  static constexpr float kFrameTime = 0.1f;

 private:
  void applyAnimation(engine::SkeletonNode* s, const char* animation, Play how);

  Config config_;
  std::vector<engine::SkeletonNode*> characters_;
  std::span<const SlotPicture> slotPictures_;
  bool slotPicturesOn_ = false;
  bool busy_ = false;
  SceneTimer blink_, sadBlink_, idleSad_, clearBusy_, happy_;
};
