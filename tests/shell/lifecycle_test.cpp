// Launch, background and foreground, the scene frame's delayed back key, and the banner squeeze
// as the host asks for it through the same entry the Android library forwards to.
#include <gtest/gtest.h>
#include <cmath>

#include <string>
#include <vector>

#include "shell/HostEntry.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "ShellHarness.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/NotificationCenter.h"

namespace {

using engine::AudioCall;
using shell_test::ShellGame;

// The host window is 1280 × 720 while the game works in a 1024 × 768 design space, so the two
// sizes are checked separately. The title has to be the running scene straight after launch, with
// no step in between and no transition under way.
TEST(Lifecycle, LaunchSetsTheDesignSpaceStartsTheMusicAndShowsTheTitleAtOnce) {
  ShellGame game;
  game.launch();
  engine::Director& director = engine::Director::shared();
  EXPECT_EQ(My_ScreenSize, engine::Size(1024, 768));
  EXPECT_EQ(director.winSize(), engine::Size(1024, 768));
  EXPECT_EQ(director.frameSize(), engine::Size(1280, 720)) << "the window is not stored as the design";
  EXPECT_DOUBLE_EQ(director.frameInterval(), 0.016666666666666666);
  EXPECT_FALSE(director.isDisplayStats());
  EXPECT_EQ(game.audio().backgroundMusic(), "music.mp3");
  // front() on an empty list is undefined, so an empty one has to end the test here.
  ASSERT_FALSE(game.audio().calls().empty());
  EXPECT_EQ(game.audio().calls().front().kind, AudioCall::Kind::PlayMusic);
  EXPECT_TRUE(game.audio().calls().front().loop);
  EXPECT_NE(game.scene<MainScreen>(), nullptr);
  EXPECT_FALSE(director.isInTransition());
}

TEST(Lifecycle, ALaterRendererStartOnlyRebuildsGraphicsState) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.step(10);
  // The address is kept for comparison: finding the same object after the restart shows that the
  // scene was not rebuilt.
  MainScreen* main = game.scene<MainScreen>();
  int posted = 0;
  // The counter's own address serves as the observer key, and the same key takes the observer off
  // again at the end.
  engine::NotificationCenter::shared().addObserver(&posted, "event_come_to_foreground",
                                                   [&posted] { ++posted; });
  // The launch has left host calls and events behind; they are dropped so that the emptiness
  // checks below see only what the restart causes.
  game.host().clear();
  d.clearEvents();

  rendererStart(800, 480);  // the surface came back after a trip to the background
  d.step(10);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(applicationsCreated(), 0) << "the launched application is kept";
  EXPECT_EQ(game.scene<MainScreen>(), main) << "the running scene goes on";
  EXPECT_TRUE(game.hostCalls().empty()) << "no second launch tells the host anything";
  EXPECT_TRUE(d.eventsOf("analytics").empty());
  // The centre is shared and the callback refers to a local variable, so it must be gone before
  // this function returns.
  engine::NotificationCenter::shared().removeAllObservers(&posted);
}

TEST(Lifecycle, BackgroundSilencesAndForegroundRestoresWhatTheSwitchesAllow) {
  struct Case {
    int music, voice;
    float musicAfter, effectsAfter;
  };
  const Case cases[] = {{1, 1, 1.0f, 1.0f}, {0, 1, 0.0f, 1.0f}, {1, 0, 1.0f, 0.0f}, {0, 0, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("music " + std::to_string(c.music) + " voice " + std::to_string(c.voice));
    ShellGame game;
    game.launch();
    engine::HeadlessDriver& d = game.driver();
    MainScreen* main = game.scene<MainScreen>();
    ASSERT_NE(main, nullptr);
    // Switch off through the title's own buttons, as a child would.
    if (c.music == 0) d.tap({600, 140});
    if (c.voice == 0) d.tap({750, 140});
    d.step();
    // Taps only ever switch off, so each case relies on a fresh game starting with both switches
    // on. A tap that missed its button would leave the volume checks below testing another case.
    ASSERT_EQ(musicBG, c.music);
    ASSERT_EQ(musicVocal, c.voice);

    d.enterBackground();
    EXPECT_TRUE(d.logged("gone......"));
    EXPECT_TRUE(game.audio().isMusicPaused());
    EXPECT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(game.audio().effectsVolume(), 0.0f);
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    // The clock must not move at all during the 60 steps, hence the exact comparison of doubles.
    const double before = d.time();
    d.step(60);
    EXPECT_EQ(d.time(), before) << "the game stands still in the background";

    d.enterForeground();
    EXPECT_FALSE(game.audio().isMusicPaused()) << "the music resumes, silent or not";
    EXPECT_EQ(game.audio().backgroundMusicVolume(), c.musicAfter);
    EXPECT_EQ(game.audio().effectsVolume(), c.effectsAfter);
    EXPECT_TRUE(engine::Director::shared().isAnimating());
  }
}

TEST(Lifecycle, TheBackKeyAnswersOnlyAfterTwoSeconds) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.tap({415, 140});
  d.step(2);
  LevelScreen* level = game.scene<LevelScreen>();
  ASSERT_NE(level, nullptr);
  // Waiting past the fade means that a transition seen after the key press could only come from
  // the key.
  d.advance(1.9);  // the map is 1.9 s old (its fade is over at 1.5 s)
  d.pressBack();
  d.step();
  EXPECT_EQ(game.scene<LevelScreen>(), level);
  EXPECT_FALSE(engine::Director::shared().isInTransition());
  // This brings the map to about 2.1 s, just past the limit, so the same key now works.
  d.advance(0.2);
  d.pressBack();
  d.step();
  EXPECT_NE(game.scene<MainScreen>(), nullptr);
  EXPECT_TRUE(engine::Director::shared().isInTransition()) << "the way back fades";
}

TEST(Lifecycle, TheHostSqueezeAnimatesAndTheNextSceneStartsSqueezed) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.step();
  hostScaleMyView("89");
  EXPECT_EQ(ScalePixels.load(), 90.0f);
  EXPECT_TRUE(d.logged("89 View Scale"));
  d.step();
  MainScreen* main = game.scene<MainScreen>();
  EXPECT_EQ(main->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
  EXPECT_GT(main->getScaleY(), 0.9f) << "animated, not at once";
  d.advance(0.5);
  EXPECT_NEAR(main->getScaleY(), 0.9f, 1e-5);
  EXPECT_FALSE(IsScaleWithAnimation.load());

  // The play button, squeezed towards the top edge: from (415, 140) to (415, 768 - 628 · 0.9).
  d.tap({415, 768 - 628 * 0.9f});
  d.step(2);
  LevelScreen* level = game.scene<LevelScreen>();
  ASSERT_NE(level, nullptr);
  EXPECT_NEAR(level->getScaleY(), 0.9f, 1e-6) << "the next scene starts at 90 %";
  EXPECT_EQ(level->numberOfRunningActions(), 0);

  // Text that is not a number is no squeeze: the map keeps its 90 %.
  hostScaleMyView("banner");
  d.advance(0.6);
  EXPECT_NEAR(level->getScaleY(), 0.9f, 1e-6);
}

// A banner takes 0 to a third of the height: the host's number n asks for n + 1 percent, so only
// 67 to 100 percent (either edge) are kept; "0" is no banner, the full height. Anything else is
// one log line, and the scene keeps the last good squeeze and answers touches.
TEST(Lifecycle, OnlySqueezesABannerCanAskForAreTaken) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.step();
  struct Case {
    const char* text;
    float percent;  // 0: ignored, the squeeze before stays
  };
  const Case kCases[] = {
      {"89", 90},         {"-769", 0},   {"abc", 0},        {"0", 100},  {"-71", -70},
      {"2147483647", 0},  {"-1", 0},     {"", 0},           {"50", 0},   {"-51", 0},
      {"66", 67},         {"65", 0},     {"-68", -67},      {"-67", 0},  {"99", 100},
      {"100", 0},         {"-101", -100}, {"-102", 0},      {"89abc", 0}, {" 79 ", 80},
      {"99999999999999999999", 0},       {"-9223372036854775808", 0},
  };
  float expected = ScalePixels.load();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("ScaleMyView \"") + c.text + "\"");
    d.clearLog();
    hostScaleMyView(c.text);
    if (c.percent != 0) {
      expected = c.percent;
      EXPECT_TRUE(IsScaleWithAnimation.load());
      EXPECT_FALSE(d.logged("ignored"));
    } else {
      EXPECT_FALSE(IsScaleWithAnimation.load());
      EXPECT_TRUE(d.logged(std::string("ScaleMyView \"") + c.text + "\" ignored"));
    }
    EXPECT_EQ(ScalePixels.load(), expected);
    d.advance(0.6);
    MainScreen* main = game.scene<MainScreen>();
    ASSERT_NE(main, nullptr);
    EXPECT_NEAR(main->getScaleY(), std::fabs(expected) / 100.0f, 1e-5);
    EXPECT_GE(main->getScaleY(), 0.67f - 1e-5) << "a scene too small to touch";
  }
  // The host's text shows in one line of the log, however it was written.
  hostScaleMyView("1\n2");
  EXPECT_TRUE(d.logged("ScaleMyView \"1?2\" ignored"));
}

TEST(Lifecycle, ATouchOnASqueezedSceneHitsWhatItHitsUnsqueezed) {
  ShellGame game;
  game.launch();
  engine::HeadlessDriver& d = game.driver();
  d.advance(2.0);  // the title answers taps with the back key
  hostScaleMyView("-71");  // 70 %, held at the bottom edge
  d.advance(0.6);
  MainScreen* main = game.scene<MainScreen>();
  ASSERT_NEAR(main->getScaleY(), 0.7f, 1e-5);
  game.audio().clearCalls();

  d.tap({507, 550});  // where the title stood unsqueezed: only backdrop now
  EXPECT_TRUE(game.audio().effectsPlayed().empty());
  d.tap({507, 385});  // where it stands squeezed
  EXPECT_EQ(game.audio().effectsPlayed(), std::vector<std::string>{"sorvella.mp3"});
  EXPECT_NEAR(main->touchLocation().y, 550, 0.5) << "the touch point is in the layer's own space";
}

}  // namespace
