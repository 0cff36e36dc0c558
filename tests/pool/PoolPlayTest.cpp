// The pool played as a child plays it: wishes drawn by their rule, the drink dragged to her mouth
// (or let go short), the floats she swims to (the ball tapped anywhere on it), the drink tapped
// while she is in the water (her bubble fading with her), the completion at three, the chatter that
// keeps quiet while touch is off, and the lift logged for layout work.
#include <gtest/gtest.h>

#include <set>

#include "PoolHarness.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/HeadlessDriver.h"
#include "pool/Pool_View.h"
#include "shell/GameGlobals.h"

namespace {

using engine::Vec2;
using pool_test::Pool;

TEST(PoolWishes, ThreeDifferentWishesInAnOrderTheDrawingRuleAllows) {
  std::set<std::vector<int>> orders;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Pool pool(seed);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(pool.view->currentWish(), 0);
      pool.grantCurrent();
      pool.advance(5.2);
    }
    const std::vector<int> w = {pool.view->wish(0), pool.view->wish(1), pool.view->wish(2)};
    EXPECT_EQ(std::set<int>(w.begin(), w.end()).size(), 3u);
    if (w[0] == 2) {
      EXPECT_EQ(w[1], 1) << "after the tube comes the drink";
    }
    orders.insert(w);
    EXPECT_EQ(pool.view->grantedWishes(), 3);
  }
  // The rule allows five of the six orders: never tube, ball, drink.
  EXPECT_EQ(orders.count({2, 3, 1}), 0u);
  EXPECT_GE(orders.size(), 4u);
}

TEST(PoolWishes, CompletionAtThreeOpensThePanelWithItsLineAndBurstAndPlayGoesOn) {
  Pool pool(3);
  for (int i = 0; i < 3; ++i) {
    pool.grantCurrent();
    pool.advance(5.2);
  }
  EXPECT_EQ(pool.effectsPlayed("HAVING GOOD TIME .mp3"), 1);
  EXPECT_EQ(pool.effectsPlayed("ENDING PARTTICLE.mp3"), 1);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(pool.view->bubble(n)->isVisible());
  // Play goes on without bubbles.
  pool.tap(Pool::kTube);
  pool.advance(3);
  EXPECT_EQ(pool.view->place(), 1);
  EXPECT_EQ(pool.effectsPlayed("HAVING GOOD TIME .mp3"), 1);
}

TEST(PoolTouch, NothingAnswersDuringTheFirstFiveSeconds) {
  Pool pool(1, false);
  pool.advance(0.5);
  pool.tap(Pool::kBall);
  pool.tap(Pool::kDrink);
  EXPECT_EQ(pool.view->place(), 0);
  EXPECT_EQ(pool.view->drinkStep(), 1);
  EXPECT_EQ(pool.effectsPlayed("tap button.mp3"), 0);
  EXPECT_TRUE(pool.view->bubble(pool.view->currentWish())->getScale() > 0) << "the first wish shows at 0.3 s";
}

TEST(PoolDrink, LetGoShortGoesBackToTheTableAndTheHandBeckonsAgain) {
  Pool pool;
  pool.carryDrink(Pool::kShort);
  EXPECT_EQ(pool.view->drinkStep(), 3);
  EXPECT_TRUE(pool.view->drinkOnTable()->isVisible());
  EXPECT_EQ(pool.view->drinkOnTable()->getOpacity(), 255);
  EXPECT_EQ(pool.view->drinkInHand()->getOpacity(), 0);
  EXPECT_EQ(pool.view->hintHand()->getOpacity(), 255);
  EXPECT_GT(pool.view->hintHand()->numberOfRunningActions(), 0);
  EXPECT_EQ(pool.effectsPlayed("juice sip.mp3"), 0);
  EXPECT_TRUE(pool.view->isReady());
}

TEST(PoolDrink, AtHerMouthSheDrinksAndTheDrinkWishIsGranted) {
  Pool pool(1);
  const int wish = pool.view->currentWish();
  pool.carryDrink(Pool::kMouth);
  EXPECT_FALSE(pool.view->isReady());
  EXPECT_FALSE(pool.view->isTouchEnabled());
  pool.advance(2.5);
  EXPECT_EQ(pool.effectsPlayed("juice sip.mp3"), 1);
  EXPECT_EQ(pool.effectsPlayed("GLARES.mp3"), 1);
  EXPECT_TRUE(pool.view->isReady());
  EXPECT_EQ(pool.view->grantedWishes(), wish == 1 ? 1 : 0);
}

TEST(PoolFloats, AFloatNotWishedForMakesHerSwimButGrantsNothing) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    Pool pool(seed);
    if (pool.view->currentWish() == 3) continue;  // wants the ball: try the next visit
    pool.tap(Pool::kBall);
    EXPECT_EQ(pool.view->floatInUse(), 1);
    EXPECT_FALSE(pool.view->floatsOpen());
    pool.advance(2.6);
    EXPECT_EQ(pool.view->place(), 1);
    EXPECT_EQ(pool.view->grantedWishes(), 0);
    EXPECT_EQ(pool.effectsPlayed("jump in water.mp3"), 1);
    EXPECT_EQ(pool.effectsPlayed("water tube & Ball pick.mp3"), 1);
    return;
  }
  FAIL() << "no visit wished for something other than the ball";
}

TEST(PoolFloats, TheDrinkTappedInTheWaterBringsHerBackToTheChair) {
  Pool pool;
  pool.tap(Pool::kTube);
  pool.advance(3.6);
  ASSERT_EQ(pool.view->place(), 1);
  pool.tap(Pool::kDrink);
  EXPECT_EQ(pool.view->place(), 2);
  pool.advance(0.8);
  EXPECT_EQ(pool.view->head()->getPosition(), Vec2(743, 491));
  EXPECT_EQ(pool.view->head()->getOpacity(), 255);
  pool.carryDrink(Pool::kMouth);
  pool.advance(3);
  EXPECT_EQ(pool.effectsPlayed("juice sip.mp3"), 1) << "the drink is then dragged as usual";
}

// Tapped in the water, the drink only brings her out: touch is off before its lift comes, so the
// drink must not stay in the finger and eat the next tap on a float.
TEST(PoolFloats, AfterTheDrinkTappedInTheWaterTheNextFloatTapMakesHerSwim) {
  Pool pool;
  pool.tap(Pool::kTube);
  pool.advance(3.6);
  ASSERT_EQ(pool.view->place(), 1);
  pool.tap(Pool::kDrink);
  pool.advance(1);
  ASSERT_TRUE(pool.view->isTouchEnabled());
  const int jumps = pool.effectsPlayed("jump in water.mp3");
  pool.tap(Pool::kBall);
  EXPECT_EQ(pool.effectsPlayed("jump in water.mp3"), jumps + 1) << "the first tap on the ball is answered";
  EXPECT_EQ(pool.view->floatInUse(), 1);
  // A finger moved anywhere afterwards carries nothing.
  pool.advance(3);
  pool.down({300, 300});
  pool.move(Pool::kMouth);
  pool.up(Pool::kMouth);
  EXPECT_EQ(pool.view->drinkInHand()->getPosition(), Vec2(847, 481));
  pool.advance(2);
  EXPECT_EQ(pool.effectsPlayed("juice sip.mp3"), 0);
}

// The ball (84 across, its middle at (620, 221)) answers a tap anywhere on it, before and after a
// drink; the water just above it does not.
TEST(PoolFloats, TheBallAnswersATapAnywhereOnIt) {
  struct Case {
    const char* where;
    Vec2 tap;
    bool afterADrink;
    bool swims;
  };
  const Case cases[] = {
      {"its middle", {620, 221}, false, true},
      {"its left edge", {582, 221}, false, true},
      {"its right edge", {658, 221}, false, true},
      {"its bottom", {620, 183}, false, true},
      {"its top", {620, 259}, false, true},
      {"its middle, after a drink", {620, 221}, true, true},
      {"its bottom, after a drink", {620, 183}, true, true},
      {"the water above it", {620, 272}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Pool pool;
    if (c.afterADrink) {
      pool.carryDrink(Pool::kMouth);
      pool.advance(3);
      ASSERT_TRUE(pool.view->isReady());
    }
    pool.tap(c.tap);
    EXPECT_EQ(pool.view->floatInUse(), c.swims ? 1 : 0);
    EXPECT_EQ(pool.effectsPlayed("jump in water.mp3"), c.swims ? 1 : 0);
  }
}

// Out of the water she is gone for 0.3 s before she sits on the chair again: the wish on her head
// goes with her and comes back with her.
TEST(PoolFloats, LeavingTheWaterHerBubbleFadesWithHerHead) {
  Pool pool;
  pool.tap(Pool::kTube);
  pool.advance(3.6);
  ASSERT_EQ(pool.view->place(), 1);
  engine::Sprite* bubble = pool.view->bubble(pool.view->currentWish());
  ASSERT_GT(bubble->getScale(), 1);
  pool.tap(Pool::kDrink);
  EXPECT_EQ(pool.view->head()->getOpacity(), 0);
  EXPECT_EQ(bubble->getOpacity(), 0) << "the bubble floats on alone";
  pool.advance(0.35);
  EXPECT_EQ(pool.view->head()->getOpacity(), 255);
  EXPECT_EQ(bubble->getOpacity(), 255);
  EXPECT_EQ(bubble->getPosition(), pool::kBubbleAt) << "on her right again, on the chair";
  EXPECT_FALSE(bubble->isFlipX());
}

TEST(PoolTouch, TheLiftIsLoggedWhereTheFingerLeft) {
  Pool pool;
  pool.carryDrink(Pool::kShort);
  EXPECT_TRUE(pool.driver().logged("posx == 980 and posy== 200"));
}

TEST(PoolChatter, KeepsQuietWhileTouchIsOff) {
  Pool pool(1, false);
  pool.advance(4.9);
  const int before = static_cast<int>(pool.audio().effectsPlayed().size());
  EXPECT_EQ(before, 3) << "only the two opening effects and the hint's line";
  pool.advance(12);
  EXPECT_GT(static_cast<int>(pool.audio().effectsPlayed().size()), before) << "and speaks once touch is on";
}

}  // namespace
