// Touch and back-key dispatch: who hears a touch and in which order, touch locations through the view,
// the squeeze, multi-touch, and layers edited while a touch is being handed out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Layer.h"

using namespace engine;

namespace {

// Shared by all recorders, so it shows the order between layers and not just what each one heard.
// Fixture empties it for each test.
std::vector<std::string> journal;

// A layer that writes every callback it gets to the journal, with the first touch's scene location.
struct Recorder : Layer {
  std::string name;
  // Both describe the latest touch callback only: the scene location of its first finger, and how
  // many fingers it carried.
  Vec2 last;
  int count = 0;
  static Recorder* create(const std::string& n, bool touch = true, bool keypad = false) {
    auto* r = make<Recorder>();
    r->name = n;
    r->setTouchEnabled(touch);
    r->setKeypadEnabled(keypad);
    return r;
  }
  // Reads the first touch unchecked, so it relies on being given at least one.
  void note(const char* what, const std::vector<Touch*>& t) {
    last = t.front()->getLocation();
    count = static_cast<int>(t.size());
    journal.push_back(name + " " + what);
  }
  void ccTouchesBegan(const std::vector<Touch*>& t, Event*) override { note("began", t); }
  void ccTouchesMoved(const std::vector<Touch*>& t, Event*) override { note("moved", t); }
  void ccTouchesEnded(const std::vector<Touch*>& t, Event*) override { note("ended", t); }
  void ccTouchesCancelled(const std::vector<Touch*>& t, Event*) override { note("cancelled", t); }
  // The back key brings no touches, so this skips note() and leaves last and count as they were.
  void keyBackClicked() override { journal.push_back(name + " back"); }
};

// Members are set up in the order they are declared, so the driver exists before the scene is
// created. The journal is emptied before the scene runs, and each test starts with a blank one.
struct Fixture {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  Fixture() {
    journal.clear();
    driver.run(scene);
  }
};

TEST(Touch, EveryTouchLayerHearsItFrontMostFirst) {
  Fixture f;
  Recorder* back = Recorder::create("back");
  Recorder* front = Recorder::create("front");
  Recorder* middle = Recorder::create("middle");
  // It has the highest z order of all, 20, but touch is off, so it must not turn up in the
  // journal.
  Recorder* off = Recorder::create("off", false);
  Recorder* nested = Recorder::create("nested");
  f.scene->addChild(back, 0);
  f.scene->addChild(front, 10);
  // Added after front but with a lower z order, so the expected order can't come from the order of
  // adding. The nested layer's 1 counts only among middle's children: it stays below front's 10
  // although it is heard before middle.
  f.scene->addChild(middle, 5);
  f.scene->addChild(off, 20);
  middle->addChild(nested, 1);  // drawn over its parent, under the front layer
  f.driver.touchDown({100, 100});
  f.driver.touchMove({120, 100});
  f.driver.touchUp({130, 100});
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "front began", "nested began", "middle began", "back began",   //
                         "front moved", "nested moved", "middle moved", "back moved",   //
                         "front ended", "nested ended", "middle ended", "back ended"}));
}

TEST(Touch, LocationsArriveInDesignUnitsThroughTheView) {
  Fixture f;
  Recorder* r = Recorder::create("r");
  f.scene->addChild(r);
  // Keeps the location in window units, which Recorder doesn't store, so that one touch can be
  // checked in both systems.
  struct Seen : Layer {
    Vec2 view;
    void ccTouchesBegan(const std::vector<Touch*>& t, Event*) override {
      view = t[0]->getLocationInView();
    }
  };
  auto* s = make<Seen>();
  s->setTouchEnabled(true);
  f.scene->addChild(s);
  // In the window x is 256 × 1.25 = 320. The design is 768 high, so y is flipped to 768 − 192 =
  // 576, and 576 × 0.9375 = 540.
  f.driver.touchDown({256, 192});
  EXPECT_EQ(r->last, Vec2(256, 192));
  // 1280 × 720 window: x × 1.25, y flipped and × 0.9375.
  EXPECT_EQ(s->view, Vec2(320, 540));
  f.driver.touchUp({256, 192});
}

// A scene layer as the game builds them: a picture at (512, 200), 100 × 100, and a hit test of the
// touch converted into the layer's own node space against the picture's bounding box.
struct HitLayer : Layer {
  Sprite* target = nullptr;
  bool hit = false;
  bool init() override {
    Layer::init();
    setTouchEnabled(true);
    // Four bytes for each of the 100 × 100 pixels, all 255. The position is the picture's centre,
    // so its box runs from 462 to 562 across and from 150 to 250 up.
    target = Sprite::createWithTexture(
        Texture::createFromPixels(100, 100, std::vector<uint8_t>(100 * 100 * 4, 255), "target"));
    target->setPosition({512, 200});
    addChild(target);
    return true;
  }
  void ccTouchesBegan(const std::vector<Touch*>& t, Event*) override {
    // The bounding box is in the layer's own space, so the touch has to be brought there first. On
    // a squeezed layer the raw location would be compared with a box that is drawn elsewhere.
    Vec2 p = convertToNodeSpace(t[0]->getLocation());
    hit = target->boundingBox().containsPoint(p);
  }
};

// The anchor decides which edge stays put while the layer is squeezed: y = 1 holds the top edge, y
// = 0 the bottom one.
struct SqueezeCase {
  const char* name;
  float scaleY;
  Vec2 anchor;
};

class SqueezeTable : public ::testing::TestWithParam<SqueezeCase> {};

TEST_P(SqueezeTable, ATouchOnASqueezedLayerHitsTheSameNodeAsUnsqueezed) {
  const SqueezeCase& c = GetParam();
  Fixture f;
  auto* layer = make<HitLayer>();
  f.scene->addChild(layer);
  layer->setAnchorPoint(c.anchor);
  layer->setScaleY(c.scaleY);
  // Where the picture's centre and a point just above its top edge show on the screen now.
  Vec2 onScreen = layer->convertToWorldSpace({512, 200});
  // 253 is three units above the picture's top edge at 250. Squeezed to 0.7 from the bottom, the
  // point shows at 177.1 and the edge at 175, so it is still a miss.
  Vec2 justAbove = layer->convertToWorldSpace({512, 253});
  f.driver.tap(onScreen);
  EXPECT_TRUE(layer->hit) << "at " << onScreen.x << "," << onScreen.y;
  // The second tap also proves that hit is worked out anew: it was true after the first and must
  // turn false.
  f.driver.tap(justAbove);
  EXPECT_FALSE(layer->hit);
}

INSTANTIATE_TEST_SUITE_P(Touch, SqueezeTable,
                         ::testing::Values(SqueezeCase{"unsqueezed", 1.0f, {0.5f, 1}},
                                           SqueezeCase{"topEdge90", 0.9f, {0.5f, 1}},
                                           SqueezeCase{"bottomEdge70", 0.7f, {0.5f, 0}}),
                         [](const ::testing::TestParamInfo<SqueezeCase>& i) {
                           // The name becomes part of the test's name, so it may hold only
                           // letters, digits and underscores and must differ from row to row.
                           return std::string(i.param.name);
                         });

TEST(Touch, TheSqueezeMovesThePictureOnScreen) {
  Fixture f;
  auto* layer = make<HitLayer>();
  f.scene->addChild(layer);
  layer->setAnchorPoint({0.5f, 1});
  layer->setScaleY(0.9f);
  Vec2 onScreen = layer->convertToWorldSpace({512, 200});
  // The top edge stays at 768 and the distance to it shrinks: 568 × 0.9 = 511.2, so the centre
  // moves up from 200 to 256.8.
  EXPECT_NEAR(onScreen.y, 768 - (768 - 200) * 0.9f, 1e-3);
  // In the layer's space this tap lies at 768 − 618 / 0.9, about 81, well under the picture's
  // lower edge at 150.
  f.driver.tap({512, 150});  // where the picture's lower part would be unsqueezed
  EXPECT_FALSE(layer->hit);
}

TEST(Touch, MultiTouchEventsCarryEveryFingerOfTheEvent) {
  Fixture f;
  Recorder* r = Recorder::create("r");
  f.scene->addChild(r);
  // Goes straight to the dispatcher to put two fingers into one event, since the driver's
  // touchDown presses one at a time. The dispatcher takes window coordinates, hence toView.
  Director::shared().input().touchesBegan({{1, f.driver.toView({10, 10})}, {2, f.driver.toView({20, 20})}});
  EXPECT_EQ(r->count, 2);
  EXPECT_EQ(Director::shared().input().activeTouchCount(), 2);
  // Only finger 2 moves, so the event carries that one alone although two are down.
  f.driver.touchMove({30, 30}, 2);
  EXPECT_EQ(r->count, 1);
  EXPECT_EQ(r->last, Vec2(30, 30));
  f.driver.touchUp({10, 10}, 1);
  // Finger 1 was lifted and finger 2 is cancelled; both ways of ending must take the finger out of
  // the count, 2 to 1 to 0.
  f.driver.touchCancel({30, 30}, 2);
  EXPECT_EQ(journal.back(), "r cancelled");
  EXPECT_EQ(Director::shared().input().activeTouchCount(), 0);
}

// A layer that knows only the lift, as the game's scenes are written.
struct LiftOnly : Layer {
  // Own record instead of the journal. ccTouchesCancelled is left to Layer, and that inherited
  // version is what the test below is about.
  std::vector<std::string> heard;
  void ccTouchesBegan(const std::vector<Touch*>&, Event*) override { heard.push_back("began"); }
  void ccTouchesEnded(const std::vector<Touch*>& t, Event*) override {
    heard.push_back("ended " + std::to_string(t.size()));
  }
};

TEST(Touch, ACancelIsALiftForALayerThatOnlyKnowsLifts) {
  Fixture f;
  auto* l = make<LiftOnly>();
  l->setTouchEnabled(true);
  f.scene->addChild(l);
  f.driver.touchDown({100, 100});
  f.driver.touchCancel({100, 100});
  // The cancel arrives as an ordinary end with its one touch, so a scene that lets go of things in
  // ccTouchesEnded does so here too.
  EXPECT_EQ(l->heard, (std::vector<std::string>{"began", "ended 1"}));
}

TEST(Touch, GoingToTheBackgroundCancelsEveryFingerDownWhereItLastWas) {
  Fixture f;
  Recorder* r = Recorder::create("r");
  f.scene->addChild(r);
  Director::shared().input().touchesBegan({{1, f.driver.toView({10, 10})}, {2, f.driver.toView({20, 20})}});
  f.driver.touchMove({40, 40}, 2);
  // Drops the presses and the move, so what follows shows the background's cancel alone.
  journal.clear();
  f.driver.enterBackground();
  EXPECT_EQ(journal, std::vector<std::string>{"r cancelled"});
  EXPECT_EQ(r->count, 2) << "both fingers in one cancel";
  EXPECT_EQ(Director::shared().input().activeTouchCount(), 0);
  // The cancel has already taken finger 2 out, so its late lift belongs to no known touch and is
  // dropped.
  f.driver.touchUp({40, 40}, 2);  // the lift that comes after is nobody's
  f.driver.enterForeground();
  EXPECT_EQ(journal.size(), 1u);
  f.driver.enterBackground();
  EXPECT_EQ(journal.size(), 1u) << "no finger down, nothing to cancel";
}

TEST(Touch, AFingerDownAgainIsCancelledWhereItWasThenBeginsAnew) {
  Fixture f;
  Recorder* r = Recorder::create("r");
  f.scene->addChild(r);
  f.driver.touchDown({10, 10});
  f.driver.touchMove({30, 30});
  // The same finger goes down without having been lifted. The old touch is closed with a cancel
  // first, so the layer never gets two begins in a row for one finger.
  f.driver.touchDown({200, 200});  // its lift was lost on the way
  EXPECT_EQ(journal, (std::vector<std::string>{"r began", "r moved", "r cancelled", "r began"}));
  EXPECT_EQ(r->last, Vec2(200, 200));
  // The finger is replaced, not added: a count of 2 would mean that the lost touch is still held.
  EXPECT_EQ(Director::shared().input().activeTouchCount(), 1);
  f.driver.touchUp({200, 200});
  EXPECT_EQ(journal.back(), "r ended");
}

TEST(Touch, TheBackKeyReachesOnlyKeypadLayersFrontMostFirst) {
  Fixture f;
  // The last two arguments switch touch and keypad separately: b hears touches but not the key, c
  // the other way round. The front layer doesn't use the key up, so a hears it after c.
  f.scene->addChild(Recorder::create("a", true, true), 1);
  f.scene->addChild(Recorder::create("b", true, false), 2);
  f.scene->addChild(Recorder::create("c", false, true), 3);
  f.driver.pressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"c back", "a back"}));
}

// Removes another layer (and itself) the moment it hears a touch begin.
struct PopUp : Recorder {
  Layer* alsoRemove = nullptr;
  // The touch is noted while the layer is still in the scene. Its own removal comes last, because
  // the parent's hold on it ends there and no member may be used afterwards.
  void ccTouchesBegan(const std::vector<Touch*>& t, Event* e) override {
    Recorder::ccTouchesBegan(t, e);
    if (alsoRemove) alsoRemove->removeFromParent();
    removeFromParent();
  }
};

TEST(Touch, LayersRemovedOrAddedByACallbackAreHandledSafely) {
  Fixture f;
  Recorder* below = Recorder::create("below");
  f.scene->addChild(below, 0);
  auto* pop = make<PopUp>();
  // Recorder::create would build a plain Recorder, so the name and the touch switch are set by
  // hand.
  pop->name = "pop";
  pop->setTouchEnabled(true);
  pop->alsoRemove = below;
  // With z order 1 it hears the touch before below at 0, so below is removed while its turn is
  // still to come.
  f.scene->addChild(pop, 1);
  f.driver.touchDown({5, 5});
  EXPECT_EQ(journal, std::vector<std::string>{"pop began"}) << "a removed layer hears nothing more";
  // The finger is still down, but both layers that could hear the lift are gone; it must neither
  // be noted nor reach a removed layer.
  f.driver.touchUp({5, 5});
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(f.scene->getChildrenCount(), 0);
}

TEST(Touch, ANewSceneNeverHearsATouchThatBeganBeforeIt) {
  Fixture f;
  f.scene->addChild(Recorder::create("old"));
  f.driver.touchDown({50, 50});
  Scene* next = Scene::create();
  next->addChild(Recorder::create("new"));
  Director::shared().replaceScene(next);
  // The step gives the director a frame to carry out the scene change before the finger moves on.
  f.driver.step();
  f.driver.touchMove({60, 60});
  f.driver.touchUp({60, 60});
  // The old layer hears no move or lift either: its last entry is the begin.
  EXPECT_EQ(journal, std::vector<std::string>{"old began"});
  // A press that starts after the change is heard as usual, so only the old touch was shut out.
  f.driver.tap({70, 70});
  EXPECT_EQ(journal.back(), "new ended");
}

TEST(Touch, MovesAndLiftsOfUnknownFingersAreIgnored) {
  Fixture f;
  f.scene->addChild(Recorder::create("r"));
  // Finger 9 was never pressed, so there is no touch that could be moved or lifted and no callback
  // is made.
  f.driver.touchMove({1, 1}, 9);
  f.driver.touchUp({1, 1}, 9);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
