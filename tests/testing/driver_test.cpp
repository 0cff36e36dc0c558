// The headless driver itself: window size and exact fit, stepped time, touches through the view,
// back key, background and foreground, seeding, captured logs and events, and the running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Layer.h"

using namespace engine;

namespace {

// Records the input that reaches it: downs in design units, views in window pixels, the rest as
// plain counters. The alive count is static, raised by the constructor and lowered by the
// destructor, so a test can still read it after the layer itself is gone.
struct Board : Layer {
  static inline int alive = 0;
  Board() { ++alive; }
  ~Board() override { --alive; }
  std::vector<Vec2> downs;
  std::vector<Vec2> views;
  int moves = 0, ups = 0, backs = 0;
  bool init() override {
    Layer::init();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }
  void ccTouchesBegan(const std::vector<Touch*>& t, Event*) override {
    downs.push_back(t[0]->getLocation());
    views.push_back(t[0]->getLocationInView());
  }
  void ccTouchesMoved(const std::vector<Touch*>&, Event*) override { ++moves; }
  void ccTouchesEnded(const std::vector<Touch*>&, Event*) override { ++ups; }
  void keyBackClicked() override { ++backs; }
};

// Builds a fresh scene on each call, so the tests reach the board through runningLayer<Board>()
// rather than a kept pointer.
Scene* boardScene() {
  Scene* s = Scene::create();
  s->addChild(make<Board>());
  return s;
}

TEST(HeadlessDriver, StartsAtAWindowSizeOtherThanTheDesignSize) {
  {
    // The block ends this driver before the next one is built, because both are read through the
    // one shared Director.
    HeadlessDriver d;
    EXPECT_NE(Director::shared().frameSize(), Size(1024, 768));
    EXPECT_EQ(Director::shared().winSize(), Size(1024, 768));
  }
  HeadlessOptions o;
  o.window = {800, 480};
  HeadlessDriver other(o);
  EXPECT_EQ(Director::shared().frameSize(), Size(800, 480));
  EXPECT_EQ(Director::shared().winSize(), Size(1024, 768));
}

TEST(HeadlessDriver, StepsFramesOfExactlyOneSixtiethOfASecond) {
  HeadlessDriver d;
  d.run(Scene::create());
  d.step(60);
  EXPECT_NEAR(d.time(), 1.0, 1e-5);
  EXPECT_EQ(d.frames(), 60);
  // At 60 frames a second 1.5 seconds is 90 frames, and the count carries on from the 60 already
  // run: 60 + 90 = 150.
  d.advance(1.5);
  EXPECT_EQ(d.frames(), 150);
  int n = 0;
  // The condition is asked after each frame, so becoming true on the seventh call costs exactly
  // seven frames: 150 + 7 = 157.
  EXPECT_TRUE(d.stepUntil([&] { return ++n == 7; }));
  EXPECT_EQ(d.frames(), 157);
  // The second argument caps the frames, so a condition that never holds gives false instead of
  // looping forever.
  EXPECT_FALSE(d.stepUntil([] { return false; }, 3));
}

TEST(HeadlessDriver, TouchesInDesignUnitsTravelThroughTheView) {
  HeadlessDriver d;
  d.run(boardScene());
  Board* b = d.runningLayer<Board>();
  ASSERT_NE(b, nullptr);
  d.tap({1000, 20});
  d.drag({10, 10}, {500, 700}, 5);
  ASSERT_EQ(b->downs.size(), 2u);
  EXPECT_EQ(b->downs[0], Vec2(1000, 20));
  // Exact fit scales each axis on its own and flips y: 1000 × 1280 / 1024 = 1250, and (768 - 20) ×
  // 720 / 768 = 701.25.
  EXPECT_EQ(b->views[0], Vec2(1250, 701.25f)) << "pixels of the 1280 × 720 window, origin top-left";
  EXPECT_EQ(b->downs[1], Vec2(10, 10));
  EXPECT_EQ(b->moves, 5);
  // One lift from the tap and one from the drag; the drag's five steps gave the five moves.
  EXPECT_EQ(b->ups, 2);
  d.pressBack();
  EXPECT_EQ(b->backs, 1);
}

// Notes the order of the life-cycle calls, and stops and restarts the Director itself, which is
// what the time checks in the test rely on.
struct App : Application {
  std::vector<std::string> calls;
  bool applicationDidFinishLaunching() override {
    calls.push_back("launch");
    Director::shared().runWithScene(boardScene());
    return true;
  }
  void applicationDidEnterBackground() override {
    calls.push_back("background");
    Director::shared().stopAnimation();
  }
  void applicationWillEnterForeground() override {
    calls.push_back("foreground");
    Director::shared().startAnimation();
  }
};

TEST(HeadlessDriver, LaunchesAnApplicationAndSendsItToTheBackgroundAndBack) {
  HeadlessDriver d;
  auto* app = new App();
  ASSERT_TRUE(d.launch(app));
  EXPECT_NE(d.runningLayer<Board>(), nullptr);
  d.enterBackground();
  d.step(10);
  EXPECT_EQ(d.time(), 0) << "the app stopped the loop";
  d.enterForeground();
  d.step(10);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"launch", "background", "foreground"}));
  // Only the ten frames after the return count; the ten asked for in the background are not made
  // up later.
  EXPECT_NEAR(d.time(), 10 / 60.0, 1e-5);
}

TEST(HeadlessDriver, WithoutAnApplicationBackgroundStopsTheDirector) {
  HeadlessDriver d;
  d.run(Scene::create());
  d.enterBackground();
  EXPECT_FALSE(Director::shared().isAnimating());
  d.enterForeground();
  EXPECT_TRUE(Director::shared().isAnimating());
}

TEST(HeadlessDriver, SeedingRepeatsTheRandomDraws) {
  HeadlessDriver d;
  d.seed(42);
  // Braced initialisers are evaluated left to right, so the three draws are stored in the order
  // they were made.
  std::vector<uint32_t> first{random32(), random32(), random32()};
  d.seed(42);
  std::vector<uint32_t> again{random32(), random32(), random32()};
  EXPECT_EQ(first, again);
  d.seed(43);
  EXPECT_NE(random32(), first[0]);
}

TEST(HeadlessDriver, CapturesLogLinesAndEvents) {
  HeadlessDriver d;
  log("ccp(POSX*%2.0f,POSY*%2.0f)", 12.0, 34.0);
  emitEvent("sfx", "play 3 \"tap button.mp3\"");
  emitEvent("host", "QORPromotion_HideMoreButton");
  EXPECT_TRUE(d.logged("ccp(POSX*12,POSY*34)"));
  // Matching is by part of the line, so "POSX" finds the whole formatted text. hasEvent() below
  // matches part of an event in the same way.
  EXPECT_EQ(d.countLogged("POSX"), 1);
  EXPECT_EQ(d.eventsOf("sfx"), std::vector<std::string>{"play 3 \"tap button.mp3\""});
  EXPECT_TRUE(d.hasEvent("host", "HideMore"));
  EXPECT_EQ(d.events().size(), 2u);
  d.clearLog();
  d.clearEvents();
  EXPECT_TRUE(d.logLines().empty());
  EXPECT_TRUE(d.events().empty());
}

TEST(HeadlessDriver, FreesEverythingWhenItGoes) {
  {
    HeadlessDriver d;
    d.run(boardScene());
    d.step();
    EXPECT_EQ(Board::alive, 1);
  }
  // Read after the driver's destructor has run: the scene and its layer must have gone with it,
  // with no cleanup by the test.
  EXPECT_EQ(Board::alive, 0);
  EXPECT_EQ(Director::shared().runningScene(), nullptr);
}

TEST(HeadlessDriver, ARealRendererCanBePluggedIn) {
  struct Counting : Renderer {
    int frames = 0;
    void beginFrame(Size) override {}
    void drawTriangles(const Texture*, const Vertex*, int, const uint16_t*, int, BlendMode) override {}
    void beginTarget(Texture*, Color4B) override {}
    void endTarget() override {}
    void endFrame() override { ++frames; }
  };
  // Watches the renderer without owning it. The factory fills it in, and it stays null if the
  // factory is never called, hence the ASSERT before it is used.
  Counting* made = nullptr;
  HeadlessOptions o;
  o.makeRenderer = [&] {
    auto r = std::make_unique<Counting>();
    made = r.get();
    // Ownership passes to the driver here; moving the unique_ptr leaves the object where it is, so
    // the raw pointer stays good.
    return std::unique_ptr<Renderer>(std::move(r));
  };
  HeadlessDriver d(o);
  d.run(Scene::create());
  d.step(3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->frames, 3);
  // The built-in recorder gets no frames once another renderer takes its place.
  EXPECT_EQ(d.recorder().frameCount(), 0);
}

}  // namespace
