// The balloon show as a child sees it, read from the drawn frames: no string is left hanging in the
// air once its balloon has burst, and no string is drawn over the princess.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DrawnScene.h"
#include "PartyHarness.h"

using game_test::drawn;
using game_test::DrawnScene;
using party_test::Party;

namespace {

const std::set<std::string> kWholeBalloons = {"P4_orange.png", "P4_pink.png", "P4_lovender.png"};
const std::set<std::string> kBalloonShow = {"P4_orange.png",       "P4_pink.png",      "P4_lovender.png",
                                            "P4_orange-blast.png", "P4_pink-blast.png", "P4_lovender-blast.png",
                                            "P4_balloon-rope.png"};
/// Her pictures: the princess's skeleton over the sprite-built girl in the tub (body, face, hands).
bool isHer(const std::string& picture) {
  return picture == "swimming view.png" || picture == "girl_body.png" || picture.rfind("P4G_", 0) == 0;
}
/// A balloon, whole or bursting at half as big again, lies within this of its middle: anything of
/// the show drawn further out is its string.
constexpr float kBalloonReach = 60;

/// How many calls of the pictures in `names` show any pixel a child would see.
int showing(const DrawnScene& frame, const std::set<std::string>& names) {
  int n = 0;
  for (size_t i = 0; i < frame.calls().size(); ++i)
    if (names.count(frame.calls()[i].texture) && !frame.opaquePoints(static_cast<int>(i), 3).empty()) ++n;
  return n;
}

/// The middle of a balloon on the screen.
engine::Vec2 middle(const engine::Sprite* b) {
  const engine::Size s = b->getContentSize();
  return b->convertToWorldSpace({s.width / 2, s.height / 2});
}

}  // namespace

TEST(PartyBalloonArt, NoStringHangsInTheAirOnceItsBalloonHasGone) {
  Party p;
  p.advance(0.5);
  p.tap(party::Balloons);
  const double start = p.driver().time();
  while (p.driver().time() - start < 4.5) {  // past the strings' own 4 s
    p.advance(0.1);
    const DrawnScene frame = drawn(p);
    const int balloons = showing(frame, kWholeBalloons);
    const int strings = showing(frame, {"P4_balloon-rope.png"});
    EXPECT_LE(strings, balloons) << p.driver().time() - start << " s into the show: " << strings << " strings drawn, "
                                 << balloons << " balloons still whole";
  }
  EXPECT_EQ(showing(drawn(p), kBalloonShow), 0) << "the show leaves nothing of itself behind";
}

TEST(PartyBalloonArt, TheStringsStayClearOfThePrincess) {
  Party p;
  p.advance(0.5);
  p.tap(party::Balloons);
  const double start = p.driver().time();
  for (double at : {0.3, 1.2, 1.9, 2.5, 2.9}) {  // all three up, then the orange one alone
    p.advance(start + at - p.driver().time());
    const DrawnScene frame = drawn(p);
    std::vector<engine::Vec2> middles;
    for (int i = 0; i < 3; ++i) middles.push_back(middle(p.view()->balloon(i)));
    std::set<std::pair<float, float>> over;
    for (int call = 0; call < static_cast<int>(frame.calls().size()); ++call) {
      if (!isHer(frame.calls()[static_cast<size_t>(call)].texture)) continue;
      for (const engine::Vec2& q : frame.opaquePoints(call, 2)) {
        const auto top = frame.topAt(q);
        if (!top || !kBalloonShow.count(top->picture)) continue;
        bool onABalloon = false;
        for (const engine::Vec2& m : middles) onABalloon |= q.distance(m) <= kBalloonReach;
        if (onABalloon) continue;
        over.insert({q.x, q.y});
      }
    }
    EXPECT_TRUE(over.empty()) << at << " s into the show: a string is drawn over her at " << over.size()
                              << " points, the first at (" << over.begin()->first << ", " << over.begin()->second
                              << ")";
  }
}
