// The director: scene replacement at once and through the round fade, ownership of replaced scenes,
// view ↔ scene conversion with exact fit, the drawing loop, frame hooks and notifications.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Layer.h"

using namespace engine;

namespace {

// `alive` is shared by all scenes of this type and shows when a replaced one is really freed.
// `beats` belongs to a single scene and counts its timer calls, which tells whether that scene is
// still playing.
struct CountedScene : Scene {
  static inline int alive = 0;
  CountedScene() { ++alive; }
  ~CountedScene() override { --alive; }
  void beat(float) { ++beats; }
  int beats = 0;
};

// Has its own counter, so the tests can see that the children are freed along with their scene.
struct CountedNode : Node {
  static inline int alive = 0;
  CountedNode() { ++alive; }
  ~CountedNode() override { --alive; }
};

// A scene with a picture named `name` and a few counted nodes, its own timer beating every frame.
CountedScene* makeScene(const std::string& name) {
  auto* s = make<CountedScene>();
  // The 64 bytes are 4 x 4 pixels of 4 bytes each, all 255. The texture carries the scene's name,
  // so the recorder's texture order tells which scene was drawn.
  auto* pic = Sprite::createWithTexture(
      Texture::createFromPixels(4, 4, std::vector<uint8_t>(64, 255), name));
  pic->setPosition({512, 384});
  s->addChild(pic);
  // Three nodes per scene give the counts expected below: 3 with one scene alive, 6 during a fade.
  // The picture is a plain Sprite and isn't counted.
  for (int i = 0; i < 3; ++i) s->addChild(make<CountedNode>());
  s->schedule(&CountedScene::beat, 0);
  return s;
}

// Only the start of a touch is counted, so a whole tap adds 1.
struct TouchCounter : Layer {
  int touches = 0, backs = 0;
  void ccTouchesBegan(const std::vector<Touch*>&, Event*) override { ++touches; }
  void keyBackClicked() override { ++backs; }
};

TEST(Director, ReplaceSceneAtOnceFreesTheOldSceneAtTheNextFrame) {
  HeadlessDriver d;
  CountedScene* a = makeScene("a");
  d.run(a);
  d.step();
  EXPECT_EQ(d.runningScene(), a);
  CountedScene* b = makeScene("b");
  Director::shared().replaceScene(b);
  EXPECT_EQ(d.runningScene(), a) << "the change waits for the next frame";
  // The change comes at the start of this frame, before timers and drawing. So in one step the old
  // scene is freed, the new one gets its first beat, and only "b" is drawn.
  d.step();
  EXPECT_EQ(d.runningScene(), b);
  EXPECT_EQ(CountedScene::alive, 1);
  EXPECT_EQ(CountedNode::alive, 3);
  EXPECT_EQ(b->beats, 1);
  EXPECT_EQ(d.recorder().textureOrder(), std::vector<std::string>{"b"});
}

TEST(Director, ARoundFadeKeepsBothScenesAliveThenFreesTheOldOne) {
  HeadlessDriver d;
  CountedScene* a = makeScene("a");
  d.run(a);
  d.step(10);
  // Kept so the check after the next step can tell that the old scene gets no further beat once
  // the fade has begun.
  int aBeats = a->beats;
  CountedScene* b = makeScene("b");
  Director::shared().replaceScene(TransitionRoundFade::create(1.5f, b));
  d.step();
  EXPECT_TRUE(Director::shared().isInTransition());
  EXPECT_EQ(d.runningScene(), b);
  EXPECT_EQ(Director::shared().outgoingScene(), a);
  EXPECT_EQ(CountedScene::alive, 2);
  EXPECT_EQ(CountedNode::alive, 6);
  EXPECT_EQ(b->beats, 1) << "the incoming scene's timers run from the start of the fade";
  EXPECT_EQ(a->beats, aBeats) << "the outgoing scene stopped playing when it was left";

  // First half: the old scene behind a closing circle of black drawn over it.
  d.step(20);
  // 21 frames of the fade have passed, 0.35 s, which is before its middle at frame 45.
  EXPECT_EQ(d.recorder().textureOrder(), (std::vector<std::string>{"a", ""}));
  // Second half: the new scene through an opening circle.
  d.step(40);
  // 61 frames have passed, so the picture has switched to the new scene. The old one is no longer
  // drawn but stays alive until the fade ends.
  EXPECT_EQ(d.recorder().textureOrder(), (std::vector<std::string>{"b", ""}));
  EXPECT_EQ(CountedScene::alive, 2);

  d.step(29);  // 90 frames = 1.5 s
  EXPECT_FALSE(Director::shared().isInTransition());
  EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
  EXPECT_EQ(CountedScene::alive, 1);
  EXPECT_EQ(CountedNode::alive, 3);
  // The new scene beats on each of the 90 frames of the fade, the first one included.
  EXPECT_EQ(b->beats, 90);
  EXPECT_EQ(d.recorder().textureOrder(), std::vector<std::string>{"b"});
}

// A screen that leaves on a tap: it asks for a burst at once and a sound a little later, then fades
// to the next scene. Meanwhile a timer of its own and a sequence on a child would go on sounding.
struct Leaver : Layer {
  Scene* next = nullptr;
  int touches = 0, backs = 0, bursts = 0, lateSounds = 0, chimes = 0, burstUpdates = 0;
  // Counts into the Leaver through a pointer, so the total can be read without reaching the spark
  // itself. `updates` must be set before the first update, as burst does before adding the spark.
  struct Spark : Node {
    int* updates = nullptr;
    void update(float) override { ++*updates; }
  };
  void burst(float) {
    ++bursts;
    auto* spark = make<Spark>();
    spark->updates = &burstUpdates;
    spark->scheduleUpdate();
    addChild(spark);
  }
  void lateSound(float) { ++lateSounds; }
  // The first touch alone starts the leaving; later ones are counted but ask for nothing. Both
  // timers are set before replaceScene. The one with delay 0 must still fire, while the one due
  // after 0.1 s, 6 frames into the fade, must not.
  void ccTouchesBegan(const std::vector<Touch*>&, Event*) override {
    if (++touches > 1) return;
    scheduleOnce(&Leaver::burst, 0);
    scheduleOnce(&Leaver::lateSound, 0.1f);
    Director::shared().replaceScene(next, 1.5f);
  }
  void keyBackClicked() override { ++backs; }
};

TEST(Director, ASceneAskedToBeLeftPlaysNoMoreButGoesOnBeingDrawn) {
  HeadlessDriver d;
  CountedScene* a = makeScene("a");
  auto* leaver = make<Leaver>();
  leaver->setTouchEnabled(true);
  leaver->setKeypadEnabled(true);
  a->addChild(leaver);
  // The first child is the picture that makeScene added before anything else. It carries the
  // endless sequence, so both its position and the chimes show whether actions still run.
  Node* rider = a->getChildren().front();
  rider->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(0.7f, {10, 0}), CallFunc::create([leaver] { ++leaver->chimes; })})));
  leaver->retain();  // read after the old scene has gone
  rider->retain();
  d.run(a);
  // One second holds a single chime, at 0.7 s. The next would come at 1.4 s, only 0.4 s later and
  // so well within the fade, which makes a scene that plays on easy to notice.
  d.step(60);
  ASSERT_EQ(leaver->chimes, 1);
  const int beats = a->beats;
  const float riderX = rider->getPositionX();
  CountedScene* b = makeScene("b");
  leaver->next = b;

  d.touchDown({512, 384});  // the finger that leaves
  // Before the next frame: neither another finger nor the back key reaches the scene being left.
  d.touchDown({100, 100}, 1);
  d.touchUp({100, 100}, 1);
  d.pressBack();
  d.touchUp({512, 384});
  EXPECT_EQ(leaver->touches, 1);
  EXPECT_EQ(leaver->backs, 0);
  // All this holds before a single frame has passed: the request itself pauses the scene and its
  // children and shuts off input, although the swap is still to come.
  EXPECT_TRUE(Director::shared().isChangingScene());
  EXPECT_TRUE(a->isPaused());
  EXPECT_TRUE(leaver->isPaused());

  d.step(30);  // the first half of the fade shows the old scene, standing still
  EXPECT_EQ(d.recorder().textureOrder(), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(a->beats, beats);
  // Together with the 30 frames before, this makes 2 s, more than the 1.5 s of the fade, so the
  // old scene has been left for good and the totals are final.
  d.step(90);
  EXPECT_EQ(d.runningScene(), b);
  EXPECT_FALSE(Director::shared().isChangingScene());
  EXPECT_EQ(leaver->bursts, 1) << "the burst asked for at once still came";
  EXPECT_GT(leaver->burstUpdates, 0) << "and played while the old scene was drawn";
  EXPECT_EQ(leaver->lateSounds, 0) << "what waited for time never came";
  EXPECT_EQ(leaver->chimes, 1);
  EXPECT_EQ(rider->getPositionX(), riderX);
  EXPECT_EQ(leaver->touches, 1);
  EXPECT_EQ(leaver->backs, 0);
  rider->release();
  leaver->release();
}

// Each scene's timers see themselves as the ticking scene, the fading-out one included; outside the
// ticks there is none.
TEST(Director, TheTickingSceneIsTheOneWhoseTimersRun) {
  // Notes at each beat which scene the director names as ticking, since that can be seen only from
  // inside a timer.
  struct Watcher : Scene {
    std::vector<Scene*> seen;
    void beat(float) { seen.push_back(Director::shared().tickingScene()); }
  };
  HeadlessDriver d;
  auto* a = make<Watcher>();
  a->schedule(&Watcher::beat, 0);
  d.run(a);
  d.step();
  EXPECT_EQ(Director::shared().tickingScene(), nullptr);
  auto* b = make<Watcher>();
  b->schedule(&Watcher::beat, 0);
  Director::shared().replaceScene(TransitionRoundFade::create(1.5f, b));
  d.step();
  ASSERT_EQ(Director::shared().outgoingScene(), a);
  EXPECT_EQ(a->seen.back(), a) << "the outgoing scene ticks as itself";
  EXPECT_EQ(b->seen.back(), b);
  EXPECT_EQ(Director::shared().tickingScene(), nullptr);
}

TEST(Director, TheIrisClosesToNothingAtHalfTimeAndOpensFully) {
  Size design{1024, 768};
  float full = TransitionRoundFade::irisRadius(design, 0);
  // The circle sits in the middle of the design area, so the farthest corner is sqrt(512 * 512 +
  // 384 * 384) = 640 away. A smaller radius would cut the corners at the start and the end of the
  // fade.
  EXPECT_GE(full, 640.0f) << "reaches the corners";
  EXPECT_NEAR(TransitionRoundFade::irisRadius(design, 0.25f), full / 2, 1e-3);
  // Exactly zero, so nothing shows at the moment the scenes change places. In each half the radius
  // changes evenly, which puts the quarter points at half of the full radius.
  EXPECT_EQ(TransitionRoundFade::irisRadius(design, 0.5f), 0.0f);
  EXPECT_NEAR(TransitionRoundFade::irisRadius(design, 0.75f), full / 2, 1e-3);
  EXPECT_EQ(TransitionRoundFade::irisRadius(design, 1), full);
}

TEST(Director, NoTouchOrBackKeyReachesEitherSceneDuringTheFade) {
  HeadlessDriver d;
  Scene* a = Scene::create();
  auto* la = make<TouchCounter>();
  la->setTouchEnabled(true);
  la->setKeypadEnabled(true);
  a->addChild(la);
  d.run(a);
  Scene* b = Scene::create();
  auto* lb = make<TouchCounter>();
  lb->setTouchEnabled(true);
  lb->setKeypadEnabled(true);
  b->addChild(lb);
  Director::shared().replaceScene(b, 0.5f);
  d.step();
  d.tap({512, 384});
  d.pressBack();
  // One sum covers both layers and both kinds of input, so a single event that gets through to
  // either scene fails the test.
  EXPECT_EQ(la->touches + lb->touches + la->backs + lb->backs, 0);
  // The fade of 0.5 s is over after this, and the same tap and key press now reach the new scene
  // once each.
  d.advance(0.5);
  d.tap({512, 384});
  d.pressBack();
  EXPECT_EQ(lb->touches, 1);
  EXPECT_EQ(lb->backs, 1);
}

TEST(Director, AThousandReplacementsLeakNothing) {
  HeadlessDriver d;
  d.run(makeScene("first"));
  for (int i = 0; i < 1000; ++i) {
    // Plain and faded changes alternate, so each kind also has to clean up after the other. A fade
    // of 0.05 s lasts 3 frames, and 4 steps let it finish before the next request.
    if (i % 2 == 0) {
      Director::shared().replaceScene(makeScene("s"));
      d.step();
    } else {
      Director::shared().replaceScene(TransitionRoundFade::create(0.05f, makeScene("s")));
      d.step(4);
    }
  }
  d.step(4);
  EXPECT_EQ(CountedScene::alive, 1);
  EXPECT_EQ(CountedNode::alive, 3);
  // No object may still be waiting for its release, which the counts of living scenes and nodes
  // alone would not show.
  EXPECT_EQ(AutoreleasePool::pendingCount(), 0);
}

TEST(Director, ASecondRequestWinsAndARequestDuringAFadeEndsTheFade) {
  HeadlessDriver d;
  d.run(makeScene("a"));
  Director::shared().replaceScene(makeScene("b"));
  CountedScene* c = makeScene("c");
  // `b` was only requested and never ran, so this second request must free it. After the step the
  // outgoing `a` and the incoming `c` are the two scenes alive.
  Director::shared().replaceScene(c, 1.0f);
  d.step();
  EXPECT_EQ(d.runningScene(), c);
  EXPECT_EQ(CountedScene::alive, 2) << "b never showed and is gone";
  CountedScene* e = makeScene("e");
  // A request without a fade cuts the running one short: at the next frame both `a` and `c` are
  // freed and only `e` remains.
  Director::shared().replaceScene(e);
  d.step();
  EXPECT_FALSE(Director::shared().isInTransition());
  EXPECT_EQ(d.runningScene(), e);
  EXPECT_EQ(CountedScene::alive, 1);
}

TEST(Director, ViewAndSceneConversionWithExactFit) {
  HeadlessOptions o;
  o.window = {1280, 720};
  HeadlessDriver d(o);
  Director& dir = Director::shared();
  EXPECT_EQ(dir.winSize(), Size(1024, 768));
  struct P {
    Vec2 view, scene;
  };
  // Each axis is scaled on its own, and y is turned over because the view counts downwards and the
  // scene upwards. For (128, 72), x is 128 * 1024 / 1280 = 102.4 and y is 768 - 72 * 768 / 720 =
  // 691.2. Each point is also converted back.
  for (P p : {P{{0, 0}, {0, 768}}, P{{1280, 720}, {1024, 0}}, P{{640, 360}, {512, 384}},
              P{{128, 72}, {102.4f, 691.2f}}}) {
    Vec2 s = dir.convertToGL(p.view);
    EXPECT_NEAR(s.x, p.scene.x, 1e-3);
    EXPECT_NEAR(s.y, p.scene.y, 1e-3);
    Vec2 v = dir.convertToUI(p.scene);
    EXPECT_NEAR(v.x, p.view.x, 1e-3);
    EXPECT_NEAR(v.y, p.view.y, 1e-3);
  }
}

TEST(Director, StoppedAnimationFreezesTimeAndDrawing) {
  HeadlessDriver d;
  CountedScene* a = makeScene("a");
  d.run(a);
  d.step(5);
  int drawn = d.recorder().frameCount();
  Director::shared().stopAnimation();
  // These 30 steps add neither a beat nor a drawn frame. After the restart a single step gives a
  // single beat, so the stopped time isn't made up for.
  d.step(30);
  EXPECT_EQ(a->beats, 5);
  EXPECT_EQ(d.recorder().frameCount(), drawn);
  Director::shared().startAnimation();
  d.step();
  EXPECT_EQ(a->beats, 6);
  EXPECT_EQ(d.recorder().frameCount(), drawn + 1);
}

TEST(Director, FrameHooksRunEveryFrameUntilRemoved) {
  HeadlessDriver d;
  d.run(Scene::create());
  int calls = 0;
  // Declared before the hook because the hook captures it by reference and reads it only on its
  // third call, long after addFrameHook has returned the value.
  int id = 0;
  id = Director::shared().addFrameHook([&] {
    // The hook removes itself while the director is calling it, so the removal has to work in the
    // middle of a frame. The 7 frames left then add no calls.
    if (++calls == 3) Director::shared().removeFrameHook(id);
  });
  d.step(10);
  EXPECT_EQ(calls, 3);
}

TEST(Director, NotificationsReachTheirObserversUntilRemoved) {
  HeadlessDriver d;
  NotificationCenter& nc = NotificationCenter::shared();
  std::vector<std::string> got;
  // Only the addresses of these two matter: they identify the observers, and their values are
  // never read.
  int a = 0, b = 0;
  nc.addObserver(&a, "event_come_to_foreground", [&] { got.push_back("a"); });
  // Removes the other observer while the notification is still being delivered. The first post
  // therefore gives "a" and "b", the second only "b".
  nc.addObserver(&b, "event_come_to_foreground", [&] {
    got.push_back("b");
    nc.removeObserver(&a, "event_come_to_foreground");
  });
  nc.addObserver(&b, "other", [&] { got.push_back("other"); });
  nc.postNotification("event_come_to_foreground");
  nc.postNotification("event_come_to_foreground");
  // Drops this observer under both names at once, so the post of "other" that follows adds nothing
  // to the list.
  nc.removeAllObservers(&b);
  nc.postNotification("other");
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(nc.observerCount("event_come_to_foreground"), 0);
}

// A host that decodes pictures between frames (the browser) lets a frame wait for them: it is not
// drawn (the screen keeps the frame before) while a picture it would draw is still queued, up to
// the frames allowed in a row, and the scene's time goes on meanwhile; what it waits for is decoded
// before what it does not show. Once decoded, the frame draws and uploads it. Without the setting every frame draws, decoding where it must.
TEST(Director, AFrameWaitsForItsPicturesWhileTheyDecodeAndTimeGoesOn) {
  const auto dir = std::filesystem::temp_directory_path() / "sorvella_director_wait_test";
  std::filesystem::create_directories(dir);
  PixelImage img;
  img.width = img.height = 4;
  img.rgba.assign(4 * 4 * 4, 200);
  for (const char* name : {"first.png", "second.png", "third.png", "hidden.png", "shown.png"}) {
    ASSERT_TRUE(writePng(img, (dir / name).string()));
  }
  Texture::stopDecoders();
  Texture::setDecoderThreads(0);  // nothing decodes unless the test decodes it
  auto gl = Gles2Renderer::createHeadless(16, 16);
  ASSERT_TRUE(gl) << Gles2Renderer::lastError();
  Director& d = Director::shared();
  d.purge();
  d.setDesignResolution({16, 16});
  d.setRenderer(gl.get());
  d.setPictureWaitFrames(3);
  auto sceneWith = [&](const char* name, Sprite*& sprite) {
    Scene* s = Scene::create();
    sprite = Sprite::create((dir / name).string());
    sprite->setPosition({8, 8});
    sprite->runAction(MoveBy::create(1, {60, 0}));
    s->addChild(sprite);
    return s;
  };
  Sprite* first = nullptr;
  d.runWithScene(sceneWith("first.png", first));
  const Texture* t1 = first->getTexture();
  for (int i = 0; i < 3; ++i) {
    d.mainLoop(1 / 60.0f);
    EXPECT_TRUE(d.frameWaitedForPictures()) << "frame " << i;
  }
  EXPECT_FALSE(t1->pixelsReady()) << "a waiting frame decodes nothing";
  EXPECT_FALSE(t1->backendHandle);
  EXPECT_NEAR(first->getPosition().x, 8 + 3, 1e-3) << "the scene's time went on";
  d.mainLoop(1 / 60.0f);
  EXPECT_FALSE(d.frameWaitedForPictures()) << "no more than three frames wait in a row";
  EXPECT_TRUE(t1->backendHandle) << "drawn, decoding it where it is drawn";

  Sprite* second = nullptr;
  d.replaceScene(sceneWith("second.png", second));
  d.mainLoop(1 / 60.0f);
  EXPECT_TRUE(d.frameWaitedForPictures());
  Texture::decodeQueued(1000);
  d.mainLoop(1 / 60.0f);
  EXPECT_FALSE(d.frameWaitedForPictures()) << "its picture is decoded: the frame draws";
  EXPECT_TRUE(second->getTexture()->backendHandle);

  // What the frame shows is decoded first: a hidden picture queued ahead of it waits its turn.
  Scene* both = Scene::create();
  Sprite* hidden = Sprite::create((dir / "hidden.png").string());
  hidden->setVisible(false);
  both->addChild(hidden);
  Sprite* shown = Sprite::create((dir / "shown.png").string());
  shown->setPosition({8, 8});
  both->addChild(shown);
  d.replaceScene(both);
  d.mainLoop(1 / 60.0f);
  EXPECT_TRUE(d.frameWaitedForPictures());
  Texture::decodeQueued(0);  // one picture: the one the frame waits for
  EXPECT_TRUE(shown->getTexture()->pixelsReady());
  EXPECT_FALSE(hidden->getTexture()->pixelsReady());
  d.mainLoop(1 / 60.0f);
  EXPECT_FALSE(d.frameWaitedForPictures()) << "what it shows is ready: it draws";

  d.setPictureWaitFrames(0);
  Sprite* third = nullptr;
  d.replaceScene(sceneWith("third.png", third));
  d.mainLoop(1 / 60.0f);
  EXPECT_FALSE(d.frameWaitedForPictures()) << "without the setting every frame draws";
  EXPECT_TRUE(third->getTexture()->backendHandle);

  d.purge();
  Texture::stopDecoders();
  Texture::setDecoderThreads(-1);
  std::filesystem::remove_all(dir);
}

TEST(Director, PurgeFreesEverything) {
  {
    HeadlessDriver d;
    d.run(makeScene("a"));
    Director::shared().replaceScene(makeScene("b"), 1);
    d.step(5);
    // The driver goes away at the hardest moment: `a` is fading out, `b` is fading in, and `c` is
    // requested but has not had a frame. All three scenes and their nodes must be freed with it.
    Director::shared().replaceScene(makeScene("c"));
  }
  EXPECT_EQ(CountedScene::alive, 0);
  EXPECT_EQ(CountedNode::alive, 0);
  // The director and the texture cache are shared objects that outlive the driver, so they must be
  // left empty for the next test.
  EXPECT_EQ(Director::shared().runningScene(), nullptr);
  EXPECT_EQ(TextureCache::shared().count(), 0);
}

}  // namespace
