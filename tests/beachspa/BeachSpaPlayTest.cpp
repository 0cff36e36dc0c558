// The beach spa played as a child plays it, step by step, with the edge cases that matter: the tap
// opened once and closed only over 0.9, a brush let go short, a wash continued after a release, a
// towel with nothing to dry, the first hint said once, the clock that turns while a pack works, the
// shower and towel shrinking home, the hand back at every let-go, the decoration chosen for the
// party, the plate's whole touch area, and the next button after one bite.
#include <gtest/gtest.h>

#include "SpaHarness.h"
#include "engine/render/Sprite.h"
#include "party/DancePartyView.h"
#include "shell/GameGlobals.h"

namespace {

using beachspa_test::Spa;
using engine::Vec2;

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

// From the brush's arrival over the hair (or face) the clock starts 2.5 s later and runs 3 s.
TEST(BeachSpaClock, TheLongHandGoesThreeTimesRoundInThreeSecondsInBothSteps) {
  Spa spa;
  spa.fillTub();
  struct Step {
    int number;
    Vec2 colour, over;
  };
  for (const Step& step : {Step{2, Spa::kHairColour2, Spa::kOverHair}, Step{3, Spa::kMaskColour2, Spa::kOverFace}}) {
    SCOPED_TRACE(step.number);
    ASSERT_EQ(spa.view->stepNumber(), step.number);
    spa.down(step.colour);
    for (int i = 1; i <= 20 && !spa.view->clock()->isVisible(); ++i)
      spa.move(step.colour + (step.over - step.colour) * (static_cast<float>(i) / 20));
    for (int frames = 0; frames < 600 && !spa.view->clock()->isVisible(); ++frames) spa.driver().step();
    ASSERT_TRUE(spa.view->clock()->isVisible());
    engine::Sprite* hand = spa.view->minuteHand();
    EXPECT_NEAR(hand->getRotation(), 0, 7) << "starts at twelve (a frame's turn at most)";
    spa.advance(1.5);
    EXPECT_NEAR(hand->getRotation(), 540, 7) << "half way: one turn and a half";
    spa.advance(1.6);
    EXPECT_NEAR(hand->getRotation(), 1080, 0.01) << "three whole turns, and no more";
    EXPECT_NEAR(spa.view->hourHand()->getRotation(), 0, 0.01);
    spa.advance(0.5);
    EXPECT_FALSE(spa.view->clock()->isVisible());
    spa.up(step.over);
    spa.advance(6);
    spa.wash();
    spa.dry();
  }
}

// The shower washed and the towel dried go back to the chair shrinking from their carried size
// (0.8) to half size in the 0.5 s of the way, dimmed at once.
TEST(BeachSpaTools, TheShowerAndTheTowelShrinkToHalfSizeOnTheirWayHome) {
  Spa spa;
  spa.fillTub();
  spa.spreadPack(Spa::kHairColour2, Spa::kOverHair);
  struct Case {
    const char* name;
    Vec2 pick, over;
    engine::Sprite* tool;
    bool (Princess_Phase3::*held)() const;
  };
  for (const Case& c : {Case{"shower", Spa::kShower, Spa::kShowerOverHead, spa.view->shower(), &Princess_Phase3::showerHeld},
                        Case{"towel", Spa::kTowel, Spa::kTowelOverFace, spa.view->towel(), &Princess_Phase3::towelHeld}}) {
    SCOPED_TRACE(c.name);
    spa.down(c.pick);
    ASSERT_TRUE((spa.view->*c.held)());
    spa.move(c.over);
    for (int i = 0; i < 200 && (spa.view->*c.held)(); ++i) spa.wiggle(c.over, 1);
    ASSERT_FALSE((spa.view->*c.held)()) << "the work is done";
    EXPECT_EQ(c.tool->getOpacity(), 150);
    EXPECT_NEAR(c.tool->getScaleX(), 0.8f, 0.02f) << "no jump to half size";
    spa.advance(0.25);
    EXPECT_NEAR(c.tool->getScaleX(), 0.65f, 0.02f);
    EXPECT_NEAR(c.tool->getScaleY(), 0.65f, 0.02f);
    spa.advance(0.3);
    EXPECT_NEAR(c.tool->getScaleX(), 0.5f, 0.001f);
    EXPECT_TRUE(c.tool->isFlipX()) << "still mirrored";
    spa.up(c.over);
    spa.advance(1.5);
  }
}

// Whatever the child lets go short of its work, the hand shows again that very moment.
TEST(BeachSpaTools, TheHandShowsAgainTheMomentAToolIsLetGo) {
  Spa spa;
  spa.fillTub();
  auto letGo = [&](const char* what, Vec2 pick, Vec2 to, int rubs) {
    SCOPED_TRACE(what);
    spa.down(pick);
    spa.move(to);
    spa.wiggle(to, rubs);
    EXPECT_FALSE(spa.view->hand()->isVisible()) << "hidden while the tool is carried";
    spa.up(to);
    EXPECT_TRUE(spa.view->hand()->isVisible());
    spa.advance(1.5);
  };
  letGo("the hair brush", Spa::kHairColour2, Spa::kFarAway, 4);
  spa.spreadPack(Spa::kHairColour2, Spa::kOverHair);
  letGo("the shower", Spa::kShower, Spa::kShowerOverHead, 20);
  spa.wash();
  letGo("the towel", Spa::kTowel, Spa::kTowelOverFace, 20);
  spa.dry();
  letGo("the mask brush", Spa::kMaskColour2, Spa::kFarAway, 4);
  spa.spreadPack(Spa::kMaskColour2, Spa::kOverFace);
  spa.wash();
  spa.dry();
  spa.advance(3);
  spa.tap(Spa::kSnack2);
  spa.advance(2);
  letGo("a piece of the snack", Spa::kPlate, Spa::kFarAway, 4);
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

// The plate's touch area is wider than the plate is high (1.8 by 0.8 of its picture): a piece is
// taken from either end, before and after a piece let go short has gone back.
TEST(BeachSpaSnack, ThePlateKeepsItsWholeTouchAreaAfterAPieceIsLetGo) {
  Spa spa;
  spa.toDecorations();
  spa.tap(Spa::kSnack2);
  spa.advance(1);
  for (int round = 0; round < 2; ++round) {
    for (Vec2 end : {Vec2{277, 202}, Vec2{447, 202}}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " at " << end.x);
      spa.down(end);
      EXPECT_TRUE(spa.view->snackDragging());
      spa.up(end);  // short of her mouth: back to the plate
      spa.advance(0.6);
    }
  }
}

}  // namespace
