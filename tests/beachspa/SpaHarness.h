// What the beach spa's tests share: the spa shown through the headless driver on the generated
// assets, 5.6 s in (touch on) unless asked otherwise, and the moves of a child's hands that play each
// step (design units, stepped time), so a test can start at any step.
#pragma once
#include <cstdint>

#include "GameHarness.h"
#include "beachspa/Princess_Phase3.h"
#include "engine/testing/HeadlessDriver.h"

namespace beachspa_test {

using engine::Vec2;

class Spa : private game_test::GeneratedAssets, public game_test::GameWorld {
 public:
  explicit Spa(uint64_t seed = 1, bool waitForTouch = true) : GameWorld("beachspa", seed) {
    driver().run(Princess_Phase3::scene());
    view = scene<Princess_Phase3>();
    if (waitForTouch) advance(5.6);  // touch comes on
  }

  static constexpr Vec2 kTap{790, 235}, kHairColour2{909, 159}, kOverHair{600, 480}, kShower{121, 361},
      kShowerOverHead{400, 470}, kTowel{179, 348}, kTowelOverFace{568, 370}, kMaskColour2{324, 189},
      kOverFace{520, 440}, kLight2{904, 316}, kTub2{901, 230}, kSnack2{912, 161}, kPlate{362, 202},
      kMouth{575, 370}, kNext{120, 120}, kFarAway{800, 650};

  void fillTub() {
    tap(kTap);
    advance(2.5);
    tap(kTap);
    advance(4);
  }
  void spreadPack(Vec2 colour, Vec2 over) {
    down(colour);
    glide(colour, over, 20);
    advance(10);
  }
  void wash() {
    down(kShower);
    move(kShowerOverHead);
    wiggle(kShowerOverHead, 145);
    up(kShowerOverHead);
    advance(1.5);
  }
  void dry() {
    down(kTowel);
    move(kTowelOverFace);
    wiggle(kTowelOverFace, 125);
    up(kTowelOverFace);
    advance(2);
  }
  void toDecorations() {
    fillTub();
    spreadPack(kHairColour2, kOverHair);
    wash();
    dry();
    spreadPack(kMaskColour2, kOverFace);
    wash();
    dry();
    advance(3);
  }
  Princess_Phase3* view = nullptr;
};

}  // namespace beachspa_test
