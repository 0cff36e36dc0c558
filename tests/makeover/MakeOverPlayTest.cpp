// The makeover played through the headless driver: the face as built, the rose wipe counted in move
// events, the shade rows and what each shade tap shows and says, completion, the eyes, the choices
// kept across visits, and a scene that leaves nothing behind.
#include <gtest/gtest.h>

#include "MakeOverHarness.h"
#include "bath/BathView.h"
#include "beachspa/Princess_Phase3.h"
#include "engine/core/Scene.h"
#include "engine/render/RecordingRenderer.h"
#include "menus/MainScreen.h"
#include "pool/Pool_View.h"
#include "shell/SceneRoutes.h"

using engine::Vec2;
using makeover::Blush;
using makeover::Brow;
using makeover::Category;
using makeover::Lash;
using makeover::Lips;
using makeover::Shadow;
using makeover_test::MakeOver;
using makeover_test::onScreen;

namespace {

// A plain function with no arguments, so its address can be given to SceneRoutes::replace as the
// maker of a scene.
engine::Scene* emptyScene() { return engine::Scene::create(); }

/// Where scene changes lead while a test runs: empty scenes, so only the makeover makes sounds.
struct QuietRoutes {
  // Declare it before the MakeOver in a test. Locals go in reverse order, so the makeover is then
  // torn down while the empty routes still stand.
  QuietRoutes() {
    for (Route r : {Route::Map, Route::Pool, Route::DressUp}) SceneRoutes::replace(r, &emptyScene);
  }
  // Runs also when an ASSERT leaves the test early, so the replaced routes don't leak into the
  // next test.
  ~QuietRoutes() { SceneRoutes::restoreAll(); }
};

constexpr Category kAll[] = {Blush, Shadow, Lash, Brow, Lips};

}  // namespace

// --- the face as built -----------------------------------------------------------------------------

TEST(MakeOverScene, BuildsThePlainFaceInItsLayerWithEveryToolDimmed) {
  // The constructor has already shown the scene and stepped it once, so the checks read the face
  // before any touch or wait.
  MakeOver m;
  MakeOverView* v = m.view();
  // The face layer is squeezed across about the window centre: layer x 762 shows at 512 + 250 · 0.8.
  EXPECT_FLOAT_EQ(v->faceLayer()->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(v->faceLayer()->getScaleY(), 1.0f);
  // The left eye is at layer x 706, 194 right of the centre: 194 · 0.8 = 155.2, so it shows at
  // 667.2. Height is not squeezed and stays 497.
  EXPECT_NEAR(onScreen(v->leftEye()).x, 512 + (706 - 512) * 0.8f, 0.01);
  EXPECT_NEAR(onScreen(v->leftEye()).y, 497, 0.01);
  // The plain look: no shadow, lips or blush; the default lashes and brows.
  EXPECT_FALSE(m.lookShown(Shadow));
  EXPECT_FALSE(m.lookShown(Lips));
  EXPECT_FALSE(m.lookShown(Blush));
  EXPECT_EQ(m.lookPicture(Lash), "MK_eyelashdefault.png");
  EXPECT_EQ(m.lookPicture(Brow), "Mk_eye_browdefault.png");
  // The default lashes stand at x 763, a chosen shade at 764. Taking a shade off therefore has to
  // put back the place as well as the picture.
  EXPECT_EQ(v->look(Lash)->getPosition(), Vec2(763, 506));
  for (Category c : kAll) {
    EXPECT_EQ(v->tool(c)->getOpacity(), makeover::kDimmed) << c;
    EXPECT_EQ(v->tool(c)->getPosition(), makeover::kTools[c].home) << c;
  }
  EXPECT_EQ(v->rose()->getOpacity(), makeover::kLit);
  // The petal and the rub indicator wait at zero width, not invisible. Tapping the rose brings
  // them to 0.8 and 1.
  EXPECT_FLOAT_EQ(v->leaf()->getScaleX(), 0);
  EXPECT_FLOAT_EQ(v->rubIndicator()->getScaleX(), 0);
  EXPECT_EQ(v->panel()->getPosition(), Vec2(513, -307));
  // Only the foundation row waits at the fly-out start; the other rows are parked.
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(v->shadeButton(Blush, n)->getPosition(), makeover::kFlyOutStart);
    EXPECT_EQ(v->shadeButton(Lips, n)->getPosition(), makeover::kParked);
  }
  EXPECT_EQ(MakeupSetting->item(SettingPanel::kPrevious) != nullptr, true);
  EXPECT_EQ(MakeupSetting->item(SettingPanel::kNext) != nullptr, true);
  m.advance(0.3);
  EXPECT_EQ(m.played("TIME TO DO SOME MAKE UP.mp3"), 1);
  EXPECT_TRUE(m.driver().hasEvent("analytics", "SRVL_MakeoverView"));
}

TEST(MakeOverScene, DrawsTheFacePicturesInTheOrderOfTheirLayers) {
  // Built without showing, because the scene takes its looks from the globals when it is made.
  // Shown first, it would have neither lips nor blush to draw.
  MakeOver m(1, false);
  dreesUpLips = 2;
  dreesUpBlush = 3;
  m.show();
  m.driver().step();
  const engine::RecordingRenderer& r = m.driver().recorder();
  const char* order[] = {"backgrounds_ipad.png",  "MV_character_back_eye.png", "MV_eye_left.png",
                         "MV_New_Character.png",  "MK_eyelashdefault.png",     "Mk_eye_browdefault.png",
                         "MV_char_hair.png",      "MK_uselips02.png",          "MK_usefoundation03.png",
                         "MV_Tool_foundation.png", "Mv_panel.png",             "Setting_1_1.png"};
  // Neighbours are compared in pairs. An undrawn picture has a negative index and would pass as
  // "before" anything, hence the ASSERT on the left one. If the last picture is missing, the
  // comparison itself fails.
  for (size_t i = 1; i < std::size(order); ++i) {
    ASSERT_GE(r.indexOf(order[i - 1]), 0) << order[i - 1];
    EXPECT_LT(r.indexOf(order[i - 1]), r.indexOf(order[i])) << order[i - 1] << " before " << order[i];
  }
}

TEST(MakeOverScene, TouchIsOffForTheFirstSecondAndAHalf) {
  MakeOver m;
  // The first tap comes about 1.0 s in, while touch is off; 0.6 s more makes about 1.6 s, just
  // past the opening.
  m.advance(1.0);
  m.tap(MakeOver::kRose);
  EXPECT_EQ(m.view()->rose()->getOpacity(), makeover::kLit);
  EXPECT_EQ(m.played("tap button.mp3"), 0);
  m.advance(0.6);
  m.tap(MakeOver::kRose);
  EXPECT_EQ(m.view()->rose()->getOpacity(), makeover::kDimmed);
  EXPECT_EQ(m.played("WIPE OF THE ROSE PETTLES .mp3"), 1);
}

// --- the rose wipe ---------------------------------------------------------------------------------

TEST(MakeOverRose, BeforeTheWipeToolsDoNothingAndTheRoseAnswersOnce) {
  MakeOver m;
  m.advanceToTouch();
  for (Vec2 t : MakeOver::kTools) m.tap(t);
  // 0 means no tool is selected; the tools themselves count from 1.
  EXPECT_EQ(m.view()->selectedTool(), 0);
  EXPECT_EQ(m.played("tap button.mp3"), 0);
  m.tap(MakeOver::kRose);
  // Lets the petal land first, so the second tap meets a rose that has finished its work and not
  // one still in motion.
  m.advance(1.0);
  m.tap(MakeOver::kRose);
  EXPECT_EQ(m.played("tap button.mp3"), 1);
  EXPECT_EQ(m.played("WIPE OF THE ROSE PETTLES .mp3"), 1);
  // The petal landed on her face, the rub indicator shows, the hand is gone.
  MakeOverView* v = m.view();
  EXPECT_EQ(v->leaf()->getPosition(), makeover::kLeafOnFace);
  EXPECT_FLOAT_EQ(v->leaf()->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(v->rubIndicator()->getScaleX(), 1);
  EXPECT_EQ(v->hand()->getPosition(), makeover::kParked);
  EXPECT_FLOAT_EQ(v->rose()->getScaleX(), 0.8f);
}

TEST(MakeOverRose, RubbingCountsOnlyOnThePetalAfterTheTouchBeganOnIt) {
  MakeOver m;
  m.tapRose();
  MakeOverView* v = m.view();
  // A touch that began beside her face does not fade the petal, even when it slides onto it.
  m.down({400, 600});
  m.wiggle(MakeOver::kPetalOnFace, 30);
  m.up(MakeOver::kPetalOnFace);
  EXPECT_EQ(v->leaf()->getOpacity(), 255);
  // Armed on the petal, moves beside it do not count, moves on it take one notch each.
  m.down(MakeOver::kPetalOnFace);
  m.wiggle({300, 650}, 20);
  EXPECT_EQ(v->leaf()->getOpacity(), 255);
  m.wiggle(MakeOver::kPetalOnFace, 100);
  // The petal's opacity is the rub counter: it starts at 255 and each counted move takes 1, so 100
  // moves leave 155. The 30 moves of the first touch and the 20 beside the petal took nothing.
  EXPECT_EQ(v->leaf()->getOpacity(), 155);
  EXPECT_FALSE(v->rubIndicator()->isVisible());
  // Lifted, the petal keeps its progress and the rub stays armed.
  m.up(MakeOver::kPetalOnFace);
  m.advance(1);
  // The same starting point that counted for nothing at the top of the test. Now the rub is
  // already armed, so sliding onto the petal from here does count.
  m.down({400, 600});
  m.wiggle(MakeOver::kPetalOnFace, 154);
  // 155 − 154 = 1: the petal is all but gone and the panel must still be closed. The wipe ends on
  // the very move that takes the last notch, not near it.
  EXPECT_EQ(v->leaf()->getOpacity(), 1);
  EXPECT_EQ(v->panel()->getPosition(), Vec2(513, -307));
  m.wiggle(MakeOver::kPetalOnFace, 1);
  EXPECT_EQ(v->leaf()->getPosition(), makeover::kParked) << "255 rubs wipe the petal away";
}

TEST(MakeOverRose, TheRubNoiseStartsAtMostEveryHalfSecondAndStopsWithTheWipe) {
  MakeOver m;
  m.tapRose();
  m.down(MakeOver::kPetalOnFace);
  // The finger stays down after this, which the check for further rubbing below relies on.
  m.wiggle(MakeOver::kPetalOnFace, 255);  // 255 frames: 4.25 s of rubbing
  const int rubs = m.played("PATTLE RUB.mp3");
  // Starts at 0, 0.5 and so on up to 4.0 s make nine within 4.25 s, so nine is the ceiling; eight
  // leaves room for one late start.
  EXPECT_GE(rubs, 8);
  EXPECT_LE(rubs, 9);
  // The rub keeps the id of its last noise after the wipe, so the audio backend can still be asked
  // about it.
  const unsigned last = m.view()->petalRub().noiseId();
  EXPECT_FALSE(m.audio().isEffectPlaying(last)) << "the last rub noise stops when the wipe ends";
  EXPECT_FALSE(m.view()->petalRub().armed());
  // The finger has not lifted since the wipe, so these moves would make noise again if the rub had
  // stayed armed.
  m.wiggle(MakeOver::kPetalOnFace, 60);
  EXPECT_EQ(m.played("PATTLE RUB.mp3"), rubs) << "no rubbing after the wipe";
}

TEST(MakeOverRose, TheWipeOpensThePanelLightsTheToolsAndFliesOutTheFoundationRow) {
  MakeOver m;
  m.tapRose();
  m.down(MakeOver::kPetalOnFace);
  m.wiggle(MakeOver::kPetalOnFace, 255);
  m.up(MakeOver::kPetalOnFace);
  EXPECT_EQ(m.played("VERY REFRESHING .mp3"), 1);
  // The burst is looked for a moment after the last rub, not in the same frame. The three waits of
  // this test add up to 1.8 s, as long as MakeOver::wipe() waits, so it also shows that the helper
  // waits long enough for the first row to land.
  m.advance(0.2);
  EXPECT_EQ(m.bursts(ParticleSetup::kEventFile), 1);
  EXPECT_EQ(m.played("particleSound.mp3"), 1) << "the wipe's burst comes with its sound";
  m.advance(1.0);
  MakeOverView* v = m.view();
  EXPECT_EQ(v->panel()->getPosition(), makeover::kPanelOpen);
  for (Category c : kAll) EXPECT_EQ(v->tool(c)->getOpacity(), makeover::kLit);
  // The wipe itself selects the foundation; no tool was tapped.
  EXPECT_EQ(v->selectedTool(), 1);
  m.advance(0.6);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NEAR(v->shadeButton(Blush, n)->getPositionX(), makeover::kSlots[n - 1].x, 0.01) << n;
    EXPECT_NEAR(v->shadeButton(Blush, n)->getPositionY(), makeover::kSlots[n - 1].y, 0.01) << n;
  }
  // The slots stand in the panel's wells, along the bottom of the screen.
  EXPECT_NEAR(m.shadeAt(Blush, 1).x, 266, 0.5);
  EXPECT_NEAR(m.shadeAt(Blush, 5).x, 754, 0.5);
  EXPECT_NEAR(m.shadeAt(Blush, 3).y, 70, 0.5);
  EXPECT_GT(v->tool(Blush)->numberOfRunningActions(), 0) << "the foundation jumps";
}

// --- shades ----------------------------------------------------------------------------------------

TEST(MakeOverShades, ATooltapFliesItsRowOutAndParksTheOthers) {
  MakeOver m;
  m.wipe();
  MakeOverView* v = m.view();
  m.pickTool(Lips);
  EXPECT_EQ(v->selectedTool(), 5);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NEAR(v->shadeButton(Lips, n)->getPositionX(), makeover::kSlots[n - 1].x, 0.01);
    EXPECT_EQ(v->shadeButton(Blush, n)->getPosition(), makeover::kParked);
  }
  // Only the selected tool jumps; the others are home and still.
  m.advance(0.5);
  // The tool is caught in mid-jump, about 1.1 s after the tap. At another moment of the jump it
  // could be standing at home, so a change to the jump's timing may need another wait here.
  EXPECT_GT(v->tool(Lips)->getPositionY(), makeover::kTools[Lips].home.y);
  // Choosing another tool must both stop the old one's jump and set it back home; stopping alone
  // could leave it hanging in the air.
  EXPECT_EQ(v->tool(Blush)->getPosition(), makeover::kTools[Blush].home);
  EXPECT_EQ(v->tool(Blush)->numberOfRunningActions(), 0);
}

TEST(MakeOverShades, ASecondToolTappedWhileTheFirstRowFliesLeavesOnlyItsOwnRowOut) {
  // The first row still flying (a quarter and a tenth of a second in), then another tool.
  struct Quick {
    Category first, second;
    double gap;
  };
  // In the last pair the second row is the foundation's, which the first tap has just sent away.
  // Anything left over from that parking would pull it out of its wells again.
  for (const Quick q : {Quick{Lips, Brow, 0.25}, Quick{Shadow, Lash, 0.1}, Quick{Lash, Blush, 0.4}}) {
    SCOPED_TRACE(testing::Message() << q.first << " then " << q.second << " after " << q.gap << " s");
    // A new makeover in each round, so that the count of used categories starts at 0 and must be
    // exactly 1 at the end.
    MakeOver m;
    m.wipe();
    MakeOverView* v = m.view();
    // Tapped directly and not through pickTool(), whose 0.6 s wait would let the row land before
    // the second tap.
    m.tap(MakeOver::kTools[q.first]);
    m.advance(q.gap);
    m.tap(MakeOver::kTools[q.second]);
    // Long enough for the second row to land and for a leftover of the first flight to show
    // itself.
    m.advance(1.0);
    for (int n = 1; n <= 5; ++n) {
      for (Category c : kAll) {
        const Vec2 at = v->shadeButton(c, n)->getPosition();
        if (c == q.second) {
          EXPECT_NEAR(at.x, makeover::kSlots[n - 1].x, 0.01) << c << " " << n;
          EXPECT_NEAR(at.y, makeover::kSlots[n - 1].y, 0.01) << c << " " << n;
        } else {
          EXPECT_TRUE(at == makeover::kParked) << "row " << c << " button " << n << " is out too, at " << at.x << ", "
                                               << at.y;
        }
      }
    }
    // A tap on a slot puts on the second tool's shade, and nothing of the first's.
    m.tapShade(q.second, 2);
    EXPECT_TRUE(m.view()->look(q.second)->isVisible());
    // A button's tag is its row's base plus the shade number, so this one value tells both which
    // row took the tap and which of its buttons.
    EXPECT_EQ(v->lastTappedTag(), makeover::kLooks[q.second].rowBase + 2);
    EXPECT_EQ(v->usedCategories(), 1);
  }
}

TEST(MakeOverShades, AShadeTappedWhileItsRowFliesLetsTheRowLandInItsWells) {
  for (const double after : {0.05, 0.2, 0.4}) {
    SCOPED_TRACE(testing::Message() << "tapped " << after << " s into the flight");
    MakeOver m;
    m.wipe();
    MakeOverView* v = m.view();
    m.tap(MakeOver::kTools[Lips]);
    m.advance(after);
    // Guards the test's own premise: on a row that had already landed, the rest would pass without
    // trying anything.
    ASSERT_GT(v->shadeButton(Lips, 3)->numberOfRunningActions(), 0) << "the row is still flying";
    // The tap goes to where the button is at this instant of its flight, since shadeAt() reads its
    // current place.
    m.tapShade(Lips, 3);
    EXPECT_EQ(dreesUpLips, 3);
    m.advance(1.2);
    for (int n = 1; n <= 5; ++n) {
      EXPECT_NEAR(v->shadeButton(Lips, n)->getPositionX(), makeover::kSlots[n - 1].x, 0.01) << n;
      EXPECT_NEAR(v->shadeButton(Lips, n)->getPositionY(), makeover::kSlots[n - 1].y, 0.01) << n;
    }
    // The tapped one still pulses and stays picked.
    EXPECT_FLOAT_EQ(v->shadeButton(Lips, 3)->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(v->shadeButton(Lips, 1)->getScaleX(), 1.0f);
  }
}

// One shade to try: its category and number, the picture her face should then show, and the
// address of the global that keeps the choice. It is an address because the test reads the global
// anew after each tap; a plain number would be fixed before the test began.
struct ShadeCase {
  Category category;
  int shade;
  const char* picture;
  int* global;
};

// Indexed by the category, so the names must keep the enum's order. GoogleTest needs a different
// name for each case, so a second shade of the same category would need its number in the name.
std::string shadeCaseName(const testing::TestParamInfo<ShadeCase>& i) {
  static const char* const names[] = {"Blush", "EyeShadow", "Eyelash", "Eyebrow", "Lips"};
  return names[i.param.category];
}

class MakeOverEachShade : public testing::TestWithParam<ShadeCase> {};

TEST_P(MakeOverEachShade, ATapAppliesTheSameTapRemovesAThirdAppliesAgain) {
  const ShadeCase& c = GetParam();
  MakeOver m;
  m.wipe();
  m.pickTool(c.category);
  // Earlier taps have already made this sound, the rose's among them, so the test counts on from
  // here.
  const int taps = m.played("tap button.mp3");

  m.tapShade(c.category, c.shade);
  EXPECT_EQ(*c.global, c.shade);
  EXPECT_TRUE(m.lookShown(c.category));
  EXPECT_EQ(m.lookPicture(c.category), c.picture);
  EXPECT_EQ(m.played("dress up sparkle.mp3"), 1);
  m.advance(0.2);
  EXPECT_EQ(m.bursts(ParticleSetup::kEventFile), 2) << "the wipe's burst and this one";
  m.advance(1.0);
  EXPECT_FLOAT_EQ(m.view()->shadeButton(c.category, c.shade)->getScaleX(), 0.9f);

  m.tapShade(c.category, c.shade);
  EXPECT_EQ(*c.global, 0);
  // One more over both taps: putting a shade on gives the sparkle, taking it off gives the button
  // sound.
  EXPECT_EQ(m.played("tap button.mp3"), taps + 1);
  EXPECT_EQ(m.played("dress up sparkle.mp3"), 1);
  EXPECT_FLOAT_EQ(m.view()->shadeButton(c.category, c.shade)->getScaleX(), 1.0f);
  // Lashes and brows fall back to their default pictures, since her face is not shown without
  // them. Shadow, lips and blush have no default and are hidden.
  if (c.category == Lash) {
    EXPECT_EQ(m.lookPicture(Lash), "MK_eyelashdefault.png");
    EXPECT_EQ(m.view()->look(Lash)->getPosition(), Vec2(763, 506));
  } else if (c.category == Brow) {
    EXPECT_EQ(m.lookPicture(Brow), "Mk_eye_browdefault.png");
  } else {
    EXPECT_FALSE(m.lookShown(c.category));
  }

  m.tapShade(c.category, c.shade);
  EXPECT_EQ(*c.global, c.shade);
  EXPECT_EQ(m.lookPicture(c.category), c.picture);
  EXPECT_EQ(m.played("dress up sparkle.mp3"), 2);
  // Three taps in one row still count as one category.
  EXPECT_EQ(m.view()->usedCategories(), 1);
}

// The five cases use five different shade numbers, so a number fixed in the code for one shade
// could not pass them all.
INSTANTIATE_TEST_SUITE_P(Categories, MakeOverEachShade,
                         testing::Values(ShadeCase{Blush, 2, "MK_usefoundation02.png", &dreesUpBlush},
                                         ShadeCase{Shadow, 5, "MK_useeyeshadowBrush05.png", &dreesUpEyeShadow},
                                         ShadeCase{Lash, 1, "MK_useeyelash01.png", &dreesUpEyeLash},
                                         ShadeCase{Brow, 4, "MK_eye_brow04.png", &dreesUpEyeBrow},
                                         ShadeCase{Lips, 3, "MK_uselips03.png", &dreesUpLips}),
                         shadeCaseName);

TEST(MakeOverShades, EachChosenEyelashStandsAtItsOwnHeight) {
  MakeOver m;
  m.wipe();
  m.pickTool(Lash);
  for (int n = 1; n <= 5; ++n) {
    m.tapShade(Lash, n);
    // Shade n takes entry n − 1 of the heights: shade 4 stands at 505, the same place the later
    // visit expects.
    EXPECT_EQ(m.view()->look(Lash)->getPosition(), Vec2(764, makeover::kLashY[n - 1])) << n;
  }
}

TEST(MakeOverShades, ShadeAThenBThenAAppliesA) {
  MakeOver m;
  m.wipe();
  // No tool is picked first, because the wipe has already brought the foundation row out.
  m.tapShade(Blush, 1);
  m.tapShade(Blush, 4);
  EXPECT_EQ(dreesUpBlush, 4);
  // A shade comes off when its own button is tapped twice running. Here shade 4 came in between,
  // so this tap puts shade 1 on, and all three taps sparkle.
  m.tapShade(Blush, 1);
  EXPECT_EQ(dreesUpBlush, 1);
  EXPECT_EQ(m.lookPicture(Blush), "MK_usefoundation01.png");
  EXPECT_EQ(m.played("dress up sparkle.mp3"), 3);
  // A tap in another row in between also breaks the pair: A, other row, A applies A.
  m.pickTool(Lips);
  m.tapShade(Lips, 2);
  m.pickTool(Blush);
  // Shade 1 is still on her face at this tap. If the makeover compared with the shade being worn,
  // this would take it off; it compares with the last button tapped, which was in the lips row.
  m.tapShade(Blush, 1);
  EXPECT_EQ(dreesUpBlush, 1);
  EXPECT_TRUE(m.lookShown(Blush));
}

TEST(MakeOverShades, TwoShadePraisesNeverStartWithinTwoSeconds) {
  // The random source decides what is said, so several seeds are tried and the limit does not rest
  // on one lucky draw.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    MakeOver m(seed);
    m.wipe();
    // Ten applications in 1.8 s: one accepted praise at most, every one with its sparkle and burst.
    for (int i = 0; i < 10; ++i) {
      // Goes through shades 1 to 5 and round again. No button is tapped twice running, so every
      // tap applies a shade and none removes one.
      m.tapShade(Blush, 1 + i % 5);
      m.advance(0.15);
    }
    EXPECT_LE(m.praiseHeard(), 1) << "seed " << seed;
    EXPECT_EQ(m.played("dress up sparkle.mp3"), 10);
    EXPECT_TRUE(m.view()->praise().busy()) << "the first praise still holds";
    m.advance(0.3);
    // The hold runs from the first tap: about 1.8 s of tapping plus 0.3 s is past two seconds. The
    // refused taps must not have prolonged it, or it would still be busy here.
    EXPECT_FALSE(m.view()->praise().busy());
  }
  // Taps 2.1 s apart are each accepted; over many taps some praise is heard.
  MakeOver m(7);
  m.wipe();
  for (int i = 0; i < 12; ++i) {
    m.tapShade(Blush, 1 + i % 5);
    EXPECT_TRUE(m.view()->praise().busy()) << i;
    m.advance(2.1);
  }
  // Far fewer than the twelve accepted taps, because being accepted does not promise that a line
  // is spoken.
  EXPECT_GE(m.praiseHeard(), 3);
}

// --- completion ------------------------------------------------------------------------------------

TEST(MakeOverCompletion, FiveCategoriesCompleteOnceAndPlayGoesOn) {
  QuietRoutes routes;
  MakeOver m;
  m.wipe();
  for (Category c : {Blush, Shadow, Lash, Brow}) {
    m.pickTool(c);
    m.tapShade(c, 2);
    m.advance(0.3);
  }
  EXPECT_EQ(m.view()->usedCategories(), 4);
  EXPECT_FALSE(m.view()->isComplete());
  m.pickTool(Lips);
  m.tapShade(Lips, 5);
  // The sound and the flag are expected within 0.15 s of the last category's tap, the burst within
  // 0.3 s.
  m.advance(0.15);
  EXPECT_TRUE(m.view()->isComplete());
  EXPECT_EQ(m.played("ENDING PARTTICLE.mp3"), 1);
  m.advance(0.15);
  EXPECT_EQ(m.bursts(ParticleSetup::kCompletionFile), 1);
  // Either line may be drawn, so the two counts are added: one of them is heard, and just once.
  const int lines = m.played("I LOVE THE MAKE UP .mp3") + m.played("IT LOOKS GOOD ON ME.mp3");
  EXPECT_EQ(lines, 1);
  const auto& calls = m.audio().calls();
  ASSERT_GE(calls.size(), 2u);
  // The newest call starts the line, and the one before it must have silenced everything else. A
  // sound added after the line would shift this position.
  EXPECT_EQ(calls[calls.size() - 2].kind, engine::AudioCall::Kind::StopAllEffects) << "the line cuts in";
  // The next button pulses.
  engine::Node* next = MakeupSetting->item(SettingPanel::kNext);
  // The button is mirrored, with a scale across of about −1, so narrower means closer to zero and
  // max() finds it. Within 40 frames it must pass −0.95, that is, shrink by more than a twentieth.
  float narrowest = -1;
  for (int i = 0; i < 40; ++i) {
    m.driver().step();
    narrowest = std::max(narrowest, next->getScaleX());
  }
  EXPECT_GT(narrowest, -0.95f);

  // Everything stays usable; the globals follow; no second completion.
  m.pickTool(Shadow);
  // Shade 4 replaces shade 2 from the first round, and the next tap on the same button removes it.
  // The category was counted long ago, so neither tap may complete the makeover again.
  m.tapShade(Shadow, 4);
  EXPECT_EQ(dreesUpEyeShadow, 4);
  m.tapShade(Shadow, 4);
  EXPECT_EQ(dreesUpEyeShadow, 0);
  m.advance(1);
  EXPECT_EQ(m.played("ENDING PARTTICLE.mp3"), 1);
  EXPECT_EQ(m.bursts(ParticleSetup::kCompletionFile), 1);

  // The pulsing next button leads to the dress-up.
  m.tap(next->getPosition());
  EXPECT_EQ(whichLevel, 5);
}

TEST(MakeOverCompletion, ACategoryCountsOnItsFirstTapEvenIfItsShadeEndsRemoved) {
  MakeOver m;
  m.wipe();
  m.tapShade(Blush, 3);
  m.tapShade(Blush, 3);  // applied, then removed: the category still counts once
  EXPECT_EQ(dreesUpBlush, 0);
  EXPECT_EQ(m.view()->usedCategories(), 1);
  for (Category c : {Shadow, Lash, Brow, Lips}) {
    m.pickTool(c);
    m.tapShade(c, 1);
  }
  // Completion is not immediate after the fifth category's tap, so it gets a moment before being
  // checked.
  m.advance(0.3);
  EXPECT_TRUE(m.view()->isComplete());
  EXPECT_EQ(dreesUpBlush, 0);
}

// --- eyes ------------------------------------------------------------------------------------------

TEST(MakeOverEyes, FollowTheFingerOffTheToolsAndJumpHomeWhenItLifts) {
  MakeOver m;
  m.wipe();
  MakeOverView* v = m.view();
  const Vec2 home = v->leftEye()->getPosition();
  const Vec2 homeRight = v->rightEye()->getPosition();
  m.down({900, 700});
  m.move({1000, 700});
  // Both pupils move by (touch − (512, 434)) · 0.0165.
  const Vec2 d = (Vec2{1000, 700} - Vec2{512, 434}) * 0.0165f;
  // The touch is 488 right of and 266 above (512, 434), which gives 8.05 across and 4.39 up. The
  // shift is measured from home and depends on the latest touch alone, so a string of moves does
  // not add up.
  EXPECT_NEAR(v->leftEye()->getPositionX(), home.x + d.x, 0.01);
  EXPECT_NEAR(v->leftEye()->getPositionY(), home.y + d.y, 0.01);
  EXPECT_NEAR(v->rightEye()->getPositionX(), homeRight.x + d.x, 0.01);
  // On a tool they stay where they are, and stay there if the finger lifts there.
  m.move(MakeOver::kTools[Lips]);
  EXPECT_NEAR(v->leftEye()->getPositionX(), home.x + d.x, 0.01);
  m.up(MakeOver::kTools[Lips]);
  EXPECT_NEAR(v->leftEye()->getPositionX(), home.x + d.x, 0.01);
  // A new touch that both begins and lifts off the tools. No time is waited before the check,
  // because the eyes jump back and don't glide.
  m.down({100, 600});
  m.up({100, 600});
  EXPECT_EQ(v->leftEye()->getPosition(), home);
  EXPECT_EQ(v->rightEye()->getPosition(), homeRight);
}

// --- visits and leaving ----------------------------------------------------------------------------

TEST(MakeOverVisits, ALaterVisitShowsTheChoices) {
  MakeOver m;
  m.wipe();
  for (Category c : kAll) {
    m.pickTool(c);
    m.tapShade(c, 4);
  }
  // The globals outlive the scene and carry the choices over. The old view is replaced here, so
  // anything taken from m.view() before this line must be fetched again.
  m.show();
  EXPECT_EQ(m.lookPicture(Blush), "MK_usefoundation04.png");
  EXPECT_EQ(m.lookPicture(Shadow), "MK_useeyeshadowBrush04.png");
  EXPECT_EQ(m.lookPicture(Lash), "MK_useeyelash04.png");
  EXPECT_EQ(m.view()->look(Lash)->getPosition(), Vec2(764, 505));
  EXPECT_EQ(m.lookPicture(Brow), "MK_eye_brow04.png");
  EXPECT_EQ(m.lookPicture(Lips), "MK_uselips04.png");
  for (Category c : kAll) EXPECT_TRUE(m.lookShown(c));
  // The new visit starts over: the wipe first, nothing counted yet.
  EXPECT_EQ(m.view()->usedCategories(), 0);
  EXPECT_EQ(m.view()->tool(Blush)->getOpacity(), makeover::kDimmed);
}

using SceneMaker = engine::Scene* (*)();
// Named by position, since a function pointer offers nothing readable; the names must keep the
// order of the scenes listed below.
std::string resettingSceneName(const testing::TestParamInfo<SceneMaker>& i) {
  static const char* const names[] = {"Title", "Bath", "Pool", "BeachSpa"};
  return names[i.index];
}

class MakeOverChoicesReset : public testing::TestWithParam<SceneMaker> {};

TEST_P(MakeOverChoicesReset, ByTheTitleBathPoolAndBeachSpa) {
  // Nothing is shown yet: the choices are set first, so the other scene is what has to clear them.
  MakeOver m(1, false);
  dreesUpBlush = 2;
  dreesUpEyeShadow = 3;
  dreesUpEyeLash = 4;
  dreesUpEyeBrow = 5;
  dreesUpLips = 1;
  dressUpDress = 6;
  // GetParam() gives the maker and the second pair of brackets calls it, so the scene is built
  // after the globals are set.
  m.driver().run(GetParam()());
  m.driver().step();
  // The values set above are all above zero and add up to 21, so a single one left standing shows
  // in the sum.
  EXPECT_EQ(dreesUpBlush + dreesUpEyeShadow + dreesUpEyeLash + dreesUpEyeBrow + dreesUpLips + dressUpDress, 0);
  m.show();
  EXPECT_FALSE(m.lookShown(Blush));
  EXPECT_EQ(m.lookPicture(Lash), "MK_eyelashdefault.png");
}

INSTANTIATE_TEST_SUITE_P(Scenes, MakeOverChoicesReset,
                         testing::Values(&MainScreen::scene, &BathView::scene, &Pool_View::scene,
                                         &Princess_Phase3::scene),
                         resettingSceneName);

TEST(MakeOverLeaving, TheBackKeyMidWipeLeavesNoSoundAndNoTimerBehind) {
  QuietRoutes routes;
  MakeOver m;
  m.tapRose();
  m.down(MakeOver::kPetalOnFace);
  // 40 of the 255 rubs: the wipe is well under way and its noise has started.
  m.wiggle(MakeOver::kPetalOnFace, 40);
  m.advance(0.5);  // the back key answers after 2 s
  // Taken now, because the view is gone once the back key has been answered.
  const unsigned rub = m.view()->petalRub().noiseId();
  m.driver().pressBack();
  m.driver().step();
  EXPECT_FALSE(m.audio().isEffectPlaying(rub));
  const size_t heard = m.audio().effectsPlayed().size();
  // The finger was still down when the scene changed. Its further moves and its lift must wake
  // nothing, and three more seconds give a forgotten timer the time to go off.
  m.wiggle(MakeOver::kPetalOnFace, 30);
  m.up(MakeOver::kPetalOnFace);
  m.advance(3);
  EXPECT_EQ(m.audio().effectsPlayed().size(), heard) << "nothing of the makeover after it was left";
  EXPECT_EQ(m.scene<MakeOverView>(), nullptr);
}

TEST(MakeOverLeaving, BackgroundMidWipeSilencesAndTheWipeGoesOnAfterwards) {
  MakeOver m;
  m.tapRose();
  m.down(MakeOver::kPetalOnFace);
  m.wiggle(MakeOver::kPetalOnFace, 100);
  m.driver().enterBackground();
  m.advance(2);
  m.driver().enterForeground();
  // Going away cancelled the touch: the child puts the finger down again and goes on from there.
  m.down(MakeOver::kPetalOnFace);
  // 100 + 160 = 260, five more than needed. If the time away had lost the earlier progress, 160
  // rubs would leave the petal at opacity 95 and still on her face.
  m.wiggle(MakeOver::kPetalOnFace, 160);
  m.up(MakeOver::kPetalOnFace);
  EXPECT_EQ(m.view()->leaf()->getPosition(), makeover::kParked);
  EXPECT_EQ(m.played("VERY REFRESHING .mp3"), 1);
}

TEST(MakeOverLeaving, ThePanelsPreviousLeadsToThePoolAndNextToTheDressUp) {
  for (bool next : {false, true}) {
    // Made anew in each round and before the makeover, so each direction starts with the empty
    // routes in place.
    QuietRoutes routes;
    MakeOver m;
    whichLevel = 4;
    m.advance(2.1);
    engine::Node* b = MakeupSetting->item(next ? SettingPanel::kNext : SettingPanel::kPrevious);
    ASSERT_NE(b, nullptr);
    m.tap(b->getPosition());
    // The level number changes with the tap, the scene some time later, so the two are checked
    // apart.
    EXPECT_EQ(whichLevel, next ? 5 : 3);
    m.advance(1.6);
    EXPECT_EQ(m.scene<MakeOverView>(), nullptr);
  }
}
