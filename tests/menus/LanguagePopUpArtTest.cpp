// The language pop-up as drawn: the board's heading and its decorations stay in view, every button
// lies on the board's plain fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DrawnScene.h"
#include "MenusHarness.h"

using namespace menus_test;

namespace {

/// The board's own fill (a soft pink, lightly shaded); the heading, borders and stars are not.
bool plainBoard(engine::Color4B c) {
  const int lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
  return lo >= 200 && hi - lo <= 40;
}

}  // namespace

TEST(LanguagePopUpArt, EveryLanguageButtonLiesOnThePlainBoardBelowItsHeading) {
  MenusGame game;
  game.launch();
  game.advance(2.1);
  game.driver().tap({50, 710});
  game.advance(0.5);
  const game_test::DrawnScene frame(game.driver().recorder());
  const std::vector<int> board = frame.callsOf("PopUp_Box.png");
  ASSERT_EQ(board.size(), 1u);
  int buttons = 0;
  for (int id = 0; id <= 10; ++id) {
    const std::string picture = "Language_" + std::to_string(id) + ".png";
    const std::vector<int> calls = frame.callsOf(picture);
    ASSERT_EQ(calls.size(), 1u) << picture;
    ++buttons;
    int covered = 0, total = 0;
    for (const engine::Vec2& p : frame.opaquePoints(calls[0])) {
      const auto under = frame.texelAt(board[0], p);
      ASSERT_TRUE(under.has_value()) << picture << " reaches off the board at " << p.x << ", " << p.y;
      ++total;
      covered += !plainBoard(*under);
    }
    EXPECT_GT(total, 0) << picture;
    EXPECT_EQ(covered, 0) << picture << " covers " << covered << " of its " << total
                          << " points over the board's heading or decorations";
  }
  EXPECT_EQ(buttons, 11);
}
