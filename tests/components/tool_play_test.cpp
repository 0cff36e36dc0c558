// Tool play on a small stand-in scene with two tools, configured the way an activity configures
// them: a sponge rubbed over a fixed target (20 notches on the soap's opacity, completion at once)
// and a bucket dropped on it (completion half a second later). The scene keeps its own members
// (touchEnable, toolresetEffect, spongeDone, bucketDone) as the entry points the component calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComponentsHarness.h"
#include "components/SoundRules.h"
#include "components/ToolPlay.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"
#include "shell/GameGlobals.h"

namespace {

using components_test::Harness;
using engine::Vec2;

// Plays a component for carrying tools through simulated touches on a small scene. The scene turns
// a touch into its own coordinates and passes it to the component, which moves the icons and calls
// back into the scene when a tool is taken, let go, brought home or finished. Those calls are
// written to a shared event list, which the tests read together with the icons' position, opacity,
// scale and running actions. The ids below are added to the component in this order, and that is
// also the order in which a touch tries them.
enum { Sponge, Bucket };

// Holds no tool logic of its own: touches go into `play`, and what comes back is recorded in
// `events`. The icons are public so that the tests can read them and move them about.
class Workbench : public engine::Layer {
 public:
  static constexpr Vec2 kSpongeHome{200, 200}, kBucketHome{200, 500};
  // The lift decides whether the target is met. A finger at (650, 390) is just below this
  // rectangle, but a tool carried 60 higher has its centre at (650, 450), the middle of it. From
  // (300, 300) the tool ends up far to the left of it.
  static constexpr engine::Rect kTarget{600, 400, 100, 100};
  static constexpr Vec2 kLift{0, 60};
  static constexpr int kNotches = 20;

  static Workbench* create() { return engine::make<Workbench>(); }
  bool init() override {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    // The bucket starts at opacity 150, the value a tool put away also ends with, and cannot be
    // taken until light() is called for it. The soap starts at 0 because its opacity is the
    // progress counter.
    sponge = addIcon(kSpongeHome, 255);
    bucket = addIcon(kBucketHome, 150);
    soap = addIcon({650, 450}, 0);
    pointer = addIcon({100, 100}, 255);

    // Hands over the two scene members that the component calls by itself, one to allow touch
    // again and one at the end of a glide home.
    play.bind(this, &Workbench::touchEnable, &Workbench::toolresetEffect);
    play.configure({}, nullptr, nullptr, pointer);
    // The order of this loop matters: where two lit tools overlap, the one added first is taken
    // first.
    for (int id : {Sponge, Bucket}) {
      ToolPlay::Tool t;
      t.id = id;
      t.icon = id == Sponge ? sponge : bucket;
      // Here the touched icon and the carried picture are the same sprite; a later test separates
      // them.
      t.carried = t.icon;
      t.lift = kLift;
      // Above the icons, which are all added at z-order 1, so a tool in the hand is drawn over
      // them.
      t.carriedZ = 22;
      t.homeZ = 1;
      t.home = id == Sponge ? kSpongeHome : kBucketHome;
      t.pulse = 0.9f;
      t.targetRect = kTarget;
      // `id` is captured by value because the loop variable is gone by the time a touch calls
      // this.
      t.taken = [this, id](Vec2) { events.push_back(id == Sponge ? "took sponge" : "took bucket"); };
      t.released = [this, id] { events.push_back(id == Sponge ? "sponge let go" : "bucket let go"); };
      if (id == Sponge) {
        t.work = ToolPlay::Work::Rub;
        // With these values the soap's opacity goes up by 1 per counted move and the work is
        // finished at 20, so after 12 moves it stands at 12.
        t.notches = {{soap}, 0, 1, kNotches};
        t.done = ToolPlay::member(this, &Workbench::spongeDone);
      } else {
        t.work = ToolPlay::Work::Drop;
        t.done = ToolPlay::member(this, &Workbench::bucketDone);
        t.doneDelay = 0.5f;
      }
      play.add(std::move(t));
    }
    // Only the sponge breathes at the start, as the one tool that can be taken.
    play.pulse(Sponge);
    return true;
  }

  void ccTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) override {
    play.touchBegan(at(touches));
  }
  void ccTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) override {
    play.touchMoved(at(touches));
  }
  // Lifting the finger and losing the touch take the same way out, and neither needs the touch
  // position.
  void ccTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) override { play.release(); }
  void ccTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) override { play.release(); }

  // The scene's own members.
  void touchEnable(float) { setTouchEnabled(true); }
  // The component calls this when the glide is over, and the scene answers with finishReturn().
  // Leaving that call out would leave the return unfinished from the component's side.
  void toolresetEffect(float) {
    events.push_back("back home");
    play.finishReturn();
  }
  // The hand-over from one tool to the next happens here: the sponge is taken out of play, the
  // bucket becomes takeable, and the mirrored pointer moves to a spot 100 to the right of the
  // bucket's home and 20 above it.
  void spongeDone(float) {
    events.push_back("sponge done");
    play.putAway(Sponge);
    play.light(Bucket);
    play.pointAt({300, 520}, true);
  }
  void bucketDone(float) { events.push_back("bucket done"); }

  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

  ToolPlay play;
  engine::Sprite* sponge = nullptr;
  engine::Sprite* bucket = nullptr;
  engine::Sprite* soap = nullptr;
  engine::Sprite* pointer = nullptr;
  // Entries stay in the order of the calls, so a test can compare the whole list, look at the last
  // entry or count one text.
  std::vector<std::string> events;

 private:
  // The opacity is narrowed to eight bits, so pass 0 to 255. The z-order matches the tools' homeZ.
  engine::Sprite* addIcon(Vec2 at, int opacity) {
    engine::Sprite* s = engine::Sprite::create("placeholder.png");
    s->setPosition(at);
    s->setOpacity(static_cast<uint8_t>(opacity));
    addChild(s, 1);
    return s;
  }
  // Only the first touch is used, and the list must not be empty. The point goes from view to GL
  // coordinates and then into the layer's own, which are the ones the icon positions and the
  // target are given in.
  Vec2 at(const std::vector<engine::Touch*>& touches) const {
    return convertToNodeSpace(engine::Director::shared().convertToGL(touches.front()->getLocationInView()));
  }
};

// The finger gestures (down, move, wiggle, up) come from the Hands base and act on the harness's
// driver, so reach() has to come before the first of them.
class ToolPlayTest : public ::testing::Test, protected game_test::Hands {
 protected:
  // The globals are reset here as well as in TearDown(), so neither an earlier test's leftovers
  // nor this one's can leak across.
  void SetUp() override {
    resetGameGlobals();
    reach(h.driver);
    bench = h.run(Workbench::create());
  }
  void TearDown() override { resetGameGlobals(); }

  // Looks through the whole list of played effects, so the number is a running total within a test
  // and not the taps since the last call.
  int taps() {
    const std::vector<std::string> played = h.audio().effectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), std::string(SoundRules::kToolTap)));
  }
  Harness h;
  Workbench* bench = nullptr;
  // With the lift the carried sponge (80 × 80) meets the target from here on.
  static constexpr Vec2 kOverTarget{650, 390};
  static constexpr Vec2 kAside{300, 300};
};

// The bucket gets a full gesture of press, drag and lift, so a dimmed tool picked up late, on a
// move, would show as well.
TEST_F(ToolPlayTest, ADimmedToolCannotBeTakenALitOneCan) {
  down(Workbench::kBucketHome);
  wiggle(Workbench::kBucketHome + Vec2{100, 0}, 6);
  up(Workbench::kBucketHome);
  EXPECT_TRUE(bench->events.empty()) << "nothing taken";
  EXPECT_EQ(taps(), 0) << "no tap sound";
  EXPECT_EQ(bench->bucket->getPosition(), Workbench::kBucketHome);

  down(Workbench::kSpongeHome);
  EXPECT_EQ(bench->events, std::vector<std::string>{"took sponge"});
  EXPECT_EQ(taps(), 1);
  EXPECT_TRUE(bench->play.held(Sponge));
  EXPECT_FALSE(bench->play.held(Bucket));
}

// With the bucket 10 to the right of the sponge, a touch 5 to the right lies on both 80-wide
// icons. One touch then takes both tools and plays two taps.
TEST_F(ToolPlayTest, OverlappingLitToolsAreTakenInTheTouchOrder) {
  bench->play.light(Bucket);
  bench->bucket->setPosition(Workbench::kSpongeHome + Vec2{10, 0});
  down(Workbench::kSpongeHome + Vec2{5, 0});
  EXPECT_EQ(bench->events, (std::vector<std::string>{"took sponge", "took bucket"}));
  EXPECT_EQ(taps(), 2);
}

TEST_F(ToolPlayTest, ACarriedToolRidesItsLiftAboveTheFingerOverTheScene) {
  down(Workbench::kSpongeHome);
  EXPECT_TRUE(bench->pointer->isVisible()) << "the pointer goes only once the tool moves";
  move(kAside);
  EXPECT_EQ(bench->sponge->getPosition(), kAside + Workbench::kLift);
  EXPECT_EQ(bench->sponge->getZOrder(), 22);
  EXPECT_EQ(bench->sponge->getActionByTag(ToolPlay::kPulseTag), nullptr) << "it stops breathing in the hand";
  EXPECT_FALSE(bench->pointer->isVisible());
  // The lift is added to the finger's position anew and does not pile up: the finger at (340, 280)
  // puts the sponge at (340, 340).
  move(kAside + Vec2{40, -20});
  EXPECT_EQ(bench->sponge->getPosition(), (kAside + Vec2{40, -20} + Workbench::kLift));
}

// Progress depends on move events and not on time. The 15 and 5 moves aside add nothing, the 7
// over the target add 7, and two seconds of holding still change nothing.
TEST_F(ToolPlayTest, NotchesCountOnlyMovesOverTheTarget) {
  down(Workbench::kSpongeHome);
  wiggle(kAside, 15);
  EXPECT_EQ(bench->soap->getOpacity(), 0);
  wiggle(kOverTarget, 7);
  EXPECT_EQ(bench->soap->getOpacity(), 7) << "one notch per move event";
  wiggle(kAside, 5);
  EXPECT_EQ(bench->soap->getOpacity(), 7);
  h.advance(2.0);  // resting the finger does nothing
  EXPECT_EQ(bench->soap->getOpacity(), 7);
}

// Letting go at 12 of 20 notches starts the way home. Touch stays off until the sponge has
// arrived, so it cannot be caught halfway, and the soap keeps its 12.
TEST_F(ToolPlayTest, ReleasedShortItGlidesHomeWithTouchOffAndKeepsItsProgress) {
  down(Workbench::kSpongeHome);
  wiggle(kOverTarget, 12);
  up(kOverTarget);
  EXPECT_EQ(bench->events.back(), "sponge let go");
  EXPECT_FALSE(bench->play.held(Sponge));
  EXPECT_FALSE(bench->isTouchEnabled()) << "touch is off while it glides";

  // A touch during the glide finds touch off.
  down(Workbench::kSpongeHome);
  up(Workbench::kSpongeHome);
  EXPECT_EQ(bench->count("took sponge"), 1);

  h.advance(0.5);
  EXPECT_EQ(bench->sponge->getPosition(), Workbench::kSpongeHome);
  EXPECT_EQ(bench->sponge->getZOrder(), 1) << "back at its home z-order";
  EXPECT_NE(bench->sponge->getActionByTag(ToolPlay::kPulseTag), nullptr) << "breathing again";
  EXPECT_TRUE(bench->pointer->isVisible());
  EXPECT_EQ(bench->count("back home"), 1);
  EXPECT_TRUE(bench->isTouchEnabled());
  EXPECT_EQ(bench->soap->getOpacity(), 12) << "the progress stays";

  // Taken again, it goes on from there: 8 more notches finish the 20.
  down(Workbench::kSpongeHome);
  // 12 + 7 makes 19, one short of the end, so the completion must still be waiting; the single
  // move after it is the twentieth.
  wiggle(kOverTarget, 7);
  EXPECT_EQ(bench->count("sponge done"), 0);
  move(kOverTarget);
  EXPECT_EQ(bench->soap->getOpacity(), Workbench::kNotches);
  EXPECT_EQ(bench->count("sponge done"), 1);
}

// The cancel reaches the scene through another callback than a lift, but the result has to be the
// same: the sponge goes home and the 3 notches stay.
TEST_F(ToolPlayTest, ACancelledTouchLetsGoAsALiftDoes) {
  down(Workbench::kSpongeHome);
  wiggle(kOverTarget, 3);
  h.driver.touchCancel(kOverTarget);
  h.frames(1);
  EXPECT_FALSE(bench->play.held(Sponge));
  h.advance(0.5);
  EXPECT_EQ(bench->sponge->getPosition(), Workbench::kSpongeHome);
  EXPECT_EQ(bench->soap->getOpacity(), 3);
}

TEST_F(ToolPlayTest, TheCompletionMemberIsCalledOnceAndTheFinishedToolIsPutAway) {
  down(Workbench::kSpongeHome);
  wiggle(kOverTarget, Workbench::kNotches);
  ASSERT_EQ(bench->count("sponge done"), 1) << "at once, on the last notch";
  EXPECT_FALSE(bench->play.held(Sponge));
  // Compared with a tolerance because the pointer starts bobbing as soon as it is placed.
  EXPECT_NEAR(bench->pointer->getPositionX(), 300, 1) << "the pointer moved on to the bucket";
  EXPECT_NEAR(bench->pointer->getPositionY(), 520, 1);
  EXPECT_TRUE(bench->pointer->isFlipX()) << "mirrored";
  // The sponge is no longer held although the finger is still down, so 30 more moves may neither
  // raise the soap above 20 nor complete the work a second time.
  wiggle(kOverTarget, 30);  // the finger goes on rubbing
  up(kOverTarget);
  h.advance(1.0);
  EXPECT_EQ(bench->count("sponge done"), 1);
  EXPECT_EQ(bench->count("sponge let go"), 0) << "a finished tool is not let go";
  EXPECT_EQ(bench->soap->getOpacity(), Workbench::kNotches);
  EXPECT_EQ(bench->sponge->getOpacity(), 150) << "dimmed";
  EXPECT_EQ(bench->sponge->getPosition(), Workbench::kSpongeHome);
  EXPECT_EQ(bench->sponge->getActionByTag(ToolPlay::kPulseTag), nullptr);

  // Dimmed, the sponge cannot be taken again; the bucket, lit by the completion, can.
  down(Workbench::kSpongeHome);
  up(Workbench::kSpongeHome);
  EXPECT_EQ(bench->count("took sponge"), 1);
  EXPECT_TRUE(bench->play.lit(Bucket));
}

// A drop needs no notches: the first move that brings the bucket over the target ends the
// carrying, and the ten moves and the lift after it find nothing in the hand.
TEST_F(ToolPlayTest, ADropFinishesOnTheFirstMoveOverTheTargetAndCompletesAfterItsDelay) {
  bench->play.light(Bucket);
  down(Workbench::kBucketHome);
  move(kAside);
  EXPECT_TRUE(bench->play.held(Bucket));
  move(kOverTarget);
  EXPECT_FALSE(bench->play.held(Bucket)) << "dropped";
  wiggle(kOverTarget, 10);
  up(kOverTarget);
  EXPECT_EQ(bench->count("bucket let go"), 0) << "no glide home after a drop";
  EXPECT_EQ(bench->count("bucket done"), 0);
  // Just past the half second of doneDelay. The two seconds that follow would reveal a completion
  // that repeats.
  h.advance(0.55);
  EXPECT_EQ(bench->count("bucket done"), 1);
  h.advance(2.0);
  EXPECT_EQ(bench->count("bucket done"), 1);
}

// The pointer swings 15 to the left and 17 up in half a second and takes as long to come back.
// Mirrored, the x part changes sign, so from 400 it reaches 415 instead of 385.
TEST_F(ToolPlayTest, ThePointerBobsAtItsStopAndBack) {
  bench->play.pointAt({400, 300}, false);
  EXPECT_EQ(bench->pointer->getPosition(), (Vec2{400, 300}));
  h.advance(0.5);
  EXPECT_NEAR(bench->pointer->getPositionX(), 385, 0.5);
  EXPECT_NEAR(bench->pointer->getPositionY(), 317, 0.5);
  h.advance(0.5);
  EXPECT_NEAR(bench->pointer->getPositionX(), 400, 0.5);
  bench->play.pointAt({400, 300}, true);
  h.advance(0.5);
  EXPECT_NEAR(bench->pointer->getPositionX(), 415, 0.5) << "a mirrored pointer bobs to the right";
}

}  // namespace

// --- what the pool and the beach spa configure differently -------------------------------------------

namespace {

// The same overlap as in the touch-order test, where one touch took both tools. Once the sponge is
// marked as ending the order, the bucket behind it is not tried, though it is lit and under the
// finger.
TEST_F(ToolPlayTest, AnEntryThatEndsTheOrderKeepsLaterOnesFromBeingTaken) {
  bench->play.tool(Sponge).endsOrder = true;
  bench->play.light(Bucket);
  bench->bucket->setPosition(Workbench::kSpongeHome + Vec2{10, 0});
  down(Workbench::kSpongeHome + Vec2{5, 0});
  EXPECT_EQ(bench->events, std::vector<std::string>{"took sponge"});
  EXPECT_EQ(taps(), 1);
}

TEST_F(ToolPlayTest, AToolThatDoesNotReturnLeavesTheWayHomeToTheSceneAndTouchOn) {
  ToolPlay::Tool& t = bench->play.tool(Sponge);
  // With this off the component runs no glide and does not switch touch off, so toolresetEffect()
  // is not reached either.
  t.returns = false;
  // Replaces the callback that wrote "sponge let go", so that entry does not appear in this test.
  // Putting the sponge back is now the callback's own job.
  t.released = [this] { bench->sponge->setPosition(Workbench::kSpongeHome); };  // back at once
  down(Workbench::kSpongeHome);
  wiggle(kAside, 4);
  up(kAside);
  EXPECT_TRUE(bench->isTouchEnabled());
  EXPECT_EQ(bench->sponge->getPosition(), Workbench::kSpongeHome);
  h.advance(1.0);
  EXPECT_EQ(bench->count("back home"), 0) << "no return to finish";
  down(Workbench::kSpongeHome);
  EXPECT_EQ(bench->count("took sponge"), 2) << "takeable again at once";
}

TEST_F(ToolPlayTest, TheWayHomeAndTheCarriedScaleAreTheScenes) {
  ToolPlay::Tool& t = bench->play.tool(Sponge);
  t.carriedScale = 0.8f;
  t.home = {300, 150};  // a home may change while playing (the beach spa's chosen colour)
  // Receives the current home as its destination and returns the action that brings the tool
  // there. Position and scale run side by side, so both are finished after the same half second.
  t.glide = [](Vec2 to) {
    return engine::Spawn::create({engine::ScaleTo::create(0.5f, 0.5f), engine::MoveTo::create(0.5f, to)});
  };
  down(Workbench::kSpongeHome);
  move(kAside);
  EXPECT_FLOAT_EQ(bench->sponge->getScaleX(), 0.8f);
  up(kAside);
  h.advance(0.5);
  EXPECT_EQ(bench->sponge->getPosition(), (Vec2{300, 150}));
  EXPECT_NEAR(bench->sponge->getScaleX(), 0.5f, 0.01f);
}

// Putting a tool away changes two things at different speeds: the opacity drops in the same frame,
// while the scale follows the glide.
TEST_F(ToolPlayTest, AToolPutAwayShrinksOnItsOwnWayHomeNotAtOnce) {
  ToolPlay::Tool& t = bench->play.tool(Sponge);
  t.carriedScale = 0.8f;
  t.restScale = 0.5f;
  t.glide = [](Vec2 to) {
    return engine::Spawn::create({engine::ScaleTo::create(0.5f, 0.5f), engine::MoveTo::create(0.5f, to)});
  };
  down(Workbench::kSpongeHome);
  wiggle(kOverTarget, Workbench::kNotches);
  ASSERT_EQ(bench->count("sponge done"), 1);
  EXPECT_EQ(bench->sponge->getOpacity(), 150) << "dimmed at once";
  EXPECT_NEAR(bench->sponge->getScaleX(), 0.8f, 0.02f) << "still the carried size (a frame on its way)";
  h.advance(0.25);
  // Halfway through the 0.5 s glide from 0.8 to 0.5, the scale is 0.8 - 0.15 = 0.65.
  EXPECT_NEAR(bench->sponge->getScaleX(), 0.65f, 0.02f);
  h.advance(0.3);
  EXPECT_FLOAT_EQ(bench->sponge->getScaleX(), 0.5f);
  EXPECT_EQ(bench->sponge->getPosition(), Workbench::kSpongeHome);
}

// A touch area (the spa's plate) is not what the finger carries: once a piece is back it keeps the
// size it was given instead of breathing at its picture's size.
TEST_F(ToolPlayTest, ATouchAreaThatDoesNotBreatheKeepsItsSizeAfterAReturn) {
  engine::Sprite* piece = engine::Sprite::create("placeholder.png");
  bench->addChild(piece, 2);
  // The sponge icon stays the thing that is touched, while another sprite is now the thing that is
  // moved.
  ToolPlay::Tool& t = bench->play.tool(Sponge);
  t.carried = piece;
  t.breathes = false;
  // init() started the sponge's pulse, which works on the scale and would disturb the size set on
  // the next line.
  bench->sponge->stopAllActions();
  bench->sponge->setScale(1.8f, 0.8f);
  // The second round shows that the area can still be taken after a return and that its size does
  // not drift from one return to the next.
  for (int i = 0; i < 2; ++i) {
    down(Workbench::kSpongeHome);
    ASSERT_TRUE(bench->play.held(Sponge));
    move(kAside);
    up(kAside);
    h.advance(2.0);
    EXPECT_EQ(bench->count("back home"), i + 1);
    EXPECT_FLOAT_EQ(bench->sponge->getScaleX(), 1.8f);
    EXPECT_FLOAT_EQ(bench->sponge->getScaleY(), 0.8f);
  }
}

}  // namespace
