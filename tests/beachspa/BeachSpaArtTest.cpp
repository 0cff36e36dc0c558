// The beach spa as a child sees it, read from the drawn frame: the girl sits in her tub (her body
// goes down behind the tub's front rim before the water comes, and into the foam after it), the
// water stays inside the tub, the tap shows whole beside the decoration shelf, the face mask stands
// out from her skin in every colour, no ray of the sun reaches down to her crown, and the shower and
// the towel rest on the left deck chair's seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DrawnScene.h"
#include "SpaHarness.h"
#include "engine/render/Sprite.h"

using beachspa_test::Spa;
using game_test::drawn;
using game_test::DrawnScene;

namespace {

int onlyCall(const DrawnScene& frame, const std::string& picture) {
  const std::vector<int> calls = frame.callsOf(picture);
  EXPECT_EQ(calls.size(), 1u) << picture << " is drawn once";
  return calls.empty() ? -1 : calls.front();
}

/// A column across her body: where the lowest point of it that the frame shows lies.
struct Column {
  float x = 0, y = 0;
};

/// The columns across her body, 5 units apart, each at the lowest point where her body is on top.
std::vector<Column> bodyBottom(const DrawnScene& frame, int body) {
  const engine::Rect box = frame.opaqueBox(body);
  std::vector<Column> out;
  for (float x = box.minX() + 12; x <= box.maxX() - 12; x += 5) {
    for (float y = std::floor(box.minY()); y <= box.maxY(); ++y) {
      const auto top = frame.topAt({x, y});
      if (top && top->call == body) {
        out.push_back({x, y});
        break;
      }
    }
  }
  return out;
}

bool white(engine::Color4B c) { return c.r >= 225 && c.g >= 225 && c.b >= 225; }

/// A colour in CIE L*a*b* (D65), where distances are roughly as far apart as colours look.
struct Lab {
  double l, a, b;
};

Lab lab(engine::Color4B c) {
  auto lin = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
               z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double apart(Lab p, Lab q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

/// The points of call `i`, 2 units apart, where any of its parts shows opaque (a skeleton's parts
/// overlap within its one call).
std::vector<engine::Vec2> shownPoints(const DrawnScene& frame, int i) {
  std::vector<engine::Vec2> out;
  const engine::Rect b = frame.calls()[static_cast<size_t>(i)].bounds();
  for (float y = std::floor(b.minY()); y <= b.maxY(); y += 2)
    for (float x = std::floor(b.minX()); x <= b.maxX(); x += 2) {
      const auto t = frame.shownTexelAt(i, {x, y});
      if (t && t->a >= DrawnScene::kSeen) out.push_back({x, y});
    }
  return out;
}

/// The opaque point of call `i` lowest in each column, 2 units apart.
std::vector<engine::Vec2> lowestPoints(const DrawnScene& frame, int i) {
  std::map<int, engine::Vec2> lowest;
  for (const engine::Vec2& p : frame.opaquePoints(i)) {
    const int col = static_cast<int>(std::lround(p.x));
    const auto it = lowest.find(col);
    if (it == lowest.end() || p.y < it->second.y) lowest[col] = p;
  }
  std::vector<engine::Vec2> out;
  for (const auto& [col, p] : lowest) out.push_back(p);
  return out;
}

}  // namespace

TEST(BeachSpaArt, BeforeTheWaterTheGirlSitsBehindTheTubsFrontRim) {
  Spa spa;
  const DrawnScene frame = drawn(spa);
  const int body = onlyCall(frame, "girl_body.png"), tub = onlyCall(frame, "Phase3_bath.png");
  ASSERT_GE(body, 0);
  ASSERT_GE(tub, 0);
  ASSERT_LT(tub, body) << "the tub is drawn under her";
  const std::vector<Column> columns = bodyBottom(frame, body);
  ASSERT_GE(columns.size(), 15u);
  for (const Column& c : columns) {
    // Right under her the tub begins, and within a few units its white front rim: no gap where
    // she would hang over the tub, and nothing of her drawn over the rim.
    const auto under = frame.topAt({c.x, c.y - 2});
    ASSERT_TRUE(under.has_value());
    EXPECT_EQ(under->picture, "Phase3_bath.png") << "under her body at x " << c.x << ", y " << c.y;
    bool rim = false;
    for (float d = 1; d <= 10 && !rim; ++d) {
      const auto t = frame.topAt({c.x, c.y - d});
      rim = t && t->call == tub && white(t->texel);
    }
    EXPECT_TRUE(rim) << "her body ends at x " << c.x << ", y " << c.y << ", not on the tub's front rim";
  }
}

TEST(BeachSpaArt, OnceTheTubIsFullTheWaterHidesHerBodyAndStaysInsideTheTub) {
  Spa spa;
  spa.fillTub();
  const DrawnScene frame = drawn(spa);
  const int body = onlyCall(frame, "girl_body.png"), tub = onlyCall(frame, "Phase3_bath.png"),
            water = onlyCall(frame, "Phase3_water.png");
  ASSERT_GE(body, 0);
  ASSERT_GE(tub, 0);
  ASSERT_GE(water, 0);
  const std::vector<Column> columns = bodyBottom(frame, body);
  ASSERT_GE(columns.size(), 15u);
  for (const Column& c : columns) {
    const auto under = frame.topAt({c.x, c.y - 2});
    ASSERT_TRUE(under.has_value());
    EXPECT_EQ(under->picture, "Phase3_water.png") << "under her body at x " << c.x << ", y " << c.y;
  }
  const engine::Rect inTub = frame.opaqueBox(tub), bath = frame.opaqueBox(water);
  EXPECT_GE(bath.minX(), inTub.minX()) << "the water spills over the tub's left end";
  EXPECT_LE(bath.maxX(), inTub.maxX()) << "the water spills over the tub's right end";
}

TEST(BeachSpaArt, TheTapShowsWholeBesideTheDecorationShelf) {
  Spa spa;
  spa.toDecorations();
  ASSERT_EQ(spa.view->stepNumber(), 4);
  const DrawnScene frame = drawn(spa);
  const int tap = onlyCall(frame, "tap-on.png"), shelf = onlyCall(frame, "decorationPhase3_self.png");
  ASSERT_GE(tap, 0);
  ASSERT_GE(shelf, 0);
  ASSERT_FLOAT_EQ(spa.view->decorationShelf()->getPosition().x, 890) << "the shelf has come in";
  ASSERT_LT(tap, shelf) << "the shelf and its buttons are drawn over the tap";
  EXPECT_GE(frame.visibleShare(tap, 1), 0.99) << "the shelf or its buttons hide the tap";
}

TEST(BeachSpaArt, TheFaceMaskStandsOutFromHerSkinInEveryColour) {
  // Over the mask's drawn area, its colour against her skin right under it: far enough apart (in
  // L*a*b*) that a child sees the mask go on, not a change of her skin's tone.
  for (int colour = 1; colour <= 3; ++colour) {
    SCOPED_TRACE("mask colour " + std::to_string(colour));
    Spa spa;
    spa.fillTub();
    spa.spreadPack(Spa::kHairColour2, Spa::kOverHair);
    spa.wash();
    spa.dry();
    spa.spreadPack(beachspa::kMaskColours[colour - 1].home, Spa::kOverFace);
    ASSERT_EQ(spa.view->chosenFaceColour(), colour);
    const DrawnScene frame = drawn(spa);
    const int mask = onlyCall(frame, "faceMaskPhase3_mask0" + std::to_string(colour) + ".png");
    ASSERT_GE(mask, 0);
    double sum = 0;
    int n = 0;
    for (const engine::Vec2& p : frame.opaquePoints(mask)) {
      const auto top = frame.topAt(p);
      const auto skin = frame.topAt(p, mask);
      if (!top || top->call != mask || !skin || skin->picture != "swimming view.png") continue;
      const auto shown = frame.shownTexelAt(skin->call, p);  // her face over her hair
      sum += apart(lab(top->texel), lab(*shown));
      ++n;
    }
    ASSERT_GT(n, 500) << "the mask lies on her face";
    EXPECT_GE(sum / n, 35.0) << "the mask is hard to tell from her skin";
  }
}

TEST(BeachSpaArt, NoRayOfTheSunReachesDownToHerCrown) {
  // The sun stands right over her head; through its idling and its looking around (every 3 s),
  // every one of its pixels stays a few units above her, column by column.
  Spa spa;
  float closest = 1e9f;
  for (int i = 0; i < 70; ++i) {
    spa.advance(0.1 - 1.0 / 60);
    const DrawnScene frame = drawn(spa);
    std::map<int, float> crown;  // her highest opaque point in each column, 2 units apart
    for (int call : frame.callsOf("swimming view.png"))
      for (const engine::Vec2& p : shownPoints(frame, call)) {
        const int col = static_cast<int>(std::lround(p.x));
        crown[col] = std::max(crown.count(col) ? crown[col] : p.y, p.y);
      }
    ASSERT_FALSE(crown.empty()) << "she is drawn";
    const std::vector<int> sun = frame.callsOf("Sun.png");
    ASSERT_FALSE(sun.empty()) << "the sun is drawn";
    for (int call : sun)
      for (const engine::Vec2& p : frame.opaquePoints(call)) {
        const auto it = crown.find(static_cast<int>(std::lround(p.x)));
        if (it != crown.end()) closest = std::min(closest, p.y - it->second);
      }
  }
  EXPECT_GE(closest, 4) << "a ray of the sun comes within " << closest << " units of her head";
}

TEST(BeachSpaArt, TheShowerAndTheTowelRestOnTheLeftDeckChairsSeat) {
  // Each of them stands on its bottom (the hose's coil, the folded towel): under every point of
  // that bottom the chair's seat begins within a few units, so nothing hangs in the air in front
  // of the chair.
  Spa spa;
  const DrawnScene frame = drawn(spa);
  const int chair = onlyCall(frame, beachspa::kLeftChair.picture);
  ASSERT_GE(chair, 0);
  for (const char* tool : {beachspa::kShower.picture, beachspa::kTowel.picture}) {
    SCOPED_TRACE(tool);
    const int call = onlyCall(frame, tool);
    ASSERT_GE(call, 0);
    const float lowest = frame.opaqueBox(call).minY();
    std::vector<engine::Vec2> bottom;
    for (const engine::Vec2& p : lowestPoints(frame, call))
      if (p.y <= lowest + 4) bottom.push_back(p);
    ASSERT_GE(bottom.size(), 10u) << "it stands on a bottom";
    for (const engine::Vec2& p : bottom) {
      const auto under = frame.texelAt(chair, {p.x, p.y - 3});
      EXPECT_TRUE(under && under->a >= DrawnScene::kSeen) << "it hangs over the seat at x " << p.x << ", y " << p.y;
    }
  }
}

TEST(BeachSpaArt, TheDimmedShowerShowsAgainstTheChairAndTheSea) {
  // Dimmed (opacity 150) until its turn, the shower must still be seen: where it is drawn, the
  // screen's colour stands apart from what lies behind it, on average and over most of its area.
  Spa spa;
  ASSERT_EQ(spa.view->shower()->getOpacity(), 150);
  const DrawnScene frame = drawn(spa);
  const int shower = onlyCall(frame, beachspa::kShower.picture);
  ASSERT_GE(shower, 0);
  double sum = 0;
  int n = 0, clear = 0;
  for (const engine::Vec2& p : frame.opaquePoints(shower, 1)) {
    const auto own = frame.texelAt(shower, p);
    const auto behind = frame.topAt(p, shower);
    if (!own || !behind) continue;
    const engine::Color4B back = frame.shownTexelAt(behind->call, p).value_or(behind->texel);
    const double a = own->a / 255.0;
    auto over = [a](uint8_t f, uint8_t b) { return static_cast<uint8_t>(std::lround(f * a + b * (1 - a))); };
    const engine::Color4B seen{over(own->r, back.r), over(own->g, back.g), over(own->b, back.b), 255};
    const double d = apart(lab(seen), lab(back));
    sum += d;
    clear += d >= 15;
    ++n;
  }
  ASSERT_GT(n, 300) << "the shower is drawn";
  EXPECT_GE(sum / n, 25.0) << "the dimmed shower melts into what is behind it";
  EXPECT_GE(static_cast<double>(clear) / n, 0.7) << "much of the dimmed shower melts into what is behind it";
}
