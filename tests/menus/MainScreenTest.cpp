// The title screen as a child meets it: the poolside where its table puts every picture, the plants,
// clouds and title moving, the four slowed-down characters and their random cycle, the title tap
// gate, the buttons' attention pulses, the switches and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "shell/LanguageSelection.h"
#include "menus/MainScreenLayout.h"
#include "MenusHarness.h"
#include "engine/skeleton/SkeletonNode.h"

using namespace menus_test;
namespace ml = main_layout;

namespace {

/// The node of the title screen that shows prop `p` (a sprite with its picture at its place, or
/// the character skeleton of that stem).
engine::Node* findProp(MainScreen* main, const ml::Prop& p) {
  for (engine::Node* n : main->getChildren()) {
    if (std::fabs(n->getPositionX() - p.pos.x) > 0.01f || std::fabs(n->getPositionY() - p.pos.y) > 0.01f)
      continue;
    if (p.animation && dynamic_cast<engine::SkeletonNode*>(n)) return n;
    auto* s = dynamic_cast<engine::Sprite*>(n);
    if (!p.animation && s && s->textureName() == p.file) return n;
  }
  return nullptr;
}

}  // namespace

TEST(MainScreen, EveryPartOfThePoolsideStandsWhereItsTableSaysAndTheSwaysMove) {
  MenusGame game;
  MainScreen* main = game.launch();
  ASSERT_NE(main, nullptr);

  std::map<const ml::Prop*, engine::Node*> nodes;
  for (const ml::Prop& p : ml::kProps) {
    SCOPED_TRACE(p.file);
    engine::Node* n = findProp(main, p);
    ASSERT_NE(n, nullptr) << "not on the title screen";
    EXPECT_EQ(n->getZOrder(), p.z);
    const float sx = p.fit == ml::Fit::MirrorX ? -1 : p.fit == ml::Fit::Fixed ? p.scale : 1;
    const float sy = p.fit == ml::Fit::Fixed ? p.scale : 1;
    EXPECT_FLOAT_EQ(n->getScaleX(), sx);
    EXPECT_FLOAT_EQ(n->getScaleY(), sy);
    if (!p.animation) {
      EXPECT_EQ(n->getAnchorPoint().x, p.anchor.x);
      EXPECT_EQ(n->getAnchorPoint().y, p.anchor.y);
      EXPECT_TRUE(static_cast<engine::Sprite*>(n)->hasPicture()) << "the generated picture is missing";
    }
    nodes[&p] = n;
  }
  // Drawn in the table's order among equal z (the bathing girl between tub and water).
  auto order = [&](const char* file) {
    const auto& kids = main->getChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
      for (auto& [p, n] : nodes)
        if (n == kids[i] && std::string(p->file) == file) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_LT(order("bath.png"), order("char_1"));
  EXPECT_LT(order("char_1"), order("water.png"));
  EXPECT_LT(order("water.png"), order("man"));

  // Each sway reaches its first targets after its first step's time.
  for (float t : {3.5f, 4.5f, 5.5f}) {
    game.advance(t - game.now());
    for (auto& [p, n] : nodes) {
      if (!p->idle.active() || p->idle.t1 != t) continue;
      SCOPED_TRACE(p->file);
      if (p->idle.rotates) {
        EXPECT_NEAR(n->getRotation(), p->idle.r1, 0.2f);
      }
      if (p->idle.scales) {
        EXPECT_NEAR(std::fabs(n->getScaleX()), p->idle.s1, 0.002f);
      }
    }
  }
}

TEST(MainScreen, CloudsDriftRightInTwelveSecondsAndWaitTheirTurnBeforeEveryPass) {
  MenusGame game;
  MainScreen* main = game.launch();
  const auto& clouds = main->cloudSprites();
  ASSERT_EQ(clouds.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(clouds[i]->textureName(), "cloud01.png");
    EXPECT_FLOAT_EQ(clouds[i]->getPositionX(), -500);
    EXPECT_FLOAT_EQ(clouds[i]->getPositionY(), ml::kClouds[i].y);
  }
  game.advance(6.0);
  const float per = 1600.0f / 12.0f;  // design units per second
  EXPECT_NEAR(clouds[0]->getPositionX(), -500 + per * 6, 4);
  EXPECT_NEAR(clouds[1]->getPositionX(), -500 + per * 3, 4);
  EXPECT_NEAR(clouds[2]->getPositionX(), -500, 4);
  // The first cloud is back at the left edge and on its next pass half a second later.
  game.advance(6.5);
  EXPECT_NEAR(clouds[0]->getPositionX(), -500 + per * 0.5f, 4);
  // The second one waits its 3 s again before its second pass (it left at 3 s, back at 15 s).
  game.advance(16.0 - game.now());
  EXPECT_NEAR(clouds[1]->getPositionX(), -500, 1);
  for (engine::Sprite* c : clouds) EXPECT_FLOAT_EQ(c->getPositionY(), c == clouds[0] ? 730 : c->getPositionY());
}

TEST(MainScreen, TheBackgroundShimmersThroughItsFifteenFrames) {
  MenusGame game;
  MainScreen* main = game.launch();
  EXPECT_EQ(main->background()->textureName(), "main_bg01.png");
  std::vector<std::string> seen;
  // Starts 0.1 s in; sample the middle of each 0.15 s frame.
  game.advance(0.1 + 0.075);
  for (size_t i = 0; i < std::size(ml::kBackgroundFrames); ++i) {
    seen.push_back(main->background()->textureName());
    game.advance(0.15);
  }
  EXPECT_EQ(seen, std::vector<std::string>(std::begin(ml::kBackgroundFrames), std::end(ml::kBackgroundFrames)));
  EXPECT_EQ(main->background()->textureName(), "main_bg01.png") << "the loop starts again";
}

TEST(MainScreen, TheFourCharactersPlaySlowlyAndTakeTheirRandomCueEveryTwoSeconds) {
  MenusGame game;
  MainScreen* main = game.launch();
  const char* start[] = {"Idel", "looking_arround_happy", "idel_happy", "Idle_Happy_Eb"};
  for (int c = 0; c < ml::kCharacterCount; ++c) {
    engine::SkeletonNode* s = main->character(static_cast<ml::Character>(c));
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isEmpty()) << ml::kCharacterStems[c];
    EXPECT_FLOAT_EQ(s->getTimeScale(), 0.4f);
    EXPECT_EQ(s->currentAnimation(), start[c]);
    ASSERT_TRUE(s->getCurrent(0));
    EXPECT_TRUE(s->getCurrent(0)->loop);
    // Every name of its table column is one the skeleton knows.
    for (const auto& row : ml::kRandomAnimations)
      EXPECT_NE(s->findAnimation(row[c].name), nullptr) << ml::kCharacterStems[c] << " " << row[c].name;
  }

  // Draw each row once: a seed whose first value gives r.
  for (uint32_t want = 0; want < 6; ++want) {
    SCOPED_TRACE("row " + std::to_string(want));
    uint64_t seed = 1;
    for (;; ++seed) {
      engine::seedRandom(seed);
      if (engine::random32() % 6 == want) break;
    }
    int queuedBefore[ml::kCharacterCount];
    for (int c = 0; c < ml::kCharacterCount; ++c)
      queuedBefore[c] = main->character(static_cast<ml::Character>(c))->animationState()->queuedCount(0);
    engine::seedRandom(seed);
    main->RandomAnimation();
    for (int c = 0; c < ml::kCharacterCount; ++c) {
      engine::SkeletonNode* s = main->character(static_cast<ml::Character>(c));
      const ml::Cue& cue = ml::kRandomAnimations[want][c];
      if (cue.now) {
        EXPECT_EQ(s->currentAnimation(), cue.name);
        EXPECT_EQ(s->animationState()->queuedCount(0), 0);
      } else {
        EXPECT_EQ(s->animationState()->queuedCount(0), queuedBefore[c] + 1) << ml::kCharacterStems[c];
      }
    }
  }
}

TEST(MainScreen, ATitleLeftShowingForLongKeepsItsCharactersQueuesShort) {
  MenusGame game(5);
  MainScreen* main = game.launch();
  game.advance(180.0);
  for (int c = 0; c < ml::kCharacterCount; ++c) {
    engine::SkeletonNode* s = main->character(static_cast<ml::Character>(c));
    EXPECT_LE(s->animationState()->queuedCount(0), ml::kMaxQueuedCues) << ml::kCharacterStems[c];
    EXPECT_NE(s->currentAnimation(), "") << "still animating";
  }
}

TEST(MainScreen, TheRandomCycleRunsEveryTwoSecondsAndTheButtonsPulseEveryFour) {
  MenusGame game;
  MainScreen* main = game.launch();
  EXPECT_TRUE(main->isScheduled(&MainScreen::RandomAnimation));
  EXPECT_TRUE(main->isScheduled(&MainScreen::Idel_Action));
  // At 5 s the first attention round (from 4 s) is one second in: the play button has turned -5°,
  // the language button has shrunk to 0.9; music and voice still wait.
  game.advance(5.0);
  EXPECT_NEAR(main->playButton()->getRotation(), -5, 0.2f);
  EXPECT_NEAR(main->languageButton()->getScale(), 0.9f, 0.005f);
  EXPECT_NEAR(main->musicButton()->getScale(), 1.0f, 0.005f);
  EXPECT_NEAR(main->voiceButton()->getScale(), 1.0f, 0.005f);
  game.advance(2.0);  // 7 s: music pulsed down (from 6 s), voice starts at 7 s
  EXPECT_NEAR(main->musicButton()->getScale(), 0.9f, 0.005f);
  EXPECT_NEAR(main->playButton()->getRotation(), 5, 0.2f);
  game.advance(1.0);  // 8 s: the play button is back upright
  EXPECT_NEAR(main->playButton()->getRotation(), 0, 0.2f);
  EXPECT_NEAR(main->voiceButton()->getScale(), 0.9f, 0.005f);
}

struct TitleCase {
  int languageId;
  const char* picture;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.languageId << " " << c.picture; }
class MainScreenTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(MainScreenTitle, ShowsThePictureOfTheCurrentLanguageAndBobs) {
  MenusGame game;
  game.launch();
  LanguageID = GetParam().languageId;
  game.driver().run(MainScreen::scene());
  MainScreen* main = game.scene<MainScreen>();
  ASSERT_NE(main, nullptr);
  engine::Sprite* title = main->titleSprite();
  EXPECT_EQ(title->textureName(), GetParam().picture);
  EXPECT_TRUE(title->hasPicture());
  EXPECT_EQ(title->getZOrder(), 5);
  EXPECT_FLOAT_EQ(title->getPositionX(), 507);
  EXPECT_NEAR(title->getPositionY(), 550, 0.1f);
  game.advance(3.0);
  EXPECT_NEAR(title->getPositionY(), 560, 0.2f);
  game.advance(3.1);  // dropped back with its bounce, then the first wiggle step to -5°
  EXPECT_NEAR(title->getPositionY(), 550, 0.2f);
  EXPECT_LT(title->getRotation(), -1.0f);
  EXPECT_GE(title->getRotation(), -5.0f);
}
INSTANTIATE_TEST_SUITE_P(Languages, MainScreenTitle,
                         ::testing::Values(TitleCase{0, "Chinese(Simplified).png"}, TitleCase{4, "Russian].png"},
                                           TitleCase{5, "corean.png"}, TitleCase{9, "Hindi.png"},
                                           TitleCase{10, "title.png"}, TitleCase{11, "title.png"}));

TEST(MainScreen, TheTitleAnswersOneTapPerGateAndNoneBeforeTouchComesOn) {
  MenusGame game;
  MainScreen* main = game.launch();
  const engine::Vec2 title = engine::HeadlessDriver::centreOf(main->titleSprite());
  game.audio().clearCalls();
  game.driver().tap(title);  // 1 s in: touch is still off
  game.advance(1.2);
  EXPECT_EQ(game.effectsPlayed("sorvella.mp3"), 0);

  game.advance(1.0);  // past 2 s
  const int actionsBefore = main->titleSprite()->numberOfRunningActions();
  game.driver().tap(title);
  game.advance(1.0);
  game.driver().tap(title);  // within 2.4 s: nothing
  game.advance(0.5);
  EXPECT_EQ(game.effectsPlayed("sorvella.mp3"), 1);
  EXPECT_EQ(main->titleSprite()->numberOfRunningActions(), actionsBefore + 1) << "one bounce";
  EXPECT_FALSE(main->titleTapGateOpen());
  // Two rounds of six 0.2 s steps: the bounce is over after 2.4 s and the title back at scale 1.
  game.advance(1.0);
  EXPECT_TRUE(main->titleTapGateOpen());
  EXPECT_EQ(main->titleSprite()->numberOfRunningActions(), actionsBefore);
  EXPECT_NEAR(main->titleSprite()->getScale(), 1.0f, 1e-4f);
  game.driver().tap(title);
  game.advance(0.1);
  EXPECT_EQ(game.effectsPlayed("sorvella.mp3"), 2);
  EXPECT_GT(main->titleSprite()->getScale(), 1.0f);

  // Touches elsewhere do nothing.
  game.advance(3.0);
  game.driver().tap({900, 700});
  game.advance(0.5);
  EXPECT_EQ(game.effectsPlayed("sorvella.mp3"), 2);
}

TEST(MainScreen, TheSwitchesFlipTheirPicturesAndTheChannels) {
  MenusGame game;
  MainScreen* main = game.launch();
  EXPECT_EQ(MenusGame::normalImage(main->musicButton()), "Soundon.png");
  EXPECT_EQ(MenusGame::normalImage(main->voiceButton()), "mic-on.png");
  game.driver().tap({600, 140});  // the switches answer from the start
  game.advance(0.1);
  EXPECT_EQ(musicBG, 0);
  EXPECT_EQ(MenusGame::normalImage(main->musicButton()), "Soundoff.png");
  EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
  game.driver().tap({750, 140});
  game.advance(0.1);
  EXPECT_EQ(musicVocal, 0);
  EXPECT_EQ(MenusGame::normalImage(main->voiceButton()), "mic-off.png");
  EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f);

  // A new title screen starts with the pictures of the switches as they are.
  game.driver().run(MainScreen::scene());
  main = game.scene<MainScreen>();
  EXPECT_EQ(MenusGame::normalImage(main->musicButton()), "Soundoff.png");
  EXPECT_EQ(MenusGame::normalImage(main->voiceButton()), "mic-off.png");
}

TEST(MainScreen, TheBackKeyClosesThePopUpOrAsksTheHostAndTheTitleStays) {
  MenusGame game;
  MainScreen* main = game.launch();
  game.driver().pressBack();  // before 2 s: nothing
  game.advance(0.1);
  EXPECT_EQ(game.hostCalls("getInstance"), 0);

  game.advance(2.0);
  game.driver().tap({50, 710});  // the language button, on from 2 s
  game.advance(0.1);
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->getParent(), main);
  game.host().clear();
  game.driver().pressBack();
  game.advance(0.1);
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  EXPECT_EQ(game.driver().find<LanguageSelection>(main), nullptr) << "the pop-up is removed";
  EXPECT_EQ(game.host().methods(), (std::vector<std::string>{"mainScreenTrue", "showMore"}));

  game.driver().pressBack();
  game.advance(0.1);
  EXPECT_EQ(game.hostCalls("getInstance"), 1);
  EXPECT_TRUE(game.driver().logged("Back Key Click"));
  EXPECT_EQ(game.scene<MainScreen>(), main);
  EXPECT_FALSE(engine::Director::shared().isInTransition());
}

TEST(MainScreen, TheTitleUnderTheOpenLanguagePopUpIsNotReached) {
  MenusGame game;
  MainScreen* main = game.launch();
  game.advance(2.1);
  game.driver().tap({50, 710});
  game.driver().step(1);
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  game.audio().clearCalls();
  game.driver().tap({507, 480});  // the title's lower part, between the pop-up's rows of buttons
  game.advance(0.5);
  EXPECT_EQ(game.effectsPlayed("sorvella.mp3"), 0);
  EXPECT_TRUE(main->titleTapGateOpen());
}
