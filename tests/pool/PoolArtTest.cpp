// The pool as a child sees it, read from the drawn frame: on the deck chair she lies along its seat,
// and the chair stands on the deck, not in the water; at a float her body floats under her head
// with her legs under the water; the ball in her arms is the size of the ball on the water; the
// glass on the table stands clear of her leg; wherever she is, her wish floats beside her head,
// clear of the beckoning hint hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrawnScene.h"
#include "PoolHarness.h"
#include "engine/render/Sprite.h"

using game_test::drawn;
using game_test::DrawnScene;
using game_test::gap;
using pool_test::Pool;

namespace {

/// The pool's rim: the water lies below this line of the poolside.
constexpr float kRim = 340;
/// The head skeleton's atlas page.
constexpr const char* kHeadPage = "swimming view.png";

int onlyCall(const DrawnScene& frame, const std::string& picture) {
  const std::vector<int> calls = frame.callsOf(picture);
  EXPECT_EQ(calls.size(), 1u) << picture;
  return calls.empty() ? -1 : calls[0];
}

engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
  if (a.size.width <= 0) return b;
  if (b.size.width <= 0) return a;
  const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

/// The ball's yellow panel: its top wedge, which neither her arms nor the water cover.
bool ballYellow(engine::Color4B c) { return c.r >= 225 && c.g >= 190 && c.b <= 130; }

/// How wide the ball's yellow panel shows in call `i`, counting only where that call is on top.
float yellowWidth(const DrawnScene& frame, int i) {
  float x0 = 1e9f, x1 = -1e9f;
  for (const engine::Vec2& p : frame.opaquePoints(i, 1)) {
    const auto top = frame.topAt(p);
    if (!top || top->call != i || !ballYellow(top->texel)) continue;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
  }
  return x1 - x0;
}

}  // namespace

TEST(PoolArt, TheBallInHerArmsIsTheBallThatFloats) {
  Pool pool;
  const DrawnScene before = drawn(pool);
  const int floating = onlyCall(before, pool::kBall);
  ASSERT_GE(floating, 0);
  // The floating ball pulses; its width at scale 1.
  const float onWater = yellowWidth(before, floating) / pool.view->ball()->getScaleX();
  ASSERT_GT(onWater, 10) << "the floating ball shows its yellow panel";

  pool.tap(Pool::kBall);
  pool.advance(3.6);
  ASSERT_EQ(pool.view->place(), 1) << "she is at the ball";
  const DrawnScene at = drawn(pool);
  const int body = onlyCall(at, pool::kBallStop.arrivalFrame);
  ASSERT_GE(body, 0);
  const float inArms = yellowWidth(at, body);
  EXPECT_NEAR(inArms / onWater, 1.0, 0.15) << "in her arms the ball is " << inArms << " units wide, on the water "
                                           << onWater;
}

TEST(PoolArt, TheGlassOnTheTableStandsClearOfHerLeg) {
  // Through a whole pulse of the drink (0.6 s), none of the glass is covered by her: the picture's
  // own white coaster may tuck behind her shin, the juice may not.
  Pool pool;
  int covered = 0, glass = 0;
  for (int i = 0; i < 12; ++i) {
    pool.advance(0.05 - 1.0 / 60);
    const DrawnScene frame = drawn(pool);
    const int drink = onlyCall(frame, pool::kDrinkOnTable);
    ASSERT_GE(drink, 0);
    for (const engine::Vec2& p : frame.opaquePoints(drink)) {
      const auto t = frame.texelAt(drink, p);
      if (!t || (t->r >= 200 && t->g >= 200 && t->b >= 200) || t->b >= 190) continue;  // the coaster
      ++glass;
      const auto top = frame.topAt(p);
      covered += top && top->picture.rfind("chair-body", 0) == 0;
    }
  }
  ASSERT_GT(glass, 1000) << "the glass is drawn";
  EXPECT_EQ(covered, 0) << "her leg covers the glass at " << covered << " of " << glass << " points";
}

TEST(PoolArt, OnTheChairSheLiesAlongItsSeatAndTheChairStandsOnTheDeck) {
  Pool pool;
  const DrawnScene frame = drawn(pool);
  const int chair = onlyCall(frame, pool::kChairBack), body = onlyCall(frame, pool::kBody);
  ASSERT_GE(chair, 0);
  ASSERT_GE(body, 0);
  const engine::Rect chairBox = frame.opaqueBox(chair), bodyBox = frame.opaqueBox(body);
  EXPECT_GT(chairBox.minY(), kRim) << "the chair's foot stands in the pool";

  // She lies on the chair: under (nearly) every opaque point of her body the chair shows; only
  // her elbow, folded behind her head, may stick out beside the backrest.
  const std::vector<engine::Vec2> points = frame.opaquePoints(body);
  ASSERT_GT(points.size(), 500u);
  int onChair = 0;
  for (const engine::Vec2& p : points) {
    const auto under = frame.texelAt(chair, p);
    onChair += under && under->a >= DrawnScene::kSeen;
  }
  EXPECT_GE(static_cast<double>(onChair) / static_cast<double>(points.size()), 0.95);

  // Her legs run along the seat to its foot end, on the deck side of the rim.
  EXPECT_GT(bodyBox.minY(), kRim) << "her feet hang over the water";
  EXPECT_LT(bodyBox.minY() - chairBox.minY(), 0.1f * chairBox.size.height)
      << "her feet stop " << bodyBox.minY() - chairBox.minY() << " units short of the chair's foot";
}

TEST(PoolArt, AtAFloatHerBodyFloatsUnderHerHeadWithHerLegsUnderTheWater) {
  struct Case {
    const char* name;
    engine::Vec2 tap;
    const char* picture;
  };
  for (const Case& c : {Case{"ball", Pool::kBall, pool::kBallStop.arrivalFrame},
                        Case{"tube", Pool::kTube, pool::kTubeStop.arrivalFrame}}) {
    SCOPED_TRACE(c.name);
    Pool pool;
    pool.tap(c.tap);
    pool.advance(3.6);
    ASSERT_EQ(pool.view->place(), 1) << "she is in the water";
    const DrawnScene frame = drawn(pool);
    const int body = onlyCall(frame, c.picture);
    ASSERT_GE(body, 0);
    engine::Rect head;
    for (int call : frame.callsOf(kHeadPage)) head = unite(head, frame.opaqueBox(call));
    ASSERT_GT(head.size.width, 0) << "her head is drawn";

    // Her body meets her head, right under it.
    const engine::Rect bodyBox = frame.opaqueBox(body);
    EXPECT_LE(gap(bodyBox, head), 4) << "her body floats " << gap(bodyBox, head) << " units from her head";
    EXPECT_NEAR(bodyBox.midX(), head.midX(), 0.2f * head.size.width) << "her body is not under her head";

    // Her legs are seen through the water: nothing solid in the lowest sixth of her picture.
    const engine::Rect drawnBox = frame.calls()[static_cast<size_t>(body)].bounds();
    const float low = drawnBox.minY() + drawnBox.size.height / 6;
    int solid = 0;
    for (const engine::Vec2& p : frame.opaquePoints(body)) {
      if (p.y >= low) continue;
      const auto t = frame.texelAt(body, p);
      solid += t && t->a >= 230;
    }
    EXPECT_EQ(solid, 0) << "her legs stand out of the water";
  }
}

TEST(PoolArt, HerWishFloatsBesideHerHeadClearOfTheBeckoningHand) {
  struct Case {
    const char* name;
    engine::Vec2 tap;  // the float she swims to; none: she stays on the chair
  };
  for (const Case& c : {Case{"on the chair", {}}, Case{"at the ball", Pool::kBall}, Case{"in the tube", Pool::kTube}}) {
    SCOPED_TRACE(c.name);
    Pool pool(2);  // she wishes for the drink first: a swim grants nothing, the bubble stays
    if (c.tap.x > 0) {
      pool.tap(c.tap);
      pool.advance(3.6);
      ASSERT_EQ(pool.view->place(), 1);
    }
    const std::string bubble = "popup_popup0" + std::to_string(pool.view->currentWish()) + ".png";
    // Through one whole beckon of the hand (1 s), a frame in every six.
    for (int i = 0; i < 10; ++i) {
      pool.advance(0.1 - 1.0 / 60);
      const DrawnScene frame = drawn(pool);
      const int wish = onlyCall(frame, bubble), hand = onlyCall(frame, pool::kHintHand);
      ASSERT_GE(wish, 0);
      ASSERT_GE(hand, 0);
      engine::Rect head;
      for (int call : frame.callsOf(kHeadPage)) head = unite(head, frame.opaqueBox(call));
      const engine::Rect wishBox = frame.opaqueBox(wish);
      EXPECT_GT(gap(wishBox, frame.opaqueBox(hand)), 0) << "the hand covers her wish";
      EXPECT_LE(gap(wishBox, head), 20) << "her wish floats " << gap(wishBox, head) << " units from her head";
    }
  }
}
