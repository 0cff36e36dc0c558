// The makeover as a child sees it, read from the drawn frame: every row of shade buttons shows five
// separate choices in the panel: each big enough to read, standing in its well, apart from its
// neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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

// --- the look on her face ------------------------------------------------------------------------

namespace {

/// A colour as the eye tells colours apart (CIE L*a*b*, D65).
struct Lab {
  double l = 0, a = 0, b = 0;
  /// How different `o` looks from this colour (CIE 1994: a change of colourfulness counts for less
  /// the more colourful this one is already, as the eye sees it).
  double to(const Lab& o) const {
    const double c1 = std::hypot(a, b), c2 = std::hypot(o.a, o.b);
    const double dl = l - o.l, dc = c1 - c2;
    const double dh2 = std::max(0.0, (a - o.a) * (a - o.a) + (b - o.b) * (b - o.b) - dc * dc);
    const double sc = 1 + 0.045 * c1, sh = 1 + 0.015 * c1;
    return std::sqrt(dl * dl + dc * dc / (sc * sc) + dh2 / (sh * sh));
  }
};

Lab lab(double r, double g, double b) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  r = lin(r), g = lin(g), b = lin(b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

/// The colour the frame shows at `p`: every call's pixel there laid over the ones before.
Lab shownAt(const DrawnScene& frame, engine::Vec2 p) {
  double r = 0, g = 0, b = 0;
  for (int i = 0; i < static_cast<int>(frame.calls().size()); ++i) {
    const auto t = frame.texelAt(i, p);
    if (!t || t->a == 0) continue;
    const double a = t->a / 255.0;
    r = r * (1 - a) + t->r / 255.0 * a, g = g * (1 - a) + t->g / 255.0 * a, b = b * (1 - a) + t->b / 255.0 * a;
  }
  return lab(r, g, b);
}

/// Two colours a child tells apart at a glance.
constexpr double kSeenDifference = 12;

/// What a look changes on her face: the points (1 unit apart, in `box`) where `after` shows a colour
/// a child tells from `before`'s, and the mean colour `after` shows there.
struct Change {
  int points = 0;
  Lab mean;
};
Change change(const DrawnScene& before, const DrawnScene& after, const engine::Rect& box) {
  Change c;
  for (float y = std::floor(box.minY()); y <= box.maxY(); ++y)
    for (float x = std::floor(box.minX()); x <= box.maxX(); ++x) {
      const Lab now = shownAt(after, {x, y});
      if (shownAt(before, {x, y}).to(now) < kSeenDifference) continue;
      ++c.points;
      c.mean.l += now.l, c.mean.a += now.a, c.mean.b += now.b;
    }
  if (c.points > 0) c.mean = {c.mean.l / c.points, c.mean.a / c.points, c.mean.b / c.points};
  return c;
}

int onlyCall(const DrawnScene& frame, const std::string& picture) {
  const std::vector<int> calls = frame.callsOf(picture);
  EXPECT_EQ(calls.size(), 1u) << picture << " is drawn once";
  return calls.empty() ? -1 : calls.front();
}

/// Her face with each shade of a category in turn, after the shade's burst has gone.
struct Shades {
  DrawnScene plain;
  std::vector<DrawnScene> shade;  // [N - 1]
  std::vector<std::string> picture;
};
Shades eachShade(MakeOver& m, Category c) {
  m.wipe();
  m.pickTool(c);
  m.advance(2.5);
  Shades s{game_test::drawn(m), {}, {}};
  for (int n = 1; n <= makeover::kShadeCount; ++n) {
    m.tapShade(c, n);
    m.advance(2.5);
    s.shade.push_back(game_test::drawn(m));
    s.picture.push_back(m.lookPicture(c));
  }
  return s;
}

}  // namespace

TEST(MakeOverLooks, EveryLashShadeCurlsBelowHerBrowsAndStaysFine) {
  MakeOver m;
  const Shades s = eachShade(m, makeover::Lash);
  const int plainLash = onlyCall(s.plain, makeover::kLooks[makeover::Lash].plain);
  const size_t plainInk = s.plain.opaquePoints(plainLash, 1).size();
  for (int n = 1; n <= makeover::kShadeCount; ++n) {
    const DrawnScene& f = s.shade[static_cast<size_t>(n - 1)];
    const int lash = onlyCall(f, s.picture[static_cast<size_t>(n - 1)]);
    const int brow = onlyCall(f, m.lookPicture(makeover::Brow));
    ASSERT_GE(lash, 0);
    ASSERT_GE(brow, 0);
    // The lowest point of her brows in each column they cross.
    std::map<int, float> browBottom;
    for (const engine::Vec2& q : f.opaquePoints(brow, 1)) {
      auto [it, fresh] = browBottom.try_emplace(static_cast<int>(q.x), q.y);
      if (!fresh) it->second = std::min(it->second, q.y);
    }
    float closest = 1e9f;
    for (const engine::Vec2& q : f.opaquePoints(lash, 1)) {
      const auto it = browBottom.find(static_cast<int>(q.x));
      if (it != browBottom.end()) closest = std::min(closest, it->second - q.y);
    }
    EXPECT_GE(closest, 3) << "shade " << n << ": its lashes reach up to her brows";
    const size_t ink = f.opaquePoints(lash, 1).size();
    EXPECT_LE(static_cast<double>(ink), 2.2 * static_cast<double>(plainInk))
        << "shade " << n << " draws " << ink << " points of lashes, the plain line " << plainInk << ": combs, not lashes";
  }
}

class MakeOverShadesOnHerSkin : public testing::TestWithParam<Category> {};

TEST_P(MakeOverShadesOnHerSkin, EachShowsClearlyAndDiffersFromTheOthers) {
  const Category c = GetParam();
  MakeOver m;
  const Shades s = eachShade(m, c);
  // A lid shadow shows over at least as much of her face as her eyes' whites do; lashes are lines.
  const int whites = onlyCall(s.plain, "MV_character_back_eye.png");
  ASSERT_GE(whites, 0);
  double eyes = 0;
  for (const engine::Vec2& q : s.plain.opaquePoints(whites, 1)) {
    const auto top = s.plain.topAt(q);
    eyes += top && top->call == whites;
  }
  const double least = c == makeover::Shadow ? eyes : 0.3 * eyes;
  std::vector<Lab> seen;
  for (int n = 1; n <= makeover::kShadeCount; ++n) {
    const DrawnScene& f = s.shade[static_cast<size_t>(n - 1)];
    const int look = onlyCall(f, s.picture[static_cast<size_t>(n - 1)]);
    ASSERT_GE(look, 0);
    const Change ch = change(s.plain, f, f.calls()[static_cast<size_t>(look)].bounds());
    EXPECT_GE(ch.points, least) << "shade " << n << " changes " << ch.points << " points of her face (eye whites "
                                << eyes << "): too little to see";
    seen.push_back(ch.mean);
  }
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t k = i + 1; k < seen.size(); ++k)
      EXPECT_GE(seen[i].to(seen[k]), 10) << "shades " << i + 1 << " and " << k + 1 << " look alike on her";
}

INSTANTIATE_TEST_SUITE_P(Categories, MakeOverShadesOnHerSkin, testing::Values(makeover::Shadow, makeover::Lash),
                         rowName);
TEST(MakeOverLooks, TheWipedFaceLooksFresherThanBefore) {
  MakeOver m;
  m.advanceToTouch();
  const DrawnScene plain = game_test::drawn(m);
  m.wipe();
  m.advance(3);  // the wipe's burst is over
  const DrawnScene wiped = game_test::drawn(m);
  // Her face and hair above the shade panel, where they show before the wipe.
  const float panelTop = makeover_test::onScreen(m.view()->panel()).y + m.view()->panel()->getContentSize().height / 2;
  int points = 0, changed = 0;
  for (const char* picture : {makeover::kFace.picture, makeover::kHair.picture}) {
    const int call = onlyCall(plain, picture);
    ASSERT_GE(call, 0);
    for (const engine::Vec2& q : plain.opaquePoints(call, 2)) {
      const auto top = plain.topAt(q);
      if (q.y <= panelTop + 10 || !top || top->call != call) continue;
      ++points;
      changed += shownAt(plain, q).to(shownAt(wiped, q)) >= kSeenDifference;
    }
  }
  ASSERT_GE(points, 1000);
  EXPECT_GE(changed, points / 100) << changed << " of " << points << " points of her face and hair changed by the wipe";
}
