// The makeover as a child sees it, read from the drawn frame: every row of shade buttons shows five
// separate choices in the panel: each big enough to read, standing in its well, apart from its
// neighbours.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DrawnScene.h"
#include "MakeOverHarness.h"

using game_test::DrawnScene;
using makeover::Category;
using makeover_test::MakeOver;

namespace {

std::string numbered(const char* pattern, int n) {
  std::string s = pattern;
  s.replace(s.find("%d"), 2, std::to_string(n));
  return s;
}

class MakeOverShadeRow : public testing::TestWithParam<Category> {};

std::string rowName(const testing::TestParamInfo<Category>& i) {
  constexpr const char* kNames[] = {"Foundation", "EyeShadow", "Eyelash", "Eyebrow", "Lips"};
  return kNames[i.param];
}

}  // namespace

TEST_P(MakeOverShadeRow, ShowsFiveSeparateButtonsWithAClearGap) {
  const Category row = GetParam();
  MakeOver m;
  m.wipe();
  if (row != makeover::Blush) m.pickTool(row);
  m.advance(0.5);
  const DrawnScene frame = game_test::drawn(m);

  std::vector<engine::Rect> boxes;
  for (int n = 1; n <= makeover::kShadeCount; ++n) {
    const std::string picture = numbered(makeover::kLooks[row].button, n);
    const std::vector<int> calls = frame.callsOf(picture);
    ASSERT_EQ(calls.size(), 1u) << picture;
    const engine::Rect box = frame.opaqueBox(calls[0]);
    EXPECT_GE(box.size.width, 60) << picture << " is too small to read as a choice";
    // Its drawing stands on the button's place, in the panel's well there.
    const engine::Vec2 at = makeover_test::onScreen(m.view()->shadeButton(row, n));
    EXPECT_NEAR(box.midX(), at.x, 8) << picture;
    EXPECT_NEAR(box.midY(), at.y, 8) << picture;
    boxes.push_back(box);
  }
  // Left to right, each button's drawing ends well before the next one's begins.
  for (size_t k = 0; k + 1 < boxes.size(); ++k)
    EXPECT_GE(boxes[k + 1].minX() - boxes[k].maxX(), 12)
        << "buttons " << k + 1 << " and " << k + 2 << " touch or overlap: " << boxes[k].minX()
        << ".." << boxes[k].maxX() << " and " << boxes[k + 1].minX() << ".." << boxes[k + 1].maxX();
}

INSTANTIATE_TEST_SUITE_P(Rows, MakeOverShadeRow,
                         testing::Values(makeover::Blush, makeover::Shadow, makeover::Lash, makeover::Brow,
                                         makeover::Lips),
                         rowName);
