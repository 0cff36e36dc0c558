// The resort map as a child meets it: every place, rider, decor and tree where its table puts it and
// moving; each place leading to its activity with whichLevel set and a burst where it was tapped;
// taps beside the places, the advertisement, the back button and key, the language pop-up, the
// bird's flights and song, and the four characters' moods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "shell/LanguageSelection.h"
#include "menus/LevelScreenLayout.h"
#include "MenusHarness.h"
#include "components/ParticleSetup.h"
#include "shell/SceneFrame.h"
#include "components/SettingPanel.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"

using namespace menus_test;
namespace ll = level_layout;

namespace {

/// The kind of the running scene's layer ("LevelScreen", "Pool_View"...).
std::string runningKind(MenusGame& game) {
  engine::Scene* s = game.driver().runningScene();
  if (!s) return "";
  for (engine::Node* n : s->getChildren())
    if (dynamic_cast<SceneFrame*>(n)) return n->kindName();
  return "";
}

bool inSpot(LevelScreen* level, int i, engine::Vec2 p) {
  return level->hotSpot(static_cast<ll::Place>(i))->boundingBox().containsPoint(p);
}

/// True when a tap at `p` would land on the back or language button.
bool onButton(LevelScreen* level, engine::Vec2 p) {
  return level->backButton()->containsScenePoint(p) || level->languageButton()->containsScenePoint(p);
}

/// A point on the map, nearest the place's centre first, that only place `only` contains (or, with
/// `only` = -1, that no place contains), away from the buttons.
std::optional<engine::Vec2> findPoint(LevelScreen* level, int only, engine::Vec2 from) {
  for (int r = 0; r < 600; r += 6) {
    for (int dx = -r; dx <= r; dx += 6) {
      for (int dy = -r; dy <= r; dy += 6) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;  // the ring of radius r only
        const engine::Vec2 p{from.x + dx, from.y + dy};
        if (p.x < 5 || p.x > 1019 || p.y < 5 || p.y > 763 || onButton(level, p)) continue;
        bool ok = true;
        for (int i = 0; i < ll::kPlaceCount && ok; ++i) ok = inSpot(level, i, p) == (i == only);
        if (ok) return p;
      }
    }
  }
  return std::nullopt;
}

/// The event bursts the level screen's particle layer has made so far.
std::vector<engine::ParticleSystem*> bursts() {
  std::vector<engine::ParticleSystem*> out;
  if (!levelParticle) return out;
  for (engine::Node* n : levelParticle->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(n)) out.push_back(p);
  return out;
}

}  // namespace

TEST(LevelScreen, EveryPartOfTheMapStandsWhereItsTablesSay) {
  MenusGame game;
  LevelScreen* level = game.toMap();
  ASSERT_NE(level, nullptr);
  for (int i = 0; i < ll::kPlaceCount; ++i) {
    const ll::HotSpot& h = ll::kHotSpots[i];
    SCOPED_TRACE(h.file);
    engine::Sprite* s = level->hotSpot(static_cast<ll::Place>(i));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->hasPicture());
    EXPECT_EQ(s->getParent(), level);
    EXPECT_FLOAT_EQ(s->getPositionX(), h.pos.x);
    EXPECT_FLOAT_EQ(s->getPositionY(), h.pos.y);
    EXPECT_EQ(s->getZOrder(), h.z);
    // A child's finger fits: at least 80 design units across.
    EXPECT_GE(s->getContentSize().width, 80);
    EXPECT_GE(s->getContentSize().height, 80);
  }
  for (int d = 0; d < ll::kDecorCount; ++d) {
    const ll::Decor& decor = ll::kDecor[d];
    SCOPED_TRACE(decor.file);
    engine::Sprite* s = level->decor(static_cast<ll::DecorIndex>(d));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->hasPicture());
    EXPECT_EQ(s->getZOrder(), decor.z);
    EXPECT_EQ(s->getAnchorPoint().y, decor.anchor.y);
  }
  EXPECT_EQ(level->bird(), level->decor(ll::kBird));
  EXPECT_EQ(level->bird()->getZOrder(), 100);

  size_t trees = 0;
  for (const ll::TreeRow& row : ll::kTrees) trees += static_cast<size_t>(row.count);
  ASSERT_EQ(level->trees().size(), trees);
  size_t t = 0;
  for (const ll::TreeRow& row : ll::kTrees) {
    for (int i = 0; i < row.count; ++i, ++t) {
      engine::Sprite* tree = level->trees()[t];
      EXPECT_EQ(tree->textureName(), row.file);
      EXPECT_FLOAT_EQ(tree->getPositionX(), row.at[i].x);
      EXPECT_FLOAT_EQ(tree->getPositionY(), row.at[i].y);
      EXPECT_EQ(tree->getAnchorPoint().y, 0.0f) << "trees stand on their foot";
    }
  }

  // The riders: on the building, the beach chair and the bathtub, in the parent's own space.
  engine::Sprite* dress = level->hotSpot(ll::kDressUpBuilding);
  ASSERT_EQ(dress->getChildrenCount(), 2);
  EXPECT_FLOAT_EQ(dress->getChildren()[1]->getPositionX(), 269);
  engine::Sprite* tub = level->hotSpot(ll::kBathtub);
  ASSERT_EQ(tub->getChildrenCount(), 2);
  auto* tubGirl = dynamic_cast<engine::SkeletonNode*>(level->moods().character(3));
  ASSERT_NE(tubGirl, nullptr);
  EXPECT_EQ(tubGirl->getParent(), tub);
  EXPECT_FLOAT_EQ(tubGirl->getScaleX(), -0.2f) << "mirrored";
  EXPECT_FLOAT_EQ(tubGirl->getScaleY(), 0.2f);

  // The four characters of the mood family, in the look-around table's column order.
  ASSERT_EQ(level->moods().characterCount(), 4);
  engine::Node* parents[] = {level->decor(ll::kGirlBody), level->decor(ll::kBoyBody), nullptr, tub};
  for (int c = 0; c < 4; ++c) {
    engine::SkeletonNode* s = level->moods().character(c);
    EXPECT_FALSE(s->isEmpty()) << c;
    if (parents[c]) {
      EXPECT_EQ(s->getParent(), parents[c]) << c;
    }
  }
  EXPECT_EQ(level->moods().character(2)->getParent()->getParent(), level->hotSpot(ll::kBeach))
      << "the beach-chair girl lies on the chair on the beach";

  // The language button stands just right of the back button.
  EXPECT_FLOAT_EQ(level->languageButton()->getParent()->getPositionX(),
                  50 + level->backButton()->getContentSize().width + 10);
}

TEST(LevelScreen, TheBalloonsSwayAboutUprightForAsLongAsTheMapShows) {
  MenusGame game;
  game.launch();
  game.driver().run(LevelScreen::scene());
  engine::Sprite* balloons = game.scene<LevelScreen>()->decor(ll::kBalloons);
  float lowest = 0, highest = 0;
  for (int second = 1; second <= 180; ++second) {
    for (int f = 0; f < 60; ++f) {
      game.driver().step();
      lowest = std::min(lowest, balloons->getRotation());
      highest = std::max(highest, balloons->getRotation());
    }
    // Upright every 4 s, give or take the frame an action waits before it starts.
    if (second % 4 == 0) {
      ASSERT_NEAR(balloons->getRotation(), 0, 0.1f) << "upright again at " << second << " s";
    }
  }
  // Three minutes on, still swinging 5° each way, never lying on their side.
  EXPECT_NEAR(lowest, -5, 0.1f);
  EXPECT_NEAR(highest, 5, 0.1f);
}

TEST(LevelScreen, TheMapMovesAsItsTablesSay) {
  MenusGame game;
  game.launch();
  game.driver().run(LevelScreen::scene());
  LevelScreen* level = game.scene<LevelScreen>();
  game.advance(2.0);
  EXPECT_NEAR(level->hotSpot(ll::kDressUpBuilding)->getScale(), 0.97f, 0.002f) << "waits 1 s, shrinks in 1 s";
  game.advance(2.0);
  EXPECT_NEAR(level->decor(ll::kBalloons)->getRotation(), 0, 0.2f) << "a sway ends where it began";
  EXPECT_NEAR(level->decor(ll::kBike)->getPositionX(), 994, 0.3f) << "four fifths of its way to 992";
  game.advance(3.5);  // 7.5 s: the shark half way to the left end
  EXPECT_NEAR(level->decor(ll::kShark)->getPositionX(), 821, 0.5f);
  // The pool and the water run through their five frames, 0.1 s each.
  std::set<std::string> pool, water;
  for (int i = 0; i < 30; ++i) {
    pool.insert(level->hotSpot(ll::kSwimmingPool)->textureName());
    water.insert(level->decor(ll::kWater)->textureName());
    game.driver().step(1);
  }
  EXPECT_EQ(pool.size(), 5u);
  EXPECT_EQ(water.size(), 5u);
  for (engine::Sprite* tree : level->trees()) EXPECT_LE(std::fabs(tree->getRotation()), 1.01f);
}

struct PlaceCase {
  ll::Place place;
  int level;
  const char* activity;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.activity; }
class LevelScreenPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LevelScreenPlaces, ATapOnAPlaceBurstsThereAndFadesToItsActivity) {
  const PlaceCase& c = GetParam();
  MenusGame game;
  LevelScreen* level = game.toMap();
  ASSERT_NE(level, nullptr);
  engine::Sprite* spot = level->hotSpot(c.place);
  std::optional<engine::Vec2> p = findPoint(level, c.place, spot->getPosition());
  ASSERT_TRUE(p) << "no point of the place that no other place covers";
  game.audio().clearCalls();
  game.driver().tap(*p);
  game.driver().step(2);
  EXPECT_EQ(whichLevel, c.level);
  std::vector<engine::ParticleSystem*> made = bursts();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->getFile(), ParticleSetup::kEventFile);
  EXPECT_FLOAT_EQ(made[0]->getPositionX(), spot->getPositionX());
  EXPECT_FLOAT_EQ(made[0]->getPositionY(), spot->getPositionY());
  EXPECT_EQ(game.effectsPlayed("particleSound.mp3"), 1);
  EXPECT_FALSE(level->isScheduled(&LevelScreen::eyeBlink)) << "the map's timers are cancelled";
  EXPECT_FALSE(level->isScheduled(&LevelScreen::FullAD));
  EXPECT_TRUE(engine::Director::shared().isInTransition());

  game.advance(1.6);
  EXPECT_EQ(runningKind(game), c.activity);
  EXPECT_FALSE(engine::Director::shared().isInTransition());
  EXPECT_EQ(whichLevel, c.level);
  EXPECT_TRUE(game.playing(ll::kBirdSound).empty()) << "the bird's song stays on the map";
}
INSTANTIATE_TEST_SUITE_P(
    Places, LevelScreenPlaces,
    ::testing::Values(PlaceCase{ll::kDressUpBuilding, 5, "DressUp"}, PlaceCase{ll::kBeach, 3, "Pool_View"},
                      PlaceCase{ll::kMakeoverBuilding, 4, "MakeOverView"}, PlaceCase{ll::kBathtub, 1, "BathView"},
                      PlaceCase{ll::kSwimmingPool, 2, "Princess_Phase3"}),
    [](const auto& info) { return std::string(info.param.activity); });

struct OverlapCase {
  ll::Place earlier, later;  // in the order a touch tests them
  engine::Vec2 near;         // where the two pictures meet
  int level;
  const char* activity;
  const char* shownName;  // the analytics name of the scene shown
  const char* unshownName;
};

TEST(LevelScreen, WhereTwoPlacesOverlapTheLaterOneInTheOrderDecidesAndOnlyItsSceneIsBuilt) {
  const OverlapCase cases[] = {
      {ll::kBeach, ll::kSwimmingPool, {600, 510}, 2, "Princess_Phase3", "SRVL_BeachView", "SRVL_SwimmingView"},
      {ll::kMakeoverBuilding, ll::kSwimmingPool, {680, 350}, 2, "Princess_Phase3", "SRVL_BeachView",
       "SRVL_MakeoverView"},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.unshownName);
    MenusGame game;
    LevelScreen* level = game.toMap();
    ASSERT_NE(level, nullptr);
    // The point of both places nearest the one the pictures were seen to share.
    std::optional<engine::Vec2> both;
    float best = 1e9f;
    for (float x = c.near.x - 120; x <= c.near.x + 120; x += 2)
      for (float y = c.near.y - 120; y <= c.near.y + 120; y += 2) {
        const engine::Vec2 p{x, y};
        if (!inSpot(level, c.earlier, p) || !inSpot(level, c.later, p)) continue;
        const float d = (p - c.near).length();
        if (d < best) best = d, both = p;
      }
    ASSERT_TRUE(both) << "the pictures no longer overlap";
    game.audio().clearCalls();
    game.host().clear();
    game.driver().clearEvents();
    game.driver().clearLog();
    game.driver().tap(*both);
    game.driver().step(2);
    EXPECT_EQ(whichLevel, c.level);
    EXPECT_EQ(game.driver().countLogged("whichLevel = "), 1);
    // One burst, at the place that decided.
    std::vector<engine::ParticleSystem*> made = bursts();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getPosition(), level->hotSpot(c.later)->getPosition());
    EXPECT_EQ(game.effectsPlayed("particleSound.mp3"), 1);
    // Only the scene that is shown was built: one analytics hit, one set of host notices.
    int hits = 0;
    for (const auto& e : game.driver().events()) hits += e.kind == "analytics";
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(game.driver().hasEvent("analytics", std::string("cd=") + c.shownName));
    EXPECT_FALSE(game.driver().hasEvent("analytics", std::string("cd=") + c.unshownName));
    EXPECT_EQ(game.hostCalls("mainScreenFalse"), 1);
    EXPECT_EQ(game.hostCalls("hideMore"), 1);
    game.advance(1.6);
    EXPECT_EQ(runningKind(game), c.activity);
  }
}

TEST(LevelScreen, ATapBesideEveryPlaceDoesNothing) {
  MenusGame game;
  game.launch();
  game.driver().run(LevelScreen::scene());
  LevelScreen* level = game.scene<LevelScreen>();
  std::optional<engine::Vec2> p = findPoint(level, -1, {512, 384});
  ASSERT_TRUE(p);
  game.audio().clearCalls();
  game.driver().tap(*p);
  game.advance(2.0);
  EXPECT_EQ(game.scene<LevelScreen>(), level);
  EXPECT_FALSE(engine::Director::shared().isInTransition());
  EXPECT_EQ(whichLevel, 1);
  EXPECT_TRUE(bursts().empty());
  EXPECT_EQ(game.effectsPlayed("particleSound.mp3"), 0);
  EXPECT_EQ(game.hostCalls("showInterstitialAd"), 1) << "the advertisement request still came";
  EXPECT_TRUE(level->isScheduled(&LevelScreen::eyeBlink));
}

TEST(LevelScreen, TheAdvertisementComesAfterOneAndAHalfSecondsUnlessAPlaceIsTappedFirst) {
  {
    MenusGame game;
    game.launch();
    game.driver().run(LevelScreen::scene());
    game.host().clear();
    game.advance(1.4);
    EXPECT_EQ(game.hostCalls("showInterstitialAd"), 0);
    game.advance(0.2);
    EXPECT_EQ(game.host().methods(), (std::vector<std::string>{"showMore", "showInterstitialAd"}));
  }
  {
    MenusGame game;
    game.launch();
    game.driver().run(LevelScreen::scene());
    LevelScreen* level = game.scene<LevelScreen>();
    game.host().clear();
    game.advance(0.5);
    game.driver().tap(*findPoint(level, ll::kMakeoverBuilding, {816, 189}));
    game.advance(3.0);
    EXPECT_EQ(game.hostCalls("showInterstitialAd"), 0);
    EXPECT_EQ(game.hostCalls("showMore"), 0);
    EXPECT_EQ(runningKind(game), "MakeOverView");
  }
}

TEST(LevelScreen, TheBackButtonWaitsHalfASecondAndTheBackKeyChangesAtOnce) {
  MenusGame game;
  LevelScreen* level = game.toMap();
  game.audio().clearCalls();
  game.driver().tap({50, 718});
  game.driver().step(1);
  EXPECT_EQ(game.effectsPlayed("Other button.mp3"), 1);
  game.advance(0.45);
  EXPECT_EQ(game.scene<LevelScreen>(), level);
  EXPECT_FALSE(engine::Director::shared().isInTransition());
  game.advance(0.1);
  EXPECT_TRUE(engine::Director::shared().isInTransition());
  EXPECT_EQ(runningKind(game), "MainScreen");

  // Back to the map, then the back key once it is on (2 s).
  game.advance(2.0);
  game.driver().tap({415, 140});
  game.advance(1.6);
  level = game.scene<LevelScreen>();
  ASSERT_NE(level, nullptr);
  game.advance(0.5);
  game.host().clear();
  game.driver().pressBack();
  game.driver().step(1);
  EXPECT_TRUE(engine::Director::shared().isInTransition());
  EXPECT_EQ(runningKind(game), "MainScreen");
  EXPECT_EQ(game.host().methods().front(), "hideMore");
}

TEST(LevelScreen, BackWithTheLanguagePopUpOpenClosesItAndStays) {
  MenusGame game;
  LevelScreen* level = game.toMap();
  game.advance(0.5);  // the back key is on
  game.driver().tap(engine::HeadlessDriver::centreOf(level->languageButton()));
  game.driver().step(1);
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  ASSERT_NE(language2, nullptr);
  EXPECT_TRUE(game.driver().logged("multi tap..."));
  game.host().clear();
  game.driver().pressBack();
  game.advance(2.0);
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  EXPECT_EQ(game.driver().find<LanguageSelection>(level), nullptr);
  EXPECT_EQ(game.host().methods(), (std::vector<std::string>{"showMore"}));
  EXPECT_EQ(game.scene<LevelScreen>(), level);
  EXPECT_FALSE(engine::Director::shared().isInTransition());
}

TEST(LevelScreen, EachBirdFlightStartsOffTheLeftLastsEightToTenSecondsAndSingsOnlyMeanwhile) {
  MenusGame game(7);
  game.launch();
  game.audio().clearCalls();
  game.driver().run(LevelScreen::scene());
  LevelScreen* level = game.scene<LevelScreen>();
  engine::Sprite* bird = level->bird();
  EXPECT_NEAR(bird->getPositionX(), -250, 5) << "the first flight starts as the map is built";

  std::vector<double> starts;
  std::vector<float> startYs;
  float lastX = 1e9f;
  unsigned singing = 0;
  for (int f = 0; f < 60 * 40; ++f) {
    const float x = bird->getPositionX();
    if (x < lastX) {  // back at the left edge: a new flight
      if (!starts.empty()) {
        EXPECT_FLOAT_EQ(x, -250);
      }
      if (singing) {
        EXPECT_FALSE(game.audio().isEffectPlaying(singing)) << "the last flight's song stopped";
      }
      singing = 0;
      starts.push_back(game.now());
      startYs.push_back(bird->getPositionY());
    }
    lastX = x;
    std::vector<unsigned> now = game.playing(ll::kBirdSound);
    if (x > -240 && x < 1490) {
      ASSERT_EQ(now.size(), 1u) << "one song during the flight, at " << game.now();
      if (singing) {
        EXPECT_EQ(now[0], singing) << "the same song all through a flight";
      }
      singing = now[0];
    }
    game.driver().step(1);
  }
  ASSERT_GE(starts.size(), 4u);
  for (size_t i = 1; i < starts.size(); ++i) {
    const double length = starts[i] - starts[i - 1];
    EXPECT_GE(length, 8.0 - 1e-6) << "flight " << i;
    EXPECT_LE(length, 10.0 + 3.0 / 60) << "flight " << i;
  }
  for (float y : startYs) {
    EXPECT_GE(y, 200);
    EXPECT_LE(y, 700);
  }
  int songs = 0;
  for (const engine::AudioCall& c : game.audio().calls())
    if (c.kind == engine::AudioCall::Kind::PlayEffect && c.file == ll::kBirdSound) {
      EXPECT_TRUE(c.loop);
      ++songs;
    }
  EXPECT_EQ(songs, static_cast<int>(starts.size()));
}

TEST(LevelScreen, AFlightThatEndsDuringTheFadeLeavesNoSongBehind) {
  MenusGame game(3);
  game.launch();
  game.driver().run(LevelScreen::scene());
  LevelScreen* level = game.scene<LevelScreen>();
  // Tap a place a moment before the bird reaches the right edge, so it turns round during the fade.
  ASSERT_TRUE(game.driver().stepUntil([&] { return level->bird()->getPositionX() > 1450; }, 60 * 12));
  game.driver().tap(*findPoint(level, ll::kDressUpBuilding, {155, 612}));
  game.advance(2.0);
  EXPECT_EQ(runningKind(game), "DressUp");
  EXPECT_TRUE(game.playing(ll::kBirdSound).empty());
}

TEST(LevelScreen, TheFourCharactersBlinkTurnSadTogetherAndLookTheirOwnWays) {
  MenusGame game(11);
  game.launch();
  game.driver().run(LevelScreen::scene());
  LevelScreen* level = game.scene<LevelScreen>();
  MoodFamily& moods = level->moods();
  game.advance(3.05);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(moods.character(c)->currentAnimation(), "Idle(Eb)") << c;
  // 15 s in: the first look-around, one row of the table for all four.
  game.advance(15.02 - game.now());
  const auto& table = MoodFamily::kLevelLookAround;
  int row = -1;
  for (size_t r = 0; r < table.size(); ++r) {
    bool all = true;
    for (int c = 0; c < 4; ++c) all = all && moods.character(c)->currentAnimation() == table[r].animations[c];
    if (all) row = static_cast<int>(r);
  }
  EXPECT_NE(row, -1) << moods.character(0)->currentAnimation() << " " << moods.character(1)->currentAnimation();
  EXPECT_FALSE(level->isScheduled(&LevelScreen::happyExpression)) << "the first look-around ends the happy spells";
}

TEST(LevelScreen, MusicSwitchedOffInAnActivityShowsOnTheTitleScreen) {
  MenusGame game;
  LevelScreen* level = game.toMap();
  game.driver().tap(*findPoint(level, ll::kBeach, {698, 605}));  // the pool
  game.advance(1.6);
  ASSERT_EQ(runningKind(game), "Pool_View");
  ASSERT_NE(PoolSetting, nullptr);
  game.driver().tap(SettingPanel::kCorner);  // unfold the panel
  game.advance(1.1);
  game.driver().tap(engine::HeadlessDriver::centreOf(PoolSetting->item(SettingPanel::kMusic)));
  game.driver().step(1);
  EXPECT_EQ(musicBG, 0);
  game.advance(1.0);
  game.driver().pressBack();  // the activity's back key: the map
  game.advance(1.6);
  ASSERT_EQ(runningKind(game), "LevelScreen");
  game.advance(2.1);
  game.driver().pressBack();  // the map's back key: the title
  game.advance(1.6);
  MainScreen* main = game.scene<MainScreen>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(MenusGame::normalImage(main->musicButton()), "Soundoff.png");
  EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
}

TEST(LevelScreen, APlaceUnderTheOpenLanguagePopUpIsNotReached) {
  MenusGame game;
  LevelScreen* level = game.toMap();
  game.driver().tap(engine::HeadlessDriver::centreOf(level->languageButton()));
  game.driver().step(1);
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  // The bathtub lies under the pop-up's backdrop, away from its buttons.
  game.driver().tap({183, 120});
  game.advance(2.0);
  EXPECT_EQ(game.scene<LevelScreen>(), level);
  EXPECT_EQ(whichLevel, 1);
  EXPECT_TRUE(bursts().empty());
}
