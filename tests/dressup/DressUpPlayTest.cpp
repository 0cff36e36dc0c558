// The dress-up played through the headless driver: the princess as built with the makeover's
// choices, putting items on and taking them off, completion, the done sequence at any time, the
// share and its busy time, the way back to the makeover with every choice kept, and a scene that
// leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "DrawnScene.h"
#include "DressUpHarness.h"
#include "engine/core/Scene.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RecordingRenderer.h"
#include "shell/SceneRoutes.h"

using dressup::Category;
using dressup::Earrings;
using dressup::Hair;
using dressup::Necklace;
using dressup::Shoes;
using dressup_test::Dress;
using engine::Vec2;
using makeover_test::onScreen;

namespace {

engine::Scene* emptyScene() { return engine::Scene::create(); }

/// Where scene changes lead while a test runs: empty scenes, so only the dress-up makes sounds.
struct QuietRoutes {
  // SceneRoutes is shared by the whole process, so the destructor must put the real routes back
  // for later tests. The tests declare this guard before their world, so it is destroyed after it,
  // and no scene change in between reaches a real route. Passing false keeps the real makeover and
  // replaces only the map.
  explicit QuietRoutes(bool makeoverToo = true) {
    SceneRoutes::replace(Route::Map, &emptyScene);
    if (makeoverToo) SceneRoutes::replace(Route::MakeOver, &emptyScene);
  }
  ~QuietRoutes() { SceneRoutes::restoreAll(); }
};

}  // namespace

// --- the scene as built ----------------------------------------------------------------------------

TEST(DressUpScene, BuildsThePlainPrincessBesideTheWardrobe) {
  Dress d;
  DressUp* v = d.view();
  EXPECT_FLOAT_EQ(v->characterLayer()->getScaleX(), 0.8f);
  // Her layer is squeezed to 0.8 about x 512, so the eye at layer x 228 shows at 512 - 284 * 0.8 =
  // 284.8.
  EXPECT_NEAR(onScreen(v->leftEye()).x, 512 + (228 - 512) * 0.8f, 0.01);
  EXPECT_EQ(v->wardrobe()->getPosition(), Vec2(753, 361));
  EXPECT_EQ(v->doneButton()->getPosition(), Vec2(974, 718));
  for (engine::Sprite* b : {v->shareButton(), v->backButton(), v->homeButton()})
    EXPECT_EQ(b->getPosition(), dressup::kParked);
  // Plain: the default outfit and hair, no dress, shoes, necklace or earrings; her own face.
  EXPECT_TRUE(v->defaultOutfit()->isVisible());
  EXPECT_FALSE(v->worn(dressup::Dress)->isVisible());
  EXPECT_TRUE(v->worn(Hair)->isVisible());
  EXPECT_EQ(v->worn(Hair)->textureName(), "DressUp_usehairDefault.png");
  // Hair is left out of this loop: with nothing chosen it still shows the default hair, while the
  // other categories show nothing.
  for (Category c : {Earrings, Necklace, Shoes}) EXPECT_FALSE(v->worn(c)->isVisible()) << c;
  EXPECT_EQ(v->brows()->textureName(), "DreesUp_eye_brow01.png");
  EXPECT_EQ(v->lashes()->textureName(), "DressUp_chareyeliner.png");
  EXPECT_EQ(v->lashes()->getPosition(), Vec2(247.41f, 639.51f));
  EXPECT_EQ(v->lips()->textureName(), "DreesUp_lips.png");
  EXPECT_TRUE(v->lips()->isVisible());
  EXPECT_FALSE(v->shadow()->isVisible());
  EXPECT_FALSE(v->blush()->isVisible());
  // The dress hit boxes stand over the wardrobe's dresses.
  for (int n = 1; n <= 6; ++n) {
    EXPECT_TRUE(v->dressBox(n)->boundingBox().containsPoint(onScreen(v->item(dressup::Dress, n)))) << n;
    // The boxes are invisible, yet itemAt() aims its dress taps at them, which is why each dress
    // has to lie inside its own box.
    EXPECT_FALSE(v->dressBox(n)->isVisible());
  }
  EXPECT_NE(DressupSetting->item(SettingPanel::kPrevious), nullptr);
  EXPECT_EQ(DressupSetting->item(SettingPanel::kNext), nullptr) << "the dress-up is the last";
  d.advance(0.3);
  EXPECT_EQ(d.played("TIME TO DRESS UP NOW.mp3"), 1);
  EXPECT_TRUE(d.driver().hasEvent("analytics", "SRVL_DressupView"));
}

TEST(DressUpScene, WearsTheMakeoversChoices) {
  // The world is made without the scene, so the makeover's choices are already in the globals when
  // show() builds the princess from them.
  Dress d(1, false);
  dreesUpEyeBrow = 5;
  dreesUpEyeShadow = 2;
  dreesUpEyeLash = 3;
  dreesUpLips = 4;
  dreesUpBlush = 1;
  d.show();
  DressUp* v = d.view();
  // Brow choice 5 gives file 06, while the other choices keep their number: shadow 2 gives 02 and
  // lash 3 gives 03.
  EXPECT_EQ(v->brows()->textureName(), "DreesUp_eye_brow06.png") << "dress-up brows are numbered from 02";
  EXPECT_EQ(v->shadow()->textureName(), "DreesUp_eyeshadowBrush02.png");
  EXPECT_TRUE(v->shadow()->isVisible());
  EXPECT_EQ(v->lashes()->textureName(), "DreesUp_eyelash03.png");
  // Chosen lashes sit 2 higher than her plain ones (641.51 against 639.51) and are scaled to 0.9,
  // so the position depends on whether a lash was chosen.
  EXPECT_EQ(v->lashes()->getPosition(), Vec2(247.41f, 641.51f));
  EXPECT_FLOAT_EQ(v->lashes()->getScaleX(), 0.9f);
  EXPECT_EQ(v->lips()->textureName(), "DreesUp_lips04.png");
  EXPECT_EQ(v->blush()->textureName(), "DreesUp_foundation01.png");
  EXPECT_TRUE(v->blush()->isVisible());
}

TEST(DressUpScene, DrawsHerClothesInTheOrderTheyArePutOn) {
  Dress d(1, false);
  // Each category gets a different number, so a texture built from the wrong global shows up by
  // name. Hair stays unset, and the default hair must still take its place in the order.
  dressUpDress = 1;
  dressUpNecklesh = 2;
  dressUpEaring = 3;
  dressUpShoes = 4;
  d.show();
  d.driver().step();
  const engine::RecordingRenderer& r = d.driver().recorder();
  // Back to front: the shoes go under the dress, the necklace over the dress but under the hair,
  // the earrings over the hair, and her hand over all she wears. The settings panel comes last, on
  // top of the scene.
  const char* order[] = {"DressUp_backgrounds_ipad.png", "DressUp_cupboard.png", "DressUp_chareye-W.png",
                         "DressUp_charbody.png",        "DressUp_useshoes04.png", "DressUp_use1dress01.png",
                         "DressUp_usenecklace02.png",   "DressUp_usehairDefault.png", "DressUp_useearring03.png",
                         "DressUp_charhend.png",        "Setting_1_1.png"};
  // Each pass asserts that the earlier picture was drawn at all, since indexOf() is negative for a
  // missing one. The last name needs no such check: a negative index would fail the comparison
  // with the one before it.
  for (size_t i = 1; i < std::size(order); ++i) {
    ASSERT_GE(r.indexOf(order[i - 1]), 0) << order[i - 1];
    EXPECT_LT(r.indexOf(order[i - 1]), r.indexOf(order[i])) << order[i - 1] << " before " << order[i];
  }
  EXPECT_LT(r.indexOf("DressUp_charcharacters_dress.png"), 0) << "the default outfit is off under a dress";
}

// --- items -----------------------------------------------------------------------------------------

struct ItemCase {
  // One category with the item to tap first, the texture she must then wear, and the global that
  // holds the choice. The global is held by pointer so that the one test body can read whichever
  // choice the scene writes.
  Category category;
  int item;
  const char* worn;
  int* global;
};

std::string itemCaseName(const testing::TestParamInfo<ItemCase>& i) {
  // Indexed by the category's value, so the names must stay in the order of the Category enum.
  static const char* const names[] = {"Dress", "Hair", "Earrings", "Necklace", "Shoes"};
  return names[i.param.category];
}

class DressUpEachCategory : public testing::TestWithParam<ItemCase> {};

// Three taps in a single category: on, off, and another item on. The checks between them are
// timed, because the global and the worn picture change with the tap, while the sparkle and the
// burst follow a little later.
TEST_P(DressUpEachCategory, ATapPutsItOnTheSameTapTakesItOffAnotherPutsThatOn) {
  const ItemCase& c = GetParam();
  Dress d;
  DressUp* v = d.view();
  d.tapItem(c.category, c.item);
  EXPECT_EQ(*c.global, c.item);
  EXPECT_TRUE(v->worn(c.category)->isVisible());
  EXPECT_EQ(v->worn(c.category)->textureName(), c.worn);
  if (c.category == dressup::Dress) {
    EXPECT_FALSE(v->defaultOutfit()->isVisible());
  }
  d.advance(0.05);
  EXPECT_EQ(d.sparkles(), 1);
  d.advance(0.1);
  EXPECT_EQ(d.bursts(ParticleSetup::kEventFile), 1);
  EXPECT_EQ(d.played("particleSound.mp3"), 0) << "the item bursts are silent";
  // The burst and the button's animation need time to finish; the button of a worn item then rests
  // at 0.9. Taking the item off sets it back to 1.0 with no wait.
  d.advance(1.0);
  EXPECT_FLOAT_EQ(v->item(c.category, c.item)->getScaleX(), 0.9f);

  d.tapItem(c.category, c.item);
  EXPECT_EQ(*c.global, 0);
  EXPECT_EQ(d.played("tap button.mp3"), 1);
  EXPECT_FLOAT_EQ(v->item(c.category, c.item)->getScaleX(), 1.0f);
  // Taking hair off brings back the default hair instead of hiding the sprite, so she is never
  // bald.
  if (c.category == Hair) {
    EXPECT_EQ(v->worn(Hair)->textureName(), "DressUp_usehairDefault.png");
    EXPECT_TRUE(v->worn(Hair)->isVisible());
  } else {
    EXPECT_FALSE(v->worn(c.category)->isVisible());
  }
  if (c.category == dressup::Dress) {
    EXPECT_TRUE(v->defaultOutfit()->isVisible());
  }

  // Picks an item other than the first one: item 5 is followed by 1, and item 1 by 2. Tapping the
  // same one would also put it on again but would not show the change.
  d.tapItem(c.category, c.item == 1 ? 2 : 1);
  EXPECT_EQ(*c.global, c.item == 1 ? 2 : 1);
  EXPECT_TRUE(v->worn(c.category)->isVisible());
  d.advance(0.1);
  // Two sparkles after three taps: taking an item off plays only the tap sound.
  EXPECT_EQ(d.sparkles(), 2);
  // Categories are counted, not taps, so three taps in one category count once.
  EXPECT_EQ(v->usedCategories(), 1);
}

INSTANTIATE_TEST_SUITE_P(Categories, DressUpEachCategory,
                         testing::Values(ItemCase{dressup::Dress, 5, "DressUp_use1dress05.png", &dressUpDress},
                                         ItemCase{Hair, 6, "DressUp_usehair06.png", &dressUPHair},
                                         ItemCase{Earrings, 1, "DressUp_useearring01.png", &dressUpEaring},
                                         ItemCase{Necklace, 3, "DressUp_usenecklace03.png", &dressUpNecklesh},
                                         ItemCase{Shoes, 4, "DressUp_useshoes04.png", &dressUpShoes}),
                         itemCaseName);

TEST(DressUpItems, ASavedDressIsTakenOffByItsFirstTapAndAnotherGoesOn) {
  // With dress 2 saved, tapping 2 clears the choice and the default outfit returns; tapping 4
  // replaces it and the outfit stays hidden.
  for (bool same : {true, false}) {
    Dress d(1, false);
    dressUpDress = 2;
    dressUPHair = 3;
    d.show();
    EXPECT_TRUE(d.view()->isWorn(dressup::Dress));
    EXPECT_FALSE(d.view()->defaultOutfit()->isVisible());
    d.tapItem(dressup::Dress, same ? 2 : 4);
    EXPECT_EQ(dressUpDress, same ? 0 : 4);
    EXPECT_EQ(d.view()->defaultOutfit()->isVisible(), same);
    // Saved choices do not count as used. She arrives with a dress and hair, but only the category
    // tapped in this visit is counted.
    EXPECT_EQ(d.view()->usedCategories(), 1);
  }
}

TEST(DressUpItems, ItemsAppliedInTheRightPlaceBurstOnHer) {
  Dress d;
  d.tapItem(Shoes, 1);
  d.advance(0.15);
  const engine::ParticleSystem* burst = nullptr;
  for (engine::Node* c : DressupPart->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) burst = p;
  ASSERT_NE(burst, nullptr);
  // The shoes' burst point (244, 74) of the character layer, where her feet are on the screen.
  EXPECT_NEAR(burst->getPositionX(), 512 + (244 - 512) * 0.8f, 0.5);
  EXPECT_NEAR(burst->getPositionY(), 74, 0.5);
}

TEST(DressUpItems, EachDressIsTappedWhereverItShowsAndNowhereElse) {
  Dress d;
  d.advance(0.5);
  d.driver().step();
  const game_test::DrawnScene frame(d.driver().recorder());
  DressUp* v = d.view();
  engine::Rect boxes[6];
  for (int n = 1; n <= 6; ++n) boxes[n - 1] = v->dressBox(n)->boundingBox();
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(testing::Message() << "dress " << n);
    const std::string picture = "DressUp_dress0" + std::to_string(n) + ".png";
    const std::vector<int> calls = frame.callsOf(picture);
    ASSERT_EQ(calls.size(), 1u);
    // Every point where the dress shows on top is in its own box and in no other.
    int shown = 0, missed = 0, taken = 0;
    std::vector<Vec2> points;
    for (const Vec2 p : frame.opaquePoints(calls[0], 1)) {
      const auto top = frame.topAt(p);
      if (!top || top->call != calls[0]) continue;
      ++shown;
      missed += !boxes[n - 1].containsPoint(p);
      for (int k = 1; k <= 6; ++k) taken += k != n && boxes[k - 1].containsPoint(p);
      points.push_back(p);
    }
    // Where two dresses overlap their boxes part on a straight line: a few points of one hem's tip
    // may fall beside it.
    ASSERT_GT(shown, 1000);
    EXPECT_LE(missed, shown / 200) << "of " << shown << " points of the dress miss its box " << boxes[n - 1].minX()
                                   << ".." << boxes[n - 1].maxX() << " x " << boxes[n - 1].minY() << ".."
                                   << boxes[n - 1].maxY();
    EXPECT_LE(taken, shown / 200) << "points of the dress are in another dress's box";
    // The box reaches no further than the dress is drawn, nor touches another box.
    const engine::Rect drawn = frame.opaqueBox(calls[0], 1);
    EXPECT_GE(boxes[n - 1].minX(), drawn.minX() - 2);
    EXPECT_LE(boxes[n - 1].maxX(), drawn.maxX() + 2);
    EXPECT_GE(boxes[n - 1].minY(), drawn.minY() - 2);
    EXPECT_LE(boxes[n - 1].maxY(), drawn.maxY() + 2);
    for (int k = n + 1; k <= 6; ++k) EXPECT_FALSE(boxes[n - 1].intersectsRect(boxes[k - 1])) << "and " << k;
    // A tap on the middle of its hem, 3 units above its lowest point, puts it on; its box stays
    // where the layout has it.
    EXPECT_EQ(v->dressBox(n)->getPosition(), dressup::kDresses[n - 1].box);
    float hemY = 1e9f, hemX = 0;
    for (const Vec2 p : points) hemY = std::min(hemY, p.y);
    std::vector<float> hem;
    for (const Vec2 p : points)
      if (p.y == hemY + 3) hem.push_back(p.x);
    ASSERT_FALSE(hem.empty());
    hemX = hem[hem.size() / 2];
    d.tap({hemX, hemY + 3});
    EXPECT_EQ(dressUpDress, n) << "tapped at " << hemX << ", " << hemY + 3;
  }
}

TEST(DressUpItems, EveryPairOfShoesCoversBothFeetAndNoShoeIsCutByItsPicturesEdge) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(testing::Message() << "shoes " << n);
    Dress d;
    d.tapItem(Shoes, n);
    d.advance(1.2);
    d.driver().step();
    const game_test::DrawnScene frame(d.driver().recorder());
    const std::string shoes = "DressUp_useshoes0" + std::to_string(n) + ".png";
    ASSERT_EQ(frame.callsOf(shoes).size(), 1u);
    const std::vector<int> body = frame.callsOf(dressup::kBody.picture);
    ASSERT_EQ(body.size(), 1u);

    // Her feet: the lowest 20 units of her body picture, the left foot and the right one either side
    // of their middle. Each is covered by the shoes drawn over it.
    const engine::Rect drawn = frame.opaqueBox(body[0]);
    std::vector<Vec2> feet;
    for (const Vec2 p : frame.opaquePoints(body[0]))
      if (p.y <= drawn.minY() + 20) feet.push_back(p);
    ASSERT_FALSE(feet.empty());
    float middle = 0;
    for (const Vec2 p : feet) middle += p.x / static_cast<float>(feet.size());
    int covered[2] = {0, 0}, all[2] = {0, 0};
    for (const Vec2 p : feet) {
      const int side = p.x < middle ? 0 : 1;
      ++all[side];
      const auto top = frame.topAt(p);
      covered[side] += top && top->picture == shoes;
    }
    for (int side : {0, 1}) {
      ASSERT_GT(all[side], 20) << "her " << (side ? "right" : "left") << " foot";
      EXPECT_GE(covered[side], all[side] * 8 / 10)
          << "her " << (side ? "right" : "left") << " foot wears " << covered[side] << " of " << all[side];
    }

    // The picture's outermost pixels are empty all round: nothing of a shoe is cut off.
    engine::PixelImage picture;
    ASSERT_TRUE(engine::readPicture(std::string(SORVELLA_ASSET_DIR) + "/" + shoes, picture));
    int edge = 0;
    for (int x = 0; x < picture.width; ++x) edge += picture.at(x, 0).a > 0 || picture.at(x, picture.height - 1).a > 0;
    for (int y = 0; y < picture.height; ++y) edge += picture.at(0, y).a > 0 || picture.at(picture.width - 1, y).a > 0;
    EXPECT_EQ(edge, 0) << "pixels of a shoe on the edge of " << shoes;
  }
}

TEST(DressUpItems, APraiseStartsAtMostOncePerTwoSecondsTheSparkleEveryTime) {
  // Several seeds, so the limit does not hold merely by one lucky draw. Eight taps 0.2 s apart
  // span 1.6 s, inside one two-second window. The item runs 1 to 6 and then 1, 2, so no tap
  // repeats the item being worn and each puts one on.
  for (uint64_t seed : {1u, 2u, 3u}) {
    Dress d(seed);
    for (int i = 0; i < 8; ++i) {
      d.tapItem(Hair, 1 + i % 6);
      d.advance(0.2);
    }
    EXPECT_LE(d.praiseHeard(), 1) << seed;
    EXPECT_EQ(d.sparkles(), 8);
    EXPECT_EQ(d.bursts(ParticleSetup::kEventFile), 8);
  }
  // A necklace's praise is one of its own three lines or nothing.
  Dress d(11);
  // 2.1 s between taps is past the two-second limit, so each tap is free to draw a praise.
  for (int i = 0; i < 10; ++i) {
    d.tapItem(Necklace, 1 + i % 5);
    d.advance(2.1);
  }
  const int necklaceLines =
      d.played("BEAUTIFUL.mp3") + d.played("VERY UNIQUE .mp3") + d.played("THE NECKLESS IS SUPERB .mp3");
  // Equal counts mean that no line from another category was heard. The lower bound below keeps
  // the test from passing on silence; the fixed seed makes the draws repeatable.
  EXPECT_EQ(necklaceLines, d.praiseHeard());
  EXPECT_GE(necklaceLines, 3);
}

TEST(DressUpItems, CompletionNeedsEveryCategoryOnceAndComesOnce) {
  Dress d;
  d.tapItem(Necklace, 1);
  d.tapItem(Necklace, 1);  // on and off: used all the same
  EXPECT_EQ(dressUpNecklesh, 0);
  // Two different items in each category, to show that the second one adds nothing: with the
  // necklace the count is 4, not 7.
  for (Category c : {dressup::Dress, Hair, Earrings}) {
    d.tapItem(c, 3);
    d.tapItem(c, 4);
  }
  d.advance(0.3);
  EXPECT_EQ(d.view()->usedCategories(), 4);
  EXPECT_FALSE(d.view()->isComplete());
  d.tapItem(Shoes, 5);
  // Completion comes a moment after the last category's tap. The checks below read the last three
  // audio calls, so they have to follow before anything else plays.
  d.advance(0.11);
  EXPECT_TRUE(d.view()->isComplete());
  // Every effect stops, then the ending noise and the line start together.
  const auto& calls = d.audio().calls();
  // Guards the indexes counted back from the end, which would wrap around on a shorter list.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3].kind, engine::AudioCall::Kind::StopAllEffects);
  EXPECT_EQ(calls[calls.size() - 2].file, "ENDING PARTTICLE.mp3");
  EXPECT_EQ(calls.back().file, "WOW I AM ALL READY NOW .mp3");
  d.advance(0.2);
  EXPECT_EQ(d.bursts(ParticleSetup::kCompletionFile), 1);
  float smallest = 1;
  // The scale swings during the pulse, so a single frame could catch it near full size; the
  // smallest value over 40 frames is kept instead.
  for (int i = 0; i < 40; ++i) {
    d.driver().step();
    smallest = std::min(smallest, d.view()->doneButton()->getScaleX());
  }
  EXPECT_LT(smallest, 0.85f) << "the done button pulses";
  // Dressing goes on; no second completion.
  d.tapItem(Shoes, 2);
  d.tapItem(Hair, 1);
  d.advance(1);
  EXPECT_EQ(dressUpShoes, 2);
  EXPECT_EQ(d.played("WOW I AM ALL READY NOW .mp3"), 1);
}

// --- done and share --------------------------------------------------------------------------------

TEST(DressUpDone, WorksBeforeCompletionAndTheWardrobeIsGoneAfterIt) {
  Dress d;
  DressUp* v = d.view();
  d.tapItem(Hair, 2);
  d.tapDone();
  EXPECT_EQ(d.played("Other button.mp3"), 1);
  EXPECT_EQ(v->backButton()->getPosition(), dressup::kBackAt);
  EXPECT_EQ(v->doneButton()->getPosition(), dressup::kParked);
  EXPECT_EQ(v->shareButton()->getPosition(), dressup::kParked);
  // The buttons arrive one after another: back with the tap itself, share by 0.25 s, home by 0.35
  // s. This is why Dress::done() waits 1.1 s before a test uses them.
  d.advance(0.25);
  EXPECT_EQ(v->shareButton()->getPosition(), dressup::kShareAt);
  EXPECT_EQ(v->homeButton()->getPosition(), dressup::kParked);
  d.advance(0.1);
  EXPECT_EQ(v->homeButton()->getPosition(), dressup::kHomeAt);
  d.advance(0.8);
  // The wardrobe slides 2000 to the right, off the screen, and the princess moves 300 towards the
  // place it leaves.
  EXPECT_EQ(v->wardrobe()->getPosition(), Vec2(2753, 361));
  EXPECT_EQ(v->characterLayer()->getPosition(), Vec2(300, 0));
  // What is hidden is the parent of the panel's items, not the panel node itself: DressupSetting
  // still reports visible after done, as the share test checks.
  EXPECT_FALSE(DressupSetting->item(SettingPanel::kSettings)->getParent()->isVisible()) << "the panel is hidden";
  // Taps where the wardrobe and its dresses stood do nothing now.
  const int sparkles = d.sparkles();
  for (Vec2 p : {Vec2{775, 453}, Vec2{857, 276}, Vec2{808, 590}, Vec2{587, 359}, Vec2{913, 117}}) d.tap(p);
  d.advance(0.5);
  EXPECT_EQ(d.sparkles(), sparkles);
  EXPECT_EQ(dressUPHair, 2);
  EXPECT_EQ(dressUpDress, 0);
  // Done is no substitute for completion: one used category stays one.
  EXPECT_FALSE(v->isComplete());
}

TEST(DressUpDone, ShareIsBusyForFourSecondsAndNeverSharesAPictureThatWasNotSaved) {
  Dress d;
  d.done();
  d.tap(dressup::kShareAt);
  EXPECT_TRUE(d.view()->isShareBusy());
  EXPECT_EQ(d.played("Other button.mp3"), 2);
  // Without a renderer that draws into pictures the save fails: nothing is shared, one line says so.
  EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 0);
  EXPECT_TRUE(d.driver().logged("the picture could not be saved"));
  // The buttons hidden for the capture are back.
  EXPECT_TRUE(d.view()->shareButton()->isVisible());
  EXPECT_TRUE(d.view()->backButton()->isVisible());
  EXPECT_TRUE(DressupSetting->isVisible());
  // 3.5 s is still inside the busy time and 0.6 s more makes 4.1 s, past it. The failed save keeps
  // the button busy all the same, and the ignored tap does not start the four seconds again.
  d.advance(3.5);
  d.tap(dressup::kShareAt);
  EXPECT_EQ(d.played("Other button.mp3"), 2) << "a second share within 4 s is ignored";
  d.advance(0.6);
  d.tap(dressup::kShareAt);
  EXPECT_EQ(d.played("Other button.mp3"), 3);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(d.writable()) / "Image_Save.png"));
}

/// The offscreen GLES2 renderer of the tests that read saved pictures back: one for the process.
engine::Renderer* sharedGles2() {
  // Created on first use and released from its owner, so it lives until the process ends. If
  // creation fails the pointer stays null for every later caller, which is why callers assert on
  // it.
  static engine::Gles2Renderer* gl = engine::Gles2Renderer::createHeadless(1024, 768).release();
  return gl;
}

// Compares red, green and blue separately and ignores alpha; a difference of exactly the tolerance
// still passes.
bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(DressUpDone, NeitherSavedPictureShowsTheButtonsAndBothAreSharedFromTheDataFolder) {
  Dress d;
  engine::Renderer* gl = sharedGles2();
  ASSERT_NE(gl, nullptr) << engine::Gles2Renderer::lastError();
  // This renderer can draw into pictures. Without it the save fails and nothing is shared, as the
  // previous test shows.
  d.driver().setRenderer(gl);
  const std::string saved = (std::filesystem::path(d.writable()) / "Image_Save.png").string();
  engine::PixelImage wall;
  ASSERT_TRUE(engine::readPicture(std::string(SORVELLA_ASSET_DIR) + "/DressUp_backgrounds_ipad.png", wall));
  auto showsWallAt = [&](const engine::PixelImage& pic, Vec2 p) {
    // Screen y counts up from the bottom and picture rows count down from the top, so y 718 is row
    // 50. The point's y must be above 0, since 768 would be one row past the last.
    const int x = static_cast<int>(p.x), row = 768 - static_cast<int>(p.y);
    return near(pic.at(x, row), wall.at(x, row), 24);
  };

  // The panel's own picture button, while dressing: no done button in the picture.
  d.advance(2.1);
  d.tap(SettingPanel::kCorner);
  // The panel has to finish unfolding first, because onScreen() reads the place of its picture
  // button at that moment.
  d.advance(1.1);
  d.tap(onScreen(DressupSetting->item(SettingPanel::kPicture)));
  ASSERT_EQ(d.hostCalls("SaveImageAndroidJNI"), 1);
  engine::PixelImage first;
  ASSERT_TRUE(engine::readPicture(saved, first));
  EXPECT_EQ(first.width, 1024);
  EXPECT_EQ(first.height, 768);
  // Seeing the wall where the button stands proves it was hidden for the capture; the next check
  // proves it came back.
  EXPECT_TRUE(showsWallAt(first, dressup::kDoneButton.at)) << "the done button is not in the picture";
  EXPECT_TRUE(d.view()->doneButton()->isVisible());
  d.tap(SettingPanel::kCorner);  // folded again
  d.advance(1.1);

  // The dress-up's own share after done: none of back, home, share, nor the settings corner.
  d.done();
  d.tap(dressup::kShareAt);
  // The count runs over the whole test, so 2 means one more share. Both captures go to the same
  // file, so the second picture can only be read after this one.
  ASSERT_EQ(d.hostCalls("SaveImageAndroidJNI"), 2);
  engine::PixelImage second;
  ASSERT_TRUE(engine::readPicture(saved, second));
  EXPECT_EQ(second.width, 1024);
  for (Vec2 p : {dressup::kBackAt, dressup::kHomeAt, dressup::kShareAt, SettingPanel::kCorner})
    EXPECT_TRUE(showsWallAt(second, p)) << p.x << ", " << p.y;
  // She is in it, in the middle: her dress is not the wall.
  EXPECT_FALSE(showsWallAt(second, onScreen(d.view()->worn(Hair))));
  d.driver().setRenderer(nullptr);
}

// --- the way back and home -------------------------------------------------------------------------

TEST(DressUpLeaving, HomeLeadsToTheMapAndNothingOfTheDressUpGoesOn) {
  QuietRoutes routes;
  Dress d;
  d.tapItem(Hair, 1);
  d.done();
  d.tap(dressup::kHomeAt);
  EXPECT_EQ(d.played("Other button.mp3"), 2);
  // Counted after the home click. The tap on back that follows must be ignored while the scene is
  // leaving, so this number may not grow.
  const size_t heard = d.audio().effectsPlayed().size();
  d.tap(dressup::kBackAt);
  d.advance(2);
  EXPECT_EQ(d.audio().effectsPlayed().size(), heard) << "nothing after home";
  EXPECT_EQ(d.scene<DressUp>(), nullptr);
}

TEST(DressUpLeaving, TheBackKeyRightAfterAnItemLeavesNoSoundBehind) {
  QuietRoutes routes;
  Dress d;
  d.advance(2.1);
  // The touch is driven step by step instead of with tap(), so that the lift and the back key fall
  // into the same frame. The 2.1 s before it are needed because the back key does not answer
  // during the first two seconds.
  d.driver().touchDown(d.itemAt(Necklace, 2));
  d.driver().step();
  d.driver().touchUp(d.itemAt(Necklace, 2));
  d.driver().pressBack();  // the same frame: the sparkle and praise wait for the next one
  d.driver().step();
  // Counted after the frame that handled both events, so only a sound still pending from the item
  // could raise it.
  const size_t heard = d.audio().effectsPlayed().size();
  d.advance(3);
  EXPECT_EQ(d.audio().effectsPlayed().size(), heard);
}

TEST(DressUpLeaving, ChoicesSurviveTheTripToTheMakeoverAndBack) {
  // One world carries the whole trip, so the choices pass between the scenes only through the
  // globals, just as in the game.
  makeover_test::MakeOver m;
  m.wipe();
  for (makeover::Category c : {makeover::Blush, makeover::Shadow, makeover::Lash, makeover::Brow, makeover::Lips}) {
    m.pickTool(c);
    m.tapShade(c, 3);
  }
  m.advance(0.5);
  // On to the dress-up by the panel's next button.
  m.tap(MakeupSetting->item(SettingPanel::kNext)->getPosition());
  m.advance(1.6);
  DressUp* v = m.scene<DressUp>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(whichLevel, 5);
  // The makeover's brow 3 is file 04 here, and it is file 03 again in the makeover below.
  EXPECT_EQ(v->brows()->textureName(), "DreesUp_eye_brow04.png");
  EXPECT_EQ(v->lips()->textureName(), "DreesUp_lips03.png");
  EXPECT_TRUE(v->blush()->isVisible());
  auto hands = makeover_test::Hands<makeover_test::MakeOver>{m};
  // The table counts from 0 and the choices from 1, so entry 5 is dress 6.
  hands.tap(dressup::kDresses[5].box);
  hands.tap(onScreen(v->item(Necklace, 4)));
  EXPECT_EQ(dressUpDress, 6);
  // Done, then back to the makeover: the click, 0.5 s, the fade.
  hands.tap(dressup::kDoneButton.at);
  m.advance(1.1);
  hands.tap(dressup::kBackAt);
  // The level changes with the tap, before the makeover is on the screen.
  EXPECT_EQ(whichLevel, 4);
  EXPECT_EQ(m.played("Other button.mp3"), 3);  // next, done, back
  m.advance(0.6);
  m.advance(1.6);
  MakeOverView* again = m.scene<MakeOverView>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->look(makeover::Lips)->textureName(), "MK_uselips03.png");
  EXPECT_EQ(again->look(makeover::Brow)->textureName(), "MK_eye_brow03.png");
  EXPECT_EQ(dressUpDress, 6);
  EXPECT_EQ(dressUpNecklesh, 4);
  // And on to the dress-up again: she still wears the dress and the necklace.
  m.advance(1);
  m.tap(MakeupSetting->item(SettingPanel::kNext)->getPosition());
  m.advance(1.6);
  DressUp* later = m.scene<DressUp>();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->worn(dressup::Dress)->textureName(), "DressUp_use1dress06.png");
  EXPECT_TRUE(later->worn(Necklace)->isVisible());
  EXPECT_FALSE(later->defaultOutfit()->isVisible());
}

// --- eyes ------------------------------------------------------------------------------------------

TEST(DressUpEyes, FollowTheFingerClampedAndJumpHomeOnEveryLift) {
  Dress d;
  DressUp* v = d.view();
  // Both positions are in the character layer's coordinates and are taken before the first touch,
  // as all later offsets start from them.
  const Vec2 home = v->leftEye()->getPosition(), homeRight = v->rightEye()->getPosition();
  // Far right and far down: clamped to x 414 and y 494 of the character layer.
  d.down({1000, 20});
  d.move({1010, 10});
  // An eye moves 0.0165 of the way from the left eye's home to the finger. With home at x 228 and
  // the finger clamped to 414, that is 186 * 0.0165, about 3.07. For y the limit works from below:
  // a finger under 494 counts as 494.
  const Vec2 dmax = (Vec2{414, 494} - home) * 0.0165f;
  EXPECT_NEAR(v->leftEye()->getPositionX(), home.x + dmax.x, 0.01);
  EXPECT_NEAR(v->leftEye()->getPositionY(), home.y + dmax.y, 0.01);
  // The right eye gets the offset worked out for the left one, so the two move in parallel and do
  // not converge on the finger.
  EXPECT_NEAR(v->rightEye()->getPositionX(), homeRight.x + dmax.x, 0.01);
  // Up left, unclamped: in the layer's coordinates the screen point (100, 700) is (−3, 700).
  d.move({100, 700});
  // Undoes the layer's squeeze: 512 - 412 / 0.8 = -3. The eye then moves (-3 - 228) * 0.0165,
  // about 3.81 to the left.
  const Vec2 inLayer{512 + (100 - 512) / 0.8f, 700};
  const Vec2 dd = (inLayer - home) * 0.0165f;
  EXPECT_NEAR(v->leftEye()->getPositionX(), home.x + dd.x, 0.01);
  EXPECT_NEAR(v->leftEye()->getPositionY(), home.y + dd.y, 0.01);
  d.up({100, 700});
  // Compared exactly and with no advance after the lift: the eyes are set back to their start at
  // once, not eased there.
  EXPECT_EQ(v->leftEye()->getPosition(), home);
  EXPECT_EQ(v->rightEye()->getPosition(), homeRight);
}
