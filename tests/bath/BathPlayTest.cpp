// The bath played through the headless driver: the scene as built, each tool's work counted in move
// events and timer calls, releases that keep progress, and the rules that keep the play in order.
#include <gtest/gtest.h>

#include <ostream>

#include "BathHarness.h"
#include "menus/LevelScreen.h"
#include "beachspa/Princess_Phase3.h"

using bath_test::Bath;
using engine::Vec2;

namespace {

// Matches the capitalised word anywhere in the name, so "Up_Sad" counts as sad while "Idle" and
// "Up_Left_Happy" do not.
bool isSad(const std::string& animation) { return animation.find("Sad") != std::string::npos; }

}  // namespace

// --- the scene as built ----------------------------------------------------------------------------

TEST(BathScene, StartsWithOnlyTheFlowerTrayLitAndThePointerBesideIt) {
  // Building the Bath already runs the scene, and no time is advanced before the checks below, so
  // they read the state as built and not the result of some timer.
  Bath bath;
  BathView* v = bath.view();
  EXPECT_EQ(v->tool(bath::FlowerTray)->getOpacity(), bath::kLit);
  for (bath::Tool t : {bath::ColourBottle, bath::MaskBrush, bath::Shower, bath::Shampoo, bath::HairDryer})
    EXPECT_EQ(v->tool(t)->getOpacity(), bath::kDimmed) << t;
  EXPECT_EQ(v->drainSwitch()->getOpacity(), bath::kDrainUnusable);
  EXPECT_TRUE(v->handPointer()->isVisible());
  EXPECT_EQ(bath.animation(), "Idle");
  EXPECT_EQ(v->faceMask()->getOpacity(), 0);
  EXPECT_EQ(v->coloredWater()->getOpacity(), 0);
  // Every tool stands where its table says and draws at its z-order.
  for (int t = 0; t < bath::kToolCount; ++t) {
    // The enum value doubles as the index into the table, so the rows of bath::kTools have to stay
    // in the order of bath::Tool; a row moved in one of them alone would compare a tool with
    // another tool's place.
    EXPECT_EQ(v->tool(static_cast<bath::Tool>(t))->getZOrder(), bath::kTools[t].z) << t;
    EXPECT_FLOAT_EQ(v->tool(static_cast<bath::Tool>(t))->getPositionX(), bath::kTools[t].at.x) << t;
  }
  EXPECT_EQ(v->princess()->getZOrder(), bath::kPrincessZ);
  // The face pictures ride on the face bone with the carrier, which itself never shows.
  EXPECT_EQ(v->carrier()->getParent(), static_cast<engine::Node*>(v->princess()));
  EXPECT_EQ(v->carrier()->getOpacity(), 0);
  EXPECT_EQ(v->faceMask()->getParent(), static_cast<engine::Node*>(v->carrier()));
  EXPECT_EQ(v->foamBubble(24)->getParent(), static_cast<engine::Node*>(v->carrier()));
  // The opening line is looked for only after some stepped time: it has to start within 0.3 s, and
  // once.
  bath.advance(0.3);
  EXPECT_EQ(bath.played("TIME TO TAKE A REFRESHING BATH.mp3"), 1);
}

// Steps one frame and compares the places of pictures in the recorded draw order. Neighbouring
// pairs share a picture, so each run of them fixes a longer order: the back wall before the
// bubbles, those before the tub, and so on.
TEST(BathScene, DrawsByZOrderAndAmongEqualsInTheOrderItWasBuilt) {
  Bath bath;
  bath.driver().step();
  const engine::RecordingRenderer& r = bath.driver().recorder();
  struct Before {
    const char* first;
    const char* then;
  };
  // The chain breaks where a pair does not start with the picture the last one ended on: nothing
  // here orders the foam heap against the flower tray, or the mask jar against the colour bottle.
  // A new picture needs a pair on each side to be held in place.
  const Before pairs[] = {
      {"BV_back_backgrounds_ipad.png", "BV_backbubbles.png"},  // z 0, built in this order
      {"BV_backbubbles.png", "BV_wallbubbles3.png"},
      {"BV_wallbubbles3.png", "BV_TABbackgrounds_ipad.png"},    // z 0 under z 1
      {"BV_TABbackgrounds_ipad.png", "bath_water.png"},
      {"bath_water.png", "BV_Tool_shower_icone.png"},
      {"BV_Tool_shower_icone.png", "BV_bubble_bath1.png"},      // z 1 under z 2
      {"BV_Tool_flower--tray.png", "BV_Tool_brush_icone.png"},
      {"BV_Tool_brush_icone.png", "BV_Tool_face_mask_cream.png"},
      {"BV_Tool_colors_bottel.png", "BV_Tool_hairdryer_icone.png"},
      {"BV_Tool_hairdryer_icone.png", "BV_faucet.png"},         // z 2 under z 3
      {"BV_faucet.png", "bath view.png"},                       // the princess at z 4
      {"bath view.png", "BV_OFF.png"},                          // the drain switch, built after her
      {"BV_OFF.png", "Tindel Hand.png"},                        // the pointer at z 20
      {"Tindel Hand.png", "Setting_1_1.png"},                   // the panel at z 500
  };
  for (const Before& p : pairs) {
    const int a = r.indexOf(p.first), b = r.indexOf(p.then);
    // A picture that was not drawn has an index below 0. Without these asserts a missing first
    // picture would pass as one drawn earlier.
    ASSERT_GE(a, 0) << p.first;
    ASSERT_GE(b, 0) << p.then;
    EXPECT_LT(a, b) << p.first << " is drawn before " << p.then;
  }
}

// Sets a mood animation straight on the princess and compares the carrier with the face bone part
// of the way through it. The carrier is her child, so its position and the bone's are compared as
// they are, without conversion.
TEST(BathScene, TheFacePicturesFollowTheHeadThroughAMoodAnimation) {
  Bath bath;
  BathView* v = bath.view();
  bath.advance(0.1);
  const Vec2 before = v->carrier()->getPosition();
  const engine::skel::Bone* face = v->princess()->findBone("face");
  ASSERT_NE(face, nullptr);
  v->princess()->setAnimation(0, "Up_Left_Happy", false);
  bath.advance(0.4);
  const Vec2 after = v->carrier()->getPosition();
  EXPECT_NEAR(after.x, face->getWorldX(), 0.01);
  EXPECT_NEAR(after.y, face->getWorldY(), 0.01);
  // Guards the two checks above: had the head stayed still, a carrier that follows nothing would
  // pass them as well. The shift in x and y together must exceed half a unit.
  EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 0.5f);
}

// --- dimmed tools ----------------------------------------------------------------------------------

struct DimmedCase {
  const char* name;
  Vec2 at;
  // GoogleTest prints a parameter through this function; without it a failing case would be shown
  // as raw bytes instead of its name.
  friend void PrintTo(const DimmedCase& c, std::ostream* os) { *os << c.name; }
};
class BathDimmedTool : public testing::TestWithParam<DimmedCase> {};

// Presses a place, drags ten moves to the middle of the screen, lets go and waits a second, so
// that a late reaction would show too. The state afterwards must equal the one recorded before the
// touch.
TEST_P(BathDimmedTool, DoesNothingAtAllWhenTouchedOrDragged) {
  Bath bath;
  bath.advance(0.5);  // past the opening line
  BathView* v = bath.view();
  // Taken after the opening line has been counted, so any later difference comes from the touch.
  const int effects = bath.effectCount();
  std::vector<Vec2> places;
  for (int t = 0; t < bath::kToolCount; ++t) places.push_back(v->tool(static_cast<bath::Tool>(t))->getPosition());

  bath.down(GetParam().at);
  bath.glide(GetParam().at, {512, 400}, 10);
  bath.up({512, 400});
  bath.advance(1.0);

  // This count catches what the positions below cannot: a tool that was picked up and has glided
  // home again stands in its old place by now, but its pick-up would have been heard.
  EXPECT_EQ(bath.effectCount(), effects) << "no tap sound, no noise";
  EXPECT_FALSE(v->mood().busy()) << "no reaction";
  EXPECT_FALSE(isSad(bath.animation()));
  // Searches for the word instead of comparing the whole name, so an idle variant she may have
  // moved on to by herself is accepted.
  EXPECT_NE(bath.animation().find("Idle"), std::string::npos);
  for (int t = 0; t < bath::kToolCount; ++t)
    EXPECT_EQ(v->tool(static_cast<bath::Tool>(t))->getPosition(), places[static_cast<size_t>(t)]) << t;
  EXPECT_FALSE(v->showerHead()->isVisible());
  EXPECT_FALSE(v->dryer()->isVisible());
  EXPECT_EQ(v->faceMask()->getOpacity(), 0);
  EXPECT_EQ(v->foamBubble(0)->getOpacity(), 0);
  EXPECT_EQ(v->drainSwitch()->textureName(), "BV_OFF.png");
}

// The flower tray is left out because it is the one tool lit at the start. The last two cases are
// no tools: the mask jar and the target area must not answer a finger either. The names become
// part of the test names, so they have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AtTheStart, BathDimmedTool,
                         testing::Values(DimmedCase{"ColourBottle", Bath::kBottle}, DimmedCase{"MaskBrush", Bath::kBrush},
                                         DimmedCase{"Shower", Bath::kShowerIcon}, DimmedCase{"Shampoo", Bath::kShampooIcon},
                                         DimmedCase{"HairDryer", Bath::kDryerIcon}, DimmedCase{"Drain", Bath::kDrain},
                                         DimmedCase{"MaskJar", {982, 200}}, DimmedCase{"TargetArea", {586, 271}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- step 1: the flower tray -------------------------------------------------------------------------

TEST(BathFlowers, TheTrayNeverReturnsAfterADrop) {
  Bath bath;
  BathView* v = bath.view();
  bath.down(Bath::kTray);
  // The drop happens during this glide, while the finger is still down: the sparkle is counted
  // before the release. The release then has to leave the tray alone.
  bath.glide(Bath::kTray, Bath::kOverWater, 20);
  EXPECT_EQ(bath.played("flower sparkle.mp3"), 1);
  bath.up(Bath::kOverWater);  // the finger lifts after the drop: no glide home
  bath.advance(3.2);
  // The screen is 1024 units wide, so 1400 lies well beyond its right edge.
  EXPECT_GE(v->tool(bath::FlowerTray)->getPositionX(), 1400) << "it left the screen";
  for (int k = 0; k < bath::kFlowerCount; ++k) EXPECT_TRUE(v->flower(k)->isVisible());

  // Touching its tray place (or where it once was) finds nothing there.
  const int taps = bath.played("tap button.mp3");
  // Repeats the carry that worked before. Both sound counts must stand still, which shows that
  // neither a pick-up nor a second drop took place, and the bottle must still be lit as the next
  // step.
  bath.down(Bath::kTray);
  bath.glide(Bath::kTray, Bath::kOverWater, 20);
  bath.up(Bath::kOverWater);
  bath.advance(2.0);
  EXPECT_EQ(bath.played("tap button.mp3"), taps);
  EXPECT_EQ(bath.played("flower sparkle.mp3"), 1);
  EXPECT_GE(v->tool(bath::FlowerTray)->getPositionX(), 1400);
  EXPECT_EQ(v->tool(bath::ColourBottle)->getOpacity(), bath::kLit);
}

TEST(BathFlowers, ATrayLetGoShortOfTheWaterGlidesHomeAndCanBePickedUpAgain) {
  Bath bath;
  BathView* v = bath.view();
  bath.down(Bath::kTray);
  // Stops at y 500, well above the water target at y 211, so the tray is let go with its flowers
  // still on it.
  bath.glide(Bath::kTray, {800, 500}, 10);
  bath.up({800, 500});
  bath.advance(0.6);
  EXPECT_EQ(v->tool(bath::FlowerTray)->getPosition(), bath::kTools[bath::FlowerTray].at);
  EXPECT_EQ(v->tool(bath::FlowerTray)->textureName(), "BV_Tool_flower--tray.png");
  EXPECT_TRUE(v->handPointer()->isVisible());
  // The second carry does the whole step. One spoken line in total also proves that the first
  // carry did not count as a drop.
  bath.dropFlowers();
  EXPECT_EQ(bath.played("THEY ARE SO FRESH .mp3"), 1);
}

// --- the settings panel ----------------------------------------------------------------------------

namespace {
// Reads the visibility of the node that holds the buttons, since the panel is hidden as a whole
// and not button by button. It goes through the global BathSetting, so a Bath has to exist when it
// is called.
bool panelShown() { return BathSetting->item(SettingPanel::kSettings)->getParent()->isVisible(); }
}  // namespace

TEST(BathPanel, HiddenWhileTheColourIsCarriedItComesBackWithTheSplashHalfASecondAfterTheDrop) {
  Bath bath;
  bath.playUpTo(2);
  ASSERT_TRUE(panelShown());
  bath.down(Bath::kBottle);
  Vec2 p = Bath::kBottle;
  // Moves in fortieths of the way and stops at the first move after which the drop is heard, so
  // the waits below are measured from the drop itself. Halfway, at i = 20, the finger is at
  // {392.5, 450.5}. The limit of 40 ends the loop if no drop comes, and the assert then reports
  // it.
  for (int i = 1; i <= 40 && bath.played("drops.mp3") == 0; ++i) {
    p = Bath::kBottle + (Bath::kOverWater - Bath::kBottle) * (static_cast<float>(i) / 40.0f);
    bath.move(p);
  }
  ASSERT_EQ(bath.played("drops.mp3"), 1) << "the colour is dropped";
  EXPECT_FALSE(panelShown()) << "hidden while the bottle was carried";
  // Lifts the finger where the drop happened; moving on to the target first would add steps to the
  // time being measured.
  bath.up(p);
  bath.advance(0.4);
  EXPECT_FALSE(panelShown());
  bath.advance(0.15);  // PinkWaterAnimation, 0.5 s after the drop: not colorToolDone, 3 s after it
  EXPECT_TRUE(panelShown());
}

struct MemberCase {
  const char* name;
  // Has the signature of a timer callback: the float is the elapsed time, and the test passes 0.
  void (BathView::*member)(float);
  friend void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }
};
class BathCompletionMember : public testing::TestWithParam<MemberCase> {};

// Calls the member directly on a bath half a second old, with none of the step's work done, so
// showing the panel must not depend on how far the play has come.
TEST_P(BathCompletionMember, ShowsThePanelFirst) {
  Bath bath;
  bath.advance(0.5);
  // The panel is visible at the start, so it has to be hidden first or the check would pass
  // without the member doing anything.
  BathSetting->HideSettingPanel();
  (bath.view()->*GetParam().member)(0);
  EXPECT_TRUE(panelShown());
}

// The list is kept by hand: a new completion member is covered only once it is added here.
// PinkWaterAnimation belongs to it because it brings the panel back before colorToolDone runs.
INSTANTIATE_TEST_SUITE_P(
    Every, BathCompletionMember,
    testing::Values(MemberCase{"flowerToolDone", &BathView::flowerToolDone},
                    MemberCase{"PinkWaterAnimation", &BathView::PinkWaterAnimation},
                    MemberCase{"colorToolDone", &BathView::colorToolDone},
                    MemberCase{"maskToolDone", &BathView::maskToolDone},
                    MemberCase{"shaworDone", &BathView::shaworDone},
                    MemberCase{"shampooToolDone", &BathView::shampooToolDone},
                    MemberCase{"DrayerToolDone", &BathView::DrayerToolDone}),
    [](const auto& info) { return std::string(info.param.name); });

// --- step 3: the face mask ----------------------------------------------------------------------------

TEST(BathMask, NeedsTwoHundredAndOneMovesOverTheMarkerAndFinishesAtOnce) {
  Bath bath;
  bath.playUpTo(3);
  BathView* v = bath.view();
  ASSERT_EQ(v->tool(bath::MaskBrush)->getOpacity(), bath::kLit);

  bath.down(Bath::kBrush);
  EXPECT_TRUE(v->rubMarker()->isVisible());
  bath.move({900, 300});  // on the way: not over the marker, no rubbing
  EXPECT_EQ(v->faceMask()->getOpacity(), 0);
  // Each move over the marker adds one to the mask's opacity, so 200 moves give 200. Pressing the
  // brush and the move on the way added nothing.
  bath.wiggle(Bath::kOverRubMarker, 200);
  EXPECT_EQ(v->faceMask()->getOpacity(), 200);
  EXPECT_EQ(v->tool(bath::MaskBrush)->getOpacity(), bath::kLit);
  EXPECT_EQ(v->tool(bath::Shower)->getOpacity(), bath::kDimmed);

  // The wiggle ended one unit right of the marker point (its last index, 199, is odd), so an
  // offset of two makes this a real move. It takes the opacity from 200 straight to 255 and hands
  // the light from the brush to the shower.
  bath.move(Bath::kOverRubMarker + Vec2{2, 0});  // the 201st
  EXPECT_EQ(v->faceMask()->getOpacity(), 255);
  EXPECT_EQ(v->tool(bath::MaskBrush)->getOpacity(), bath::kDimmed);
  EXPECT_EQ(v->tool(bath::Shower)->getOpacity(), bath::kLit);
  EXPECT_EQ(bath.animation(), "Idle");
  EXPECT_TRUE(BathPart->pending()) << "the face burst is on its way";
  bath.advance(0.2);
  // Either praise line will do, but not both: the sum has to be one.
  EXPECT_EQ(bath.played("TOO GOOD .mp3") + bath.played("THAT'S FANTASTIC .mp3"), 1);
  // Released after the work: the brush goes home dimmed and stays dimmed.
  bath.up(Bath::kOverRubMarker);
  bath.advance(1.0);
  EXPECT_EQ(v->tool(bath::MaskBrush)->getPosition(), bath::kTools[bath::MaskBrush].at);
  EXPECT_EQ(v->tool(bath::MaskBrush)->getOpacity(), bath::kDimmed);
}

// Covers three ways of being slow with the brush: resting, moving away from the marker and rubbing
// too little. The mood is checked again and again along the way, since a sad animation that came
// and went would not show at the end.
TEST(BathMask, ThePrincessNeverTurnsSadWhileTheBrushIsInUse) {
  Bath bath;
  bath.playUpTo(3);
  BathView* v = bath.view();
  bath.down(Bath::kBrush);
  // The finger rests for a long while, then wanders about off the marker, then rubs a little.
  for (int s = 0; s < 40; ++s) {
    bath.advance(1.0);
    EXPECT_FALSE(isSad(bath.animation())) << "at " << s << " s";
  }
  for (int i = 0; i < 60 * 30; ++i) {
    // The x runs from 800 to 806 and wraps, so it differs on each event, while staying clear of
    // the marker near {540, 505}.
    bath.move({800.0f + static_cast<float>(i % 7), 300});
    EXPECT_FALSE(isSad(bath.animation()));
  }
  bath.wiggle(Bath::kOverRubMarker, 50);
  EXPECT_EQ(bath.played("EYE ROTATE .mp3"), 0);
  EXPECT_FALSE(v->isScheduled(&BathView::idleSad));
  // Put down unfinished: the sad timer stays cancelled until the next pick-up reaction.
  bath.up(Bath::kOverRubMarker);
  for (int s = 0; s < 40; ++s) {
    bath.advance(1.0);
    EXPECT_FALSE(isSad(bath.animation()));
  }
  // Exactly the 50 rubs over the marker: the 1800 moves off it and the long rests added nothing.
  EXPECT_EQ(v->faceMask()->getOpacity(), 50);
}

// --- steps 4 and 6: the shower -----------------------------------------------------------------------

TEST(BathShower, AShowerLetGoMidRinseKeepsTheMaskAndPickingItUpAgainContinues) {
  // Rinses part of the mask, puts the shower down, waits, and then finishes the rinse with a
  // second pick-up. The opacity in between is the progress that must survive.
  Bath bath;
  bath.playUpTo(4);
  BathView* v = bath.view();
  ASSERT_EQ(v->faceMask()->getOpacity(), 255);

  bath.down(Bath::kShowerIcon);
  EXPECT_TRUE(v->showerHead()->isVisible());
  bath.glide(Bath::kShowerIcon, Bath::kShowerOnHead, 5);
  bath.wiggle(Bath::kShowerOnHead, 60);
  EXPECT_TRUE(v->hairWetted());
  const int partway = v->faceMask()->getOpacity();
  // Both bounds matter: the mask must have begun to fade, but must not be gone, or there would be
  // nothing left to keep or to continue.
  EXPECT_LT(partway, 255);
  EXPECT_GT(partway, 0);

  bath.up(Bath::kShowerOnHead);
  // The timers have to end with the release itself, before any time passes; one left running would
  // go on fading the mask during the wait.
  EXPECT_EQ(v->rinseTimers(), 0);
  bath.advance(3.0);
  EXPECT_EQ(v->faceMask()->getOpacity(), partway) << "nothing rinses while the shower is put down";
  EXPECT_TRUE(v->tool(bath::Shower)->isVisible());
  EXPECT_FALSE(v->showerHead()->isVisible());
  EXPECT_EQ(v->showerHead()->getPosition(), bath::kShowerHead.at);
  EXPECT_EQ(v->tool(bath::Shower)->getOpacity(), bath::kLit);
  EXPECT_EQ(bath.played("COOL SHOWER .mp3"), 0);

  bath.down(Bath::kShowerIcon);
  EXPECT_TRUE(v->faceMarker()->isVisible()) << "the face marker shows again";
  EXPECT_EQ(v->hairMarker()->getPosition(), bath::kParked) << "the wet hair needs no marker";
  bath.glide(Bath::kShowerIcon, Bath::kShowerOnHead, 5);
  // A few moves start the timers again, then the finger rests: the timers fade the mask with time,
  // not only on move events.
  bath.wiggle(Bath::kShowerOnHead, 3);
  bath.advance(0.6);
  EXPECT_LT(v->faceMask()->getOpacity(), partway) << "the rinse goes on from where it stopped";
  // Goes move by move until the mask is gone; the limit of 400 only keeps a rinse that never ends
  // from hanging the test.
  for (int i = 0; i < 400 && !v->maskRinsed(); ++i) bath.wiggle(Bath::kShowerOnHead, 1);
  // One more move with the mask already gone: the spoken line must still be counted once, and no
  // timer may be left.
  bath.wiggle(Bath::kShowerOnHead, 1);
  EXPECT_TRUE(v->maskRinsed());
  EXPECT_EQ(bath.played("COOL SHOWER .mp3"), 1);
  EXPECT_EQ(v->tool(bath::Shower)->getOpacity(), bath::kDimmed);
  EXPECT_EQ(v->tool(bath::Shampoo)->getOpacity(), bath::kLit);
  EXPECT_EQ(v->rinseTimers(), 0);
}

// Tries the limit itself, 500, and two places right of it at three heights. The head's x stays at
// 300 while its y still follows the finger 100 below, so a finger at {640, 600} gives {300, 500}.
TEST(BathShower, AtXFiveHundredOrRightOfItTheHeadIsHeldAndNeitherWetsNorRinses) {
  Bath bath;
  bath.playUpTo(4);
  BathView* v = bath.view();
  bath.down(Bath::kShowerIcon);
  for (float x : {500.0f, 640.0f, 900.0f}) {
    for (float y : {420.0f, 600.0f, 700.0f}) {
      bath.move({x, y});
      EXPECT_FLOAT_EQ(v->showerHead()->getPositionX(), 300);
      EXPECT_FLOAT_EQ(v->showerHead()->getPositionY(), y - 100);
    }
  }
  bath.advance(2.0);
  EXPECT_FALSE(v->hairWetted());
  EXPECT_FALSE(v->isWetHair());
  EXPECT_EQ(v->faceMask()->getOpacity(), 255);
  EXPECT_EQ(v->rinseTimers(), 0);

  // Timers started over the head stop as soon as the finger goes that far right.
  bath.glide({900, 600}, Bath::kShowerOnHead, 5);
  bath.wiggle(Bath::kShowerOnHead, 10);
  EXPECT_GT(v->rinseTimers(), 0);
  bath.move({520, 600});
  EXPECT_EQ(v->rinseTimers(), 0);
  // Read after the timers have stopped, so the two seconds that follow must not change it at all.
  const int kept = v->faceMask()->getOpacity();
  bath.advance(2.0);
  EXPECT_EQ(v->faceMask()->getOpacity(), kept);
}

struct LeaveCase {
  const char* name;
  int step;  // 4: first use (background node), 6: second use (back bubbles)
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};
class BathShowerLeaving : public testing::TestWithParam<LeaveCase> {};

// Runs the same path for both uses of the shower: outside the head, over it, out again and back.
// Leaving has to clear the timers in the same move, however many have piled up.
TEST_P(BathShowerLeaving, LeavingTheHeadRectangleStopsEveryRinseTimerAndComingBackStartsOne) {
  Bath bath;
  bath.playUpTo(GetParam().step);
  BathView* v = bath.view();
  bath.down(Bath::kShowerIcon);
  bath.glide(Bath::kShowerIcon, {100, 200}, 3);  // the jet then falls short of her head
  EXPECT_EQ(v->rinseTimers(), 0);
  bath.glide({100, 200}, {300, 520}, 3);
  bath.wiggle({300, 520}, 12);
  // A lower bound, because the glide's own moves over the head may have started timers before the
  // twelve of the wiggle.
  EXPECT_GE(v->rinseTimers(), 12) << "one more timer per move over the head";
  bath.move({100, 200});
  EXPECT_EQ(v->rinseTimers(), 0);
  EXPECT_EQ(v->firstRinseHost()->numberOfRunningActions(), 0);
  // Both are sampled because one body serves both uses: the mask is what the shower rinses at step
  // 4, the foam at step 6.
  const int mask = v->faceMask()->getOpacity();
  const int foam = v->foamBubble(3)->getOpacity();
  bath.advance(2.0);
  EXPECT_EQ(v->faceMask()->getOpacity(), mask);
  EXPECT_EQ(v->foamBubble(3)->getOpacity(), foam);
  bath.move({300, 520});
  // Exactly one: coming back starts afresh and does not bring back the dozen or more timers that
  // were stopped.
  EXPECT_EQ(v->rinseTimers(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothUses, BathShowerLeaving,
                         testing::Values(LeaveCase{"RinsingTheMask", 4}, LeaveCase{"RinsingTheFoam", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rinses move by move up to the moment the foam is gone and checks that the end is complete right
// there: all foam invisible, no timer left, the dryer lit. The wait afterwards shows that the
// finish does not run a second time.
TEST(BathShower, TheSecondUseRinsesTheFoamOnceAndNoTimerOutlivesIt) {
  Bath bath;
  bath.playUpTo(6);
  BathView* v = bath.view();
  ASSERT_EQ(v->rinseStage(), 5);
  ASSERT_EQ(v->foamBubble(0)->getOpacity(), 255);
  bath.down(Bath::kShowerIcon);
  bath.glide(Bath::kShowerIcon, Bath::kShowerOnHead, 5);
  int moves = 0;
  while (!v->foamRinsed() && moves < 400) {
    bath.wiggle(Bath::kShowerOnHead, 1);
    ++moves;
  }
  ASSERT_TRUE(v->foamRinsed());
  for (int i = 0; i < bath::kFoamCount; ++i) EXPECT_EQ(v->foamBubble(i)->getOpacity(), 0);
  EXPECT_EQ(v->rinseTimers(), 0);
  EXPECT_EQ(v->tool(bath::HairDryer)->getOpacity(), bath::kLit);
  EXPECT_EQ(v->dirtyHair()->getOpacity(), 255);
  // Counts all the children of BathPart, not just the bursts, right after the rinse ends and
  // before its burst is added. The check at the end therefore asks for one more than this.
  const int bursts = static_cast<int>(BathPart->getChildrenCount());
  bath.advance(0.2);
  EXPECT_EQ(bath.animation(), "Up_Sad");
  bath.up(Bath::kShowerOnHead);
  bath.advance(3.0);
  EXPECT_EQ(static_cast<int>(BathPart->getChildrenCount()), bursts + 1) << "one burst for the rinse";
}

// --- step 5: the shampoo -------------------------------------------------------------------------------

TEST(BathShampoo, TheFoamNeedsTwoHundredAndOneRubsAndKeepsItsProgressWhenTheFingerLifts) {
  Bath bath;
  bath.playUpTo(5);
  BathView* v = bath.view();
  bath.dropShampoo();
  EXPECT_EQ(bath.played("THAT'S MY FAVORITE SHAMPOO .mp3"), 1);
  EXPECT_TRUE(v->rubMarker()->isVisible());

  bath.down(Bath::kRubArea);
  // The moves are far from the rub area on purpose: only the press has to begin there. 120 moves
  // give an opacity of 120, which must outlast the release and the wait.
  bath.wiggle({300, 200}, 120);  // rubbing counts wherever the finger then goes
  bath.up({300, 200});
  EXPECT_EQ(v->foamBubble(7)->getOpacity(), 120);
  EXPECT_TRUE(v->rubMarker()->isVisible());
  bath.advance(2.0);
  EXPECT_EQ(v->foamBubble(7)->getOpacity(), 120);

  bath.down(Bath::kRubArea);
  // Brings the total to 120 + 80 = 200, one short of complete. The next single move is the 201st
  // and lifts all the foam to 255. The second press itself adds nothing to the count.
  bath.wiggle(Bath::kRubArea, 80);
  EXPECT_FALSE(v->foamComplete());
  bath.wiggle(Bath::kRubArea, 1);
  EXPECT_TRUE(v->foamComplete());
  for (int i = 0; i < bath::kFoamCount; ++i) EXPECT_EQ(v->foamBubble(i)->getOpacity(), 255);
  EXPECT_EQ(v->tool(bath::Shower)->getOpacity(), bath::kLit);
  // This is the stage from which the shower's next use rinses foam instead of the mask.
  EXPECT_EQ(v->rinseStage(), 5);
}

TEST(BathShampoo, RubbingTheTubBeforeTheShampooIsOnHerHeadFormsNoFoam) {
  Bath bath;
  BathView* v = bath.view();
  bath.down(v->targetArea()->getPosition());
  // More moves than the 201 that complete the foam, so its absence cannot be put down to too
  // little rubbing.
  bath.wiggle({400, 300}, 260);
  bath.up({400, 300});
  EXPECT_EQ(v->foamBubble(0)->getOpacity(), 0);
  EXPECT_FALSE(v->foamComplete());
  EXPECT_EQ(v->tool(bath::Shower)->getOpacity(), bath::kDimmed);
  EXPECT_EQ(bath.played("shampoo rub.mp3"), 0);
}

// --- wet hair --------------------------------------------------------------------------------------------

using MoodMember = void (BathView::*)(float);
struct MoodCase {
  const char* name;
  MoodMember member;
  friend void PrintTo(const MoodCase& c, std::ostream* os) { *os << c.name; }
};
class BathWetHair : public testing::TestWithParam<MoodCase> {};

// Starts one mood by calling its member and looks at the hair slots at once and then each half
// second for 4 s, since an animation can change a slot's picture at a later key as well as at its
// start.
TEST_P(BathWetHair, SurvivesTheMoodAnimation) {
  Bath bath;
  bath.playUpTo(5);  // the first shower wetted her hair
  BathView* v = bath.view();
  ASSERT_TRUE(v->isWetHair());
  ASSERT_TRUE(bath.wetHairShown());
  (v->*GetParam().member)(0);
  EXPECT_TRUE(bath.wetHairShown());
  for (int i = 0; i < 8; ++i) {
    bath.advance(0.5);
    EXPECT_TRUE(bath.wetHairShown()) << "at " << (i + 1) * 0.5 << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMood, BathWetHair,
    testing::Values(MoodCase{"Blink", &BathView::eyeBlink}, MoodCase{"SadBlink", &BathView::sadeyeblink},
                    MoodCase{"LookAround", &BathView::idleSad}, MoodCase{"HappyFace", &BathView::happyExpression},
                    MoodCase{"AfterShower", &BathView::afterShaworSad}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows wet hair through the real play from the shampoo to the dryer, where BathWetHair's other
// test calls the mood members by hand. The long waits leave room for the moods that start by
// themselves.
TEST(BathWetHair, SurvivesThePickUpReactionsAndOnlyTheDryerEndsIt) {
  Bath bath;
  bath.playUpTo(5);
  BathView* v = bath.view();
  bath.down(Bath::kShampooIcon);  // "Down_Right_Happy"
  EXPECT_TRUE(bath.wetHairShown());
  bath.advance(1.0);
  EXPECT_TRUE(bath.wetHairShown());
  bath.glide(Bath::kShampooIcon, Bath::kShampooOverHead, 20);
  bath.up(Bath::kShampooOverHead);
  bath.advance(2.0);
  bath.down(Bath::kRubArea);  // looping "Up_Happy"
  bath.advance(2.0);
  EXPECT_TRUE(bath.wetHairShown());
  bath.wiggle(Bath::kRubArea, 205);
  bath.up(Bath::kRubArea);
  bath.advance(40);  // long enough to turn sad and look around
  EXPECT_TRUE(bath.wetHairShown());
  bath.shower();
  bath.advance(1.0);
  EXPECT_TRUE(bath.wetHairShown());
  bath.down(Bath::kDryerIcon);
  bath.glide(Bath::kDryerIcon, Bath::kDryerOnHead, 5);
  // Stops at the first move that shows the dry picture in Hair_3. The 70 moves are as many as
  // Bath::dryHair uses for the whole job, so the change has to come within a normal use.
  bool grown = false;
  for (int i = 0; i < 70 && !grown; ++i) {
    bath.wiggle(Bath::kDryerOnHead, 1);
    grown = bath.slotPicture("Hair_3") == "newhair5_1.png";
  }
  EXPECT_TRUE(grown) << "the hair grows back dry, picture by picture";
  EXPECT_FALSE(v->isWetHair());
  EXPECT_FALSE(bath.wetHairShown());
}

// --- step 8: the drain and the end -------------------------------------------------------------------------

TEST(BathDrain, WorksOnceAndEndsTheBathWithTheBurstTheLineAndThePulsingNextButton) {
  Bath bath;
  bath.playUpTo(8);
  BathView* v = bath.view();
  ASSERT_EQ(v->drainSwitch()->getOpacity(), bath::kLit);
  // Earlier steps have played this sound already, so the test counts from here: of the three taps
  // on the drain only the first may add to it.
  const int taps = bath.played("tap button.mp3");

  bath.tap(Bath::kDrain);
  EXPECT_EQ(v->drainSwitch()->getOpacity(), bath::kDrainUnusable);
  EXPECT_EQ(v->drainSwitch()->textureName(), "BV_ON.png");
  bath.tap(Bath::kDrain);
  bath.advance(0.5);
  // The third tap comes half a second into the draining, the second came straight after the first;
  // neither may start the water noise again.
  bath.tap(Bath::kDrain);
  EXPECT_EQ(bath.played("tap button.mp3"), taps + 1);
  EXPECT_EQ(bath.played("water release in bath tub.mp3"), 1);

  bath.advance(2.0);
  EXPECT_EQ(v->coloredWater()->getOpacity(), 0);
  for (int k = 0; k < bath::kFlowerCount; ++k) EXPECT_EQ(v->flower(k)->getOpacity(), 0);
  EXPECT_EQ(bath.completionBursts(), 1);
  EXPECT_EQ(bath.played("ENDING PARTTICLE.mp3"), 1);
  EXPECT_EQ(bath.played("IT WAS GREAT TIME TO HAVE A BATH.mp3"), 1);
  // The completion line cut the ending noise and the drain.
  const auto& calls = bath.audio().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().file, "IT WAS GREAT TIME TO HAVE A BATH.mp3");
  // The order is the point: the silence has to come directly before the line, as a stop after it
  // would cut the line itself.
  EXPECT_EQ(calls[calls.size() - 2].kind, engine::AudioCall::Kind::StopAllEffects);

  engine::Node* next = BathSetting->item(SettingPanel::kNext);
  ASSERT_NE(next, nullptr);
  // The button's x scale is negative, so its narrowest moment is the largest value: -0.9 is
  // narrower than -1. Starting from -1 means a button that never shrinks fails the second check
  // below, and one that shrinks too far fails the first.
  float narrowest = -1;
  for (int i = 0; i < 40; ++i) {
    bath.driver().step();
    narrowest = std::max(narrowest, next->getScaleX());
  }
  EXPECT_LT(narrowest, -0.85f);
  EXPECT_GT(narrowest, -0.95f) << "the next button pulses";
  // She no longer turns sad once the bath is done.
  bath.advance(60);
  EXPECT_FALSE(isSad(bath.animation()));
  EXPECT_EQ(bath.played("tap button.mp3"), taps + 1);
}

TEST(BathDrain, OnceTheBathIsDoneThePulsingNextButtonLeadsOnToTheBeachSpa) {
  Bath bath;
  bath.playUpTo(8);
  bath.tap(Bath::kDrain);
  bath.advance(2.5);
  ASSERT_EQ(bath.played("IT WAS GREAT TIME TO HAVE A BATH.mp3"), 1);
  // The button's position is used directly as the place to touch, which relies on the panel's
  // origin being that of the screen.
  bath.tap(BathSetting->item(SettingPanel::kNext)->getPosition());
  bath.advance(1.6);
  EXPECT_EQ(whichLevel, 2);
  // Asks the driver what is running instead of using bath.view(), which still holds the raw
  // pointer taken when the Bath was built and must not be followed once the scene has changed.
  EXPECT_NE(bath.driver().runningLayer<Princess_Phase3>(), nullptr);
  EXPECT_EQ(bath.driver().runningLayer<BathView>(), nullptr);
}
