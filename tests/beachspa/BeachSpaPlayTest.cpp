// The beach spa played as a child plays it, step by step, with the edge cases that matter: the tap
// opened once and closed only over 0.9, a brush let go short, a wash continued after a release, a
// towel with nothing to dry, the first hint said once, the decoration chosen for the party, and the
// next button after one bite.
#include <gtest/gtest.h>

#include "SpaHarness.h"
#include "engine/render/Sprite.h"
#include "party/DancePartyView.h"
#include "shell/GameGlobals.h"

namespace {

using beachspa_test::Spa;

TEST(BeachSpaTap, OpensOnceAndClosesOnlyOnceTheWaterIsHighEnough) {
  Spa spa;
  spa.tap(Spa::kTap);
  EXPECT_TRUE(spa.view->tapRunning());
  EXPECT_EQ(spa.effectsPlayed("water tap on.mp3"), 1);
  spa.advance(1.0);
  spa.tap(Spa::kTap);  // the water is still low: nothing
  EXPECT_TRUE(spa.view->tapRunning());
  EXPECT_FALSE(spa.view->tapDone());
  spa.advance(1.2);
  spa.tap(Spa::kTap);
  EXPECT_TRUE(spa.view->tapDone());
  EXPECT_FALSE(spa.view->tapRunning());
  EXPECT_EQ(spa.effectsPlayed("water tap off.mp3"), 1);
  spa.advance(4);
  spa.tap(Spa::kTap);  // never a second time in a visit
  EXPECT_FALSE(spa.view->tapRunning());
  EXPECT_EQ(spa.effectsPlayed("water tap on.mp3"), 1);
  EXPECT_EQ(spa.view->stepNumber(), 2);
}

TEST(BeachSpaTap, TheFirstHintSpeaksOnceAVisit) {
  Spa spa;  // the 3-s hint has played
  EXPECT_EQ(spa.effectsPlayed("FEEL THE TUB NOW.mp3"), 1);
  EXPECT_EQ(spa.effectsPlayed("OPEN THE TAP .mp3"), 1);
  spa.tap(Spa::kTap);
  spa.advance(2.1);  // the tap's own hint comes back, silent
  EXPECT_EQ(spa.effectsPlayed("FEEL THE TUB NOW.mp3"), 1);
}

TEST(BeachSpaPack, ABrushLetGoShortGoesBackAndTheColourCanBeChosenAgain) {
  Spa spa;
  spa.fillTub();
  spa.down(Spa::kHairColour2);
  EXPECT_TRUE(spa.view->brushHeld());
  spa.move(Spa::kFarAway);
  spa.up(Spa::kFarAway);
  EXPECT_FALSE(spa.view->brushHeld());
  spa.advance(0.6);
  EXPECT_FLOAT_EQ(spa.view->hairBrush()->getScaleX(), 0);
  EXPECT_EQ(spa.view->hairPack(), nullptr) << "nothing spread";
  spa.spreadPack(Spa::kHairColour2, Spa::kOverHair);
  ASSERT_NE(spa.view->hairPack(), nullptr);
  EXPECT_TRUE(spa.view->hairTimeDone());
  EXPECT_EQ(spa.view->hairPack()->getOpacity(), 255);
}

TEST(BeachSpaPack, AWashLetGoHalfWayKeepsItsDropsAndGoesOnFromThere) {
  Spa spa;
  spa.fillTub();
  spa.spreadPack(Spa::kHairColour2, Spa::kOverHair);
  spa.tap(Spa::kTowel);
  EXPECT_FALSE(spa.view->towelHeld()) << "the towel is dimmed until something is washed";
  spa.down(Spa::kShower);
  ASSERT_TRUE(spa.view->showerHeld());
  spa.move(Spa::kShowerOverHead);
  spa.wiggle(Spa::kShowerOverHead, 59);
  spa.up(Spa::kShowerOverHead);
  EXPECT_EQ(spa.view->largeDrop(0)->getOpacity(), 60);
  const int pack = spa.view->hairPack()->getOpacity();
  EXPECT_LT(pack, 255);
  EXPECT_GT(pack, 10);
  spa.advance(2);
  EXPECT_EQ(spa.view->largeDrop(0)->getOpacity(), 60);
  spa.down(Spa::kShower);
  spa.move(Spa::kShowerOverHead);
  spa.wiggle(Spa::kShowerOverHead, 80);
  EXPECT_EQ(spa.view->largeDrop(0)->getOpacity(), 141) << "141 events over the head finish the wash";
  EXPECT_FALSE(spa.view->showerHeld());
  EXPECT_EQ(spa.view->hairPack()->getOpacity(), 0);
  EXPECT_FALSE(spa.view->hairTimeDone());
}

TEST(BeachSpaPack, DryingTakesOneHundredAndTwentyTwoEventsAndATowelWithNothingToDryStays) {
  Spa spa;
  spa.fillTub();
  spa.spreadPack(Spa::kHairColour2, Spa::kOverHair);
  spa.wash();
  spa.down(Spa::kTowel);
  ASSERT_TRUE(spa.view->towelHeld());
  spa.move(Spa::kTowelOverFace);
  spa.wiggle(Spa::kTowelOverFace, 120);
  EXPECT_TRUE(spa.view->towelHeld());
  spa.wiggle(Spa::kTowelOverFace, 1);
  EXPECT_FALSE(spa.view->towelHeld()) << "dry at 19";
  EXPECT_EQ(spa.effectsPlayed("GLARES.mp3"), 1);
  spa.up(Spa::kTowelOverFace);
  spa.advance(1.1);
  EXPECT_EQ(spa.view->stepNumber(), 3);
}

TEST(BeachSpaDecorations, TheLastLightOrDesignGoesToTheParty) {
  Spa spa;
  spa.toDecorations();
  ASSERT_EQ(spa.view->stepNumber(), 4);
  spa.tap(Spa::kLight2);
  EXPECT_EQ(topLightNo, 2);
  EXPECT_TRUE(spa.view->danglingLights()->isVisible());
  spa.tap({979, 227});  // tub design 3
  EXPECT_EQ(topLightNo, 3);
  EXPECT_TRUE(spa.view->tubDesign()->isVisible());
  EXPECT_LE(spa.effectsPlayed("VERY GOOD .mp3") + spa.effectsPlayed("FANTASTIC .mp3") +
                spa.effectsPlayed("THAT'S NICE .mp3"),
            1)
      << "one praise per 3 s";
}

TEST(BeachSpaSnack, OneBiteShowsTheNextButtonWhichGoesStraightToTheParty) {
  Spa spa;
  spa.toDecorations();
  spa.tap(Spa::kNext);
  EXPECT_NE(spa.scene<Princess_Phase3>(), nullptr) << "no next button before a bite";
  spa.tap(Spa::kSnack2);
  spa.advance(1);
  EXPECT_EQ(spa.view->stepNumber(), 5);
  spa.down(Spa::kPlate);
  ASSERT_TRUE(spa.view->snackDragging());
  spa.up(Spa::kPlate);  // let go: back to the plate, nothing eaten
  EXPECT_FALSE(spa.view->biteTaken());
  spa.advance(0.6);
  spa.down(Spa::kPlate);
  for (int i = 1; i <= 20; ++i) spa.move(Spa::kPlate + (Spa::kMouth - Spa::kPlate) * (static_cast<float>(i) / 20));
  EXPECT_TRUE(spa.view->biteTaken());
  spa.up(Spa::kMouth);
  spa.advance(1.2);
  EXPECT_EQ(spa.effectsPlayed("eating fruit.mp3"), 1);
  EXPECT_TRUE(spa.view->nextButton()->isVisible());
  spa.tap(Spa::kNext);
  spa.driver().step();
  EXPECT_NE(spa.scene<DancePartyView>(), nullptr) << "at once, no fade";
}

}  // namespace
