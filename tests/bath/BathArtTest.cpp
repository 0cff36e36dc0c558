// The bath as a child sees it, read from the drawn frame: the shampoo and its foam sit on her hair,
// her arm and leg belong to her, the foam heaps and the flowers lie in the tub and the flowers sink
// when it drains, the shower is in view and its pointer beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BathHarness.h"
#include "DrawnScene.h"

using bath_test::Bath;
using game_test::drawn;
using game_test::DrawnScene;
using game_test::gap;

namespace {

const std::set<std::string> kHairPictures = {"hair1.png", "hair2.png", "hair3.png"};

/// The share of the opaque points of every call of `picture` under which the frame shows her hair.
double shareOverHair(const DrawnScene& frame, const std::string& picture, int* points = nullptr) {
  int total = 0, hair = 0;
  for (int call : frame.callsOf(picture)) {
    for (const engine::Vec2& p : frame.opaquePoints(call)) {
      const auto under = frame.topAt(p, call, [&](const std::string& t) { return t == picture; });
      ++total;
      hair += under && kHairPictures.count(under->picture);
    }
  }
  if (points) *points = total;
  return total ? static_cast<double>(hair) / total : 0;
}

bool skin(engine::Color4B c) {
  return std::abs(c.r - 255) <= 20 && std::abs(c.g - 220) <= 25 && std::abs(c.b - 196) <= 30;
}

/// Skin points of call `i` at the edge of its picture's opaque part (a cut-off end: skin with no
/// outline) that nothing drawn later covers.
int visibleCutEnds(const DrawnScene& frame, int i) {
  int cut = 0;
  for (const engine::Vec2& p : frame.opaquePoints(i, 1)) {
    const auto t = frame.texelAt(i, p);
    if (!t || !skin(*t)) continue;
    bool edge = false;
    for (engine::Vec2 d : {engine::Vec2{1.5f, 0}, engine::Vec2{-1.5f, 0}, engine::Vec2{0, 1.5f}, engine::Vec2{0, -1.5f}}) {
      const auto n = frame.texelAt(i, p + d);
      edge = edge || !n || n->a < DrawnScene::kSeen;
    }
    if (!edge) continue;
    const auto top = frame.topAt(p);
    cut += top && top->call == i;
  }
  return cut;
}

}  // namespace

TEST(BathArt, TheShampooBlobAndTheHeadFoamSitOnHerHair) {
  Bath bath;
  bath.playUpTo(5);
  bath.dropShampoo();
  int points = 0;
  EXPECT_GE(shareOverHair(drawn(bath), "BV_Shampoo1.png", &points), 0.9) << "the shampoo blob";
  EXPECT_GT(points, 100);

  bath.rubFoam();
  ASSERT_TRUE(bath.view()->foamComplete());
  const DrawnScene frame = drawn(bath);
  ASSERT_EQ(frame.callsOf("bubble_bath.png").size(), static_cast<size_t>(bath::kFoamCount));
  EXPECT_GE(shareOverHair(frame, "bubble_bath.png", &points), 0.9) << "the head foam";
  EXPECT_GT(points, 1000);
}

TEST(BathArt, HerArmAndLegBelongToHerAndShowNoCutEnd) {
  Bath bath;
  const DrawnScene frame = drawn(bath);
  const std::vector<int> hand = frame.callsOf("BV_charhand.png"), leg = frame.callsOf("BV_charleg.png");
  ASSERT_EQ(hand.size(), 1u);
  ASSERT_EQ(leg.size(), 1u);
  // The arm reaches her: its opaque part meets the box of the princess's own drawing.
  const engine::Rect her = bath.view()->princess()->boundingBox();
  EXPECT_TRUE(frame.opaqueBox(hand[0]).intersectsRect(her))
      << "the arm lies " << gap(frame.opaqueBox(hand[0]), her) << " units from her";
  EXPECT_LE(visibleCutEnds(frame, hand[0]), 3) << "the arm ends in a cut";
  EXPECT_LE(visibleCutEnds(frame, leg[0]), 3) << "the leg ends in a cut";
}

TEST(BathArt, TheFoamHeapsLieInTheTubNotOnTheWall) {
  // The heaps breathe about their centres: look at them small, large and on the way back.
  for (double at : {0.0, 1.9, 3.0}) {
    Bath bath;
    bath.advance(at);
    const DrawnScene frame = drawn(bath);
    const std::vector<int> tub = frame.callsOf("BV_TABbackgrounds_ipad.png"), water = frame.callsOf("bath_water.png");
    ASSERT_EQ(tub.size(), 1u);
    ASSERT_EQ(water.size(), 1u);
    std::vector<int> heaps = frame.callsOf("BV_bubble_bath1.png");
    for (int i : frame.callsOf("BV_bubble_bath.png")) heaps.push_back(i);
    ASSERT_EQ(heaps.size(), std::size(bath::kTubFoam) + 1);
    for (int heap : heaps) {
      // Every point of the heap on the screen has the tub or its water behind it, not the wall.
      int shown = 0, onWall = 0;
      float highest = 0;
      for (const engine::Vec2& p : frame.opaquePoints(heap)) {
        if (p.x < 0 || p.x > 1024 || p.y < 0 || p.y > 768) continue;
        ++shown;
        const auto inTub = [&](int call) {
          const auto t = frame.texelAt(call, p);
          return t && t->a >= DrawnScene::kSeen;
        };
        if (!inTub(tub[0]) && !inTub(water[0])) {
          ++onWall;
          highest = std::max(highest, p.y);
        }
      }
      EXPECT_GT(shown, 2000) << frame.calls()[static_cast<size_t>(heap)].texture << " at " << at << " s";
      EXPECT_EQ(onWall, 0) << frame.calls()[static_cast<size_t>(heap)].texture << " at " << at << " s: " << onWall
                           << " points on the wall, up to y " << highest;
    }
  }
}

TEST(BathArt, TheFlowersLandInTheWaterAndSinkWhenItDrains) {
  Bath bath;
  bath.dropFlowers();
  const DrawnScene frame = drawn(bath);
  const std::vector<int> water = frame.callsOf("bath_water.png");
  ASSERT_EQ(water.size(), 1u);
  const engine::Rect pool = frame.opaqueBox(water[0]);
  std::vector<float> landed;
  for (int k = 0; k < bath::kFlowerCount; ++k) {
    const engine::Rect box = bath.view()->flower(k)->boundingBox();
    const engine::Vec2 at{box.midX(), box.midY()};
    landed.push_back(at.y);
    EXPECT_TRUE(pool.containsPoint(at)) << "flower " << k + 1 << " lands at " << at.x << ", " << at.y
                                        << " outside the water";
    EXPECT_GE(box.minX(), 0) << "flower " << k + 1 << " hangs off the screen's left edge";
  }

  bath.playUpTo(8);
  std::vector<float> before;
  for (int k = 0; k < bath::kFlowerCount; ++k) before.push_back(bath.view()->flower(k)->getPositionY());
  bath.tap(Bath::kDrain);
  bath.advance(1.9);
  for (int k = 0; k < bath::kFlowerCount; ++k) {
    const engine::Vec2 at = bath.view()->flower(k)->getPosition();
    EXPECT_LT(at.y, before[static_cast<size_t>(k)]) << "flower " << k + 1 << " rises as the tub drains";
    EXPECT_TRUE(pool.containsPoint(at)) << "flower " << k + 1 << " leaves the water at " << at.x << ", " << at.y;
  }
}

TEST(BathArt, TheShowerIsInViewAndItsPointerStandsBesideIt) {
  Bath bath;
  const DrawnScene start = drawn(bath);
  const std::vector<int> icon = start.callsOf("BV_Tool_shower_icone.png");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_GE(start.visibleShare(icon[0]), 0.8) << "the faucet hides the shower";

  bath.playUpTo(4);
  ASSERT_EQ(bath.view()->tool(bath::Shower)->getOpacity(), bath::kLit);
  const DrawnScene lit = drawn(bath);
  const std::vector<int> shower = lit.callsOf("BV_Tool_shower_icone.png"), pointer = lit.callsOf("Tindel Hand.png");
  ASSERT_EQ(shower.size(), 1u);
  ASSERT_FALSE(pointer.empty());
  EXPECT_LE(gap(lit.opaqueBox(pointer[0]), lit.opaqueBox(shower[0])), 30) << "the pointer stands away from the shower";
}
