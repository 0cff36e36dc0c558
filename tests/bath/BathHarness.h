// What the bath tests share: the bath shown through the headless driver on the generated assets, with
// the recording audio backend and host calls and a seeded random source, and the moves of a child's
// hands that play each step of the bath (design units, stepped time), so a test can start at any step.
#pragma once
#include <cstdint>
#include <string>

#include "bath/BathView.h"
#include "shell/GameGlobals.h"
#include "GameHarness.h"
#include "components/ParticleSetup.h"
#include "components/SettingPanel.h"
#include "components/SkeletonSprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/HeadlessDriver.h"

namespace bath_test {

using engine::Vec2;

class Bath : private game_test::GeneratedAssets, public game_test::GameWorld {
 public:
  explicit Bath(uint64_t seed = 1) : GameWorld("bath", seed) {
    driver().run(BathView::scene());
    view_ = scene<BathView>();
  }

  BathView* view() const { return view_; }

  // Where a child puts the finger for each step (tools ride 60 above the finger).
  static constexpr Vec2 kTray{799, 187}, kBottle{199, 690}, kBrush{974, 134}, kShowerIcon{161, 472},
      kShampooIcon{870, 328}, kDryerIcon{77, 637}, kDrain{628, 33};
  static constexpr Vec2 kOverWater{586, 211};     // a carried tool then meets the target area
  static constexpr Vec2 kOverRubMarker{540, 505};  // the brush then covers the rub marker
  static constexpr Vec2 kShowerOnHead{300, 600};   // the jet then covers the head and the hair marker
  static constexpr Vec2 kShampooOverHead{589, 620};
  static constexpr Vec2 kRubArea{589, 680};
  static constexpr Vec2 kDryerOnHead{200, 420};

  // --- the steps -------------------------------------------------------------------------------
  void dropFlowers() { carry(kTray, kOverWater); advance(3.1); }
  void pourColour() { carry(kBottle, kOverWater); advance(3.1); }
  void brushMask() {
    down(kBrush);
    glide(kBrush, kOverRubMarker, 10);
    wiggle(kOverRubMarker, 210);
    up(kOverRubMarker);
    advance(0.6);
  }
  /// One shower use: pick it up, rinse until the use ends (or `maxMoves`), lift the finger.
  void shower(int maxMoves = 400) {
    down(kShowerIcon);
    glide(kShowerIcon, kShowerOnHead, 5);
    for (int i = 0; i < maxMoves && view_->showerHead()->isVisible(); ++i) wiggle(kShowerOnHead, 1);
    up(kShowerOnHead);
    advance(0.6);
  }
  void dropShampoo() { carry(kShampooIcon, kShampooOverHead); advance(0.9); }
  void rubFoam() {
    down(kRubArea);
    wiggle(kRubArea, 205);
    up(kRubArea);
    advance(0.6);
  }
  void dryHair() {
    down(kDryerIcon);
    glide(kDryerIcon, kDryerOnHead, 5);
    wiggle(kDryerOnHead, 70);
    up(kDryerOnHead);
    advance(0.6);
  }
  /// Plays every step before `step` (1 flower tray ... 8 drain).
  void playUpTo(int step) {
    if (step > 1) dropFlowers();
    if (step > 2) pourColour();
    if (step > 3) brushMask();
    if (step > 4) shower();
    if (step > 5) { dropShampoo(); rubFoam(); }
    if (step > 6) shower();
    if (step > 7) dryHair();
  }

  // --- what a child sees and hears -------------------------------------------------------------
  int played(const std::string& file) const { return effectsPlayed(file); }
  std::string animation() const { return view_->princess()->currentAnimation(); }
  /// The picture a slot of the princess shows (a swapped-in file, else the atlas region's name).
  std::string slotPicture(const std::string& slot) const { return game_test::slotPicture(view_->princess(), slot); }
  bool wetHairShown() const {
    return slotPicture("Hair_1") == "hair3.png" && slotPicture("Hair_2") == "hair2.png" &&
           slotPicture("Hair_3") == "hair1.png";
  }
  /// The completion bursts made so far.
  int completionBursts() const { return game_test::burstsIn(BathPart, ParticleSetup::kCompletionFile); }

 private:
  void carry(Vec2 from, Vec2 to) {
    down(from);
    glide(from, to, 20);
    up(to);
  }
  BathView* view_ = nullptr;
};

}  // namespace bath_test
