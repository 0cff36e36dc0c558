// Actions: each one's mid-point and end state, the combinators' timing, the eases, and running,
// stopping and counting them on a node.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/TestPictures.h"

using namespace engine;

namespace {

// Runs actions on plain nodes in a headless scene and reads the nodes back after an exact number
// of frames, where 60 frames make one second. Two tables cover the single actions and the ease
// curves; the tests after them cover timing, stopping, ownership and refused input. A test builds
// its own world from this struct, so nothing is shared between them except one static counter of
// live nodes. The driver is the first member and therefore exists before the scene and the node
// are created, and the scene has to be running before an action advances.
struct ActionWorld {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  Node* node = Node::create();
  ActionWorld() {
    node->setPosition({100, 100});
    scene->addChild(node);
    driver.run(scene);
  }
};

// What an action case reads off the node: position, scale, rotation, opacity, visibility.
struct State {
  float x, y, sx, sy, rot, opacity, visible;
};
// Visibility becomes 1 or 0 and opacity a float, so that a state is a plain row of numbers the
// tables can write down.
State read(const Node* n) {
  return {n->getPositionX(), n->getPositionY(), n->getScaleX(), n->getScaleY(), n->getRotation(),
          static_cast<float>(n->getOpacity()), n->isVisible() ? 1.0f : 0.0f};
}
void expectState(const State& got, const State& want, const char* when) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << when;
  EXPECT_NEAR(got.y, want.y, 1e-3) << when;
  EXPECT_NEAR(got.sx, want.sx, 1e-4) << when;
  EXPECT_NEAR(got.sy, want.sy, 1e-4) << when;
  EXPECT_NEAR(got.rot, want.rot, 1e-3) << when;
  // Opacity is a whole number, so this tolerance accepts just one value: a fade halfway between 0
  // and 255 stands at 127.5 and has to give 128, as 127 would be off by 1.
  EXPECT_NEAR(got.opacity, want.opacity, 0.5) << when;
  EXPECT_EQ(got.visible, want.visible) << when;
}

// `make` is a function and not a finished action because the table is filled before any test has a
// world to run it in. `setUp` may be null when the default start state will do. The action must
// last exactly one second, since the test's frame counts rely on it.
struct ActionCase {
  const char* name;
  std::function<void(Node*)> setUp;  // the start state beyond position (100, 100)
  std::function<Action*()> make;     // lasts 1 s
  State mid;                         // after 0.5 s
  State end;                         // after 1 s, when the action is done
};

class ActionTable : public ::testing::TestWithParam<ActionCase> {};

// 30 frames reach the middle, 29 more stop one short of the end and the last one completes it. An
// action that ends a frame early fails the running count after 59 frames, and one that ends late
// fails the count after 60.
TEST_P(ActionTable, MidPointAndEndState) {
  const ActionCase& c = GetParam();
  ActionWorld f;
  if (c.setUp) c.setUp(f.node);
  f.node->runAction(c.make());
  f.driver.step(30);
  expectState(read(f.node), c.mid, "at 0.5 s");
  f.driver.step(29);
  EXPECT_EQ(f.node->numberOfRunningActions(), 1) << "still running one frame before the end";
  f.driver.step(1);
  expectState(read(f.node), c.end, "at 1 s");
  EXPECT_EQ(f.node->numberOfRunningActions(), 0) << "done exactly at its duration";
}

// What read() gives for the world's node before anything has run on it. Expected states are
// written as changes to this, so a case with its own setUp must spell out the values that differ.
const State kStart{100, 100, 1, 1, 0, 255, 1};
// Works on a copy, so kStart stays as it is and a case names only the fields that its action
// changes.
State with(State s, std::function<void(State&)> change) {
  change(s);
  return s;
}

// Some rows fix a rule and not just a value. ScaleBy multiplies the present scale: 2 times 3 ends
// at 6 and passes 4 halfway. RotateTo takes the shorter way and does not wrap its result, so 350
// to 10 runs up through 360 and ends at 370, while 5 to 360 runs down to 0. Repeat starts each run
// where the last one ended: two of four runs are over at half time, giving 120.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionTable,
    ::testing::Values(
        ActionCase{"MoveTo", nullptr, [] { return MoveTo::create(1, {300, 500}); },
                   with(kStart, [](State& s) { s.x = 200, s.y = 300; }),
                   with(kStart, [](State& s) { s.x = 300, s.y = 500; })},
        ActionCase{"MoveBy", nullptr, [] { return MoveBy::create(1, {50, -40}); },
                   with(kStart, [](State& s) { s.x = 125, s.y = 80; }),
                   with(kStart, [](State& s) { s.x = 150, s.y = 60; })},
        ActionCase{"ScaleToUniform", nullptr, [] { return ScaleTo::create(1, 2); },
                   with(kStart, [](State& s) { s.sx = s.sy = 1.5; }),
                   with(kStart, [](State& s) { s.sx = s.sy = 2; })},
        ActionCase{"ScaleToPerAxis", nullptr, [] { return ScaleTo::create(1, 1.0f, 0.5f); },
                   with(kStart, [](State& s) { s.sy = 0.75; }),
                   with(kStart, [](State& s) { s.sy = 0.5; })},
        ActionCase{"ScaleByUniform", [](Node* n) { n->setScale(2); },
                   [] { return ScaleBy::create(1, 3); },
                   with(kStart, [](State& s) { s.sx = s.sy = 4; }),
                   with(kStart, [](State& s) { s.sx = s.sy = 6; })},
        ActionCase{"ScaleByPerAxis", nullptr, [] { return ScaleBy::create(1, 2.0f, 0.5f); },
                   with(kStart, [](State& s) { s.sx = 1.5, s.sy = 0.75; }),
                   with(kStart, [](State& s) { s.sx = 2, s.sy = 0.5; })},
        ActionCase{"RotateTo", nullptr, [] { return RotateTo::create(1, 90); },
                   with(kStart, [](State& s) { s.rot = 45; }),
                   with(kStart, [](State& s) { s.rot = 90; })},
        // From 5° to 360° the shorter way is −5°.
        ActionCase{"RotateToShorterWayBack", [](Node* n) { n->setRotation(5); },
                   [] { return RotateTo::create(1, 360); },
                   with(kStart, [](State& s) { s.rot = 2.5; }),
                   with(kStart, [](State& s) { s.rot = 0; })},
        ActionCase{"RotateToShorterWayOverZero", [](Node* n) { n->setRotation(350); },
                   [] { return RotateTo::create(1, 10); },
                   with(kStart, [](State& s) { s.rot = 360; }),
                   with(kStart, [](State& s) { s.rot = 370; })},
        ActionCase{"RotateBy", nullptr, [] { return RotateBy::create(1, -90); },
                   with(kStart, [](State& s) { s.rot = -45; }),
                   with(kStart, [](State& s) { s.rot = -90; })},
        ActionCase{"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
                   with(kStart, [](State& s) { s.opacity = 128; }),
                   with(kStart, [](State& s) { s.opacity = 255; })},
        ActionCase{"FadeOut", nullptr, [] { return FadeOut::create(1); },
                   with(kStart, [](State& s) { s.opacity = 128; }),
                   with(kStart, [](State& s) { s.opacity = 0; })},
        ActionCase{"FadeTo", [](Node* n) { n->setOpacity(250); }, [] { return FadeTo::create(1, 150); },
                   with(kStart, [](State& s) { s.opacity = 200; }),
                   with(kStart, [](State& s) { s.opacity = 150; })},
        ActionCase{"JumpBy", nullptr, [] { return JumpBy::create(1, {100, 0}, 40, 1); },
                   with(kStart, [](State& s) { s.x = 150, s.y = 140; }),
                   with(kStart, [](State& s) { s.x = 200; })},
        // Two hops: at the middle it touches the line between them.
        ActionCase{"JumpTo", nullptr, [] { return JumpTo::create(1, {300, 200}, 20, 2); },
                   with(kStart, [](State& s) { s.x = 200, s.y = 150; }),
                   with(kStart, [](State& s) { s.x = 300, s.y = 200; })},
        ActionCase{"DelayTime", nullptr, [] { return DelayTime::create(1); }, kStart, kStart},
        ActionCase{"Sequence", nullptr,
                   [] {
                     // The half-time check falls exactly on the seam: the first move must be
                     // complete and the second must not have added anything yet.
                     return Sequence::create(
                         {MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})});
                   },
                   with(kStart, [](State& s) { s.x = 200; }),
                   with(kStart, [](State& s) { s.x = 200, s.y = 200; })},
        ActionCase{"Spawn", nullptr,
                   [] { return Spawn::create({MoveBy::create(1, {100, 0}), FadeOut::create(0.5f)}); },
                   with(kStart, [](State& s) { s.x = 150, s.opacity = 0; }),
                   with(kStart, [](State& s) { s.x = 200, s.opacity = 0; })},
        ActionCase{"Repeat", nullptr, [] { return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4); },
                   with(kStart, [](State& s) { s.x = 120; }),
                   with(kStart, [](State& s) { s.x = 140; })},
        ActionCase{"HideThenShow", nullptr,
                   [] {
                     // Hide and Show take no time, so the whole still lasts one second and the
                     // node is visible again in the frame in which the delay ends.
                     return Sequence::create({Hide::create(), DelayTime::create(1), Show::create()});
                   },
                   with(kStart, [](State& s) { s.visible = 0; }), kStart},
        ActionCase{"EaseBounceOut", nullptr,
                   [] { return EaseBounceOut::create(MoveTo::create(1, {300, 100})); },
                   with(kStart, [](State& s) { s.x = 100 + 200 * 0.765625f; }),
                   with(kStart, [](State& s) { s.x = 300; })},
        ActionCase{"EaseBackIn", nullptr,
                   [] { return EaseBackIn::create(MoveTo::create(1, {300, 100})); },
                   with(kStart, [](State& s) { s.x = 100 - 200 * 0.0876975f; }),
                   with(kStart, [](State& s) { s.x = 300; })},
        ActionCase{"EaseBackOutOfASequence", nullptr,
                   [] {
                     // The ease bends the time of the sequence as a whole. At half time the
                     // sequence is told 1.0877, which lies beyond its end, so the first move must
                     // stay complete at 200 while the second is carried on to 317.5.
                     return EaseBackOut::create(Sequence::create(
                         {MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {100, 0})}));
                   },
                   // back-out at 0.5 is 1.0877: the second move overshoots to 117.5 % of its way
                   with(kStart, [](State& s) { s.x = 300 + 100 * 0.175395f; }),
                   with(kStart, [](State& s) { s.x = 300; })}),
    [](const ::testing::TestParamInfo<ActionCase>& i) { return std::string(i.param.name); });

// The curves are free functions that map progress from 0 to 1 onto eased progress, so a plain
// function pointer is enough.
struct EaseCase {
  const char* name;
  float (*curve)(float);
  float mid;  // value at 0.5
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly because an eased action lands on its target only if the curve
// gives precisely 1. In between a curve may leave the range from 0 to 1, as the two back curves
// do.
TEST_P(EaseTable, EndPointsAreExactAndTheMiddleIsTheStandardCurve) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(c.curve(0), 0.0f);
  EXPECT_EQ(c.curve(1), 1.0f);
  EXPECT_NEAR(c.curve(0.5f), c.mid, 1e-5);
}

// BackOut is BackIn turned round, so their middles add up to 1: -0.0876975 + 1.0876975. BackInOut
// joins both halves and crosses the middle at 0.5.
INSTANTIATE_TEST_SUITE_P(Actions, EaseTable,
                         ::testing::Values(EaseCase{"BackIn", easeBackIn, -0.0876975f},
                                           EaseCase{"BackOut", easeBackOut, 1.0876975f},
                                           EaseCase{"BackInOut", easeBackInOut, 0.5f},
                                           EaseCase{"BounceOut", easeBounceOut, 0.765625f}),
                         [](const ::testing::TestParamInfo<EaseCase>& i) {
                           // GoogleTest builds the test's name from this, so case names must be
                           // unique and made of letters, digits and underscores.
                           return std::string(i.param.name);
                         });

TEST(Actions, EasedActionsEndExactlyOnTheirTarget) {
  ActionWorld f;
  Node* nodes[4];
  FiniteTimeAction* eased[4] = {
      EaseBackIn::create(MoveTo::create(0.7f, {333, 444})),
      EaseBackOut::create(MoveTo::create(0.7f, {333, 444})),
      EaseBackInOut::create(MoveTo::create(0.7f, {333, 444})),
      EaseBounceOut::create(MoveTo::create(0.7f, {333, 444})),
  };
  for (int i = 0; i < 4; ++i) {
    nodes[i] = Node::create();
    f.scene->addChild(nodes[i]);
    nodes[i]->runAction(eased[i]);
  }
  // Longer than the 0.7 s of the moves, so the nodes must also stay put after the end. The exact
  // comparison that follows leaves no room for a remainder of the curve.
  f.driver.advance(1);
  for (Node* n : nodes) EXPECT_EQ(n->getPosition(), Vec2(333, 444));
}

// Steps without length use up no frame, whether they stand at the front or at the tail. The
// zero-length MoveTo has to jump straight to its target, as there is no duration to divide by.
TEST(Actions, ZeroLengthStepsOfASequenceCompleteAtOnce) {
  ActionWorld f;
  std::vector<std::string> calls;
  f.node->runAction(Sequence::create({
      CallFunc::create([&] { calls.push_back("a"); }),
      MoveTo::create(0, {7, 8}),
      CallFunc::create([&](Node* n) { calls.push_back(n == f.node ? "b with node" : "b wrong"); }),
      DelayTime::create(0.5f),
      CallFunc::create([&] { calls.push_back("c"); }),
      Hide::create(),
  }));
  // This one frame runs both callbacks and the jump, and it also counts towards the delay. That is
  // why 28 more frames, 29 in all, still leave "c" uncalled.
  f.driver.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b with node"}));
  EXPECT_EQ(f.node->getPosition(), Vec2(7, 8));
  f.driver.step(28);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(f.node->isVisible());
  f.driver.step();  // 0.5 s: the tail of zero-length steps runs in the same frame
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_FALSE(f.node->isVisible());
  EXPECT_EQ(f.node->numberOfRunningActions(), 0);
}

// The whole sequence has a length of zero, so it must neither divide by its duration nor stay on
// the node as a running action.
TEST(Actions, ASequenceOfOnlyInstantStepsFinishesInOneFrame) {
  ActionWorld f;
  int n = 0;
  f.node->runAction(Sequence::create({CallFunc::create([&] { ++n; }), CallFunc::create([&] { ++n; }),
                                      Hide::create()}));
  f.driver.step();
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(f.node->isVisible());
  EXPECT_EQ(f.node->numberOfRunningActions(), 0);
}

TEST(Actions, RepeatForeverCarriesTheOvershootIntoTheNextCycle) {
  // 0.035 s is 2.1 frames: without the carry each cycle would lose the part of a frame past its end.
  ActionWorld f;
  int cycles = 0;
  f.node->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(0.035f, {10, 0}), CallFunc::create([&] { ++cycles; })})));
  f.driver.step(60);
  // 60 frames are one second, and 1 / 0.035 is 28.57, so 28 cycles are complete and the next is a
  // little over half done. Without the carry a cycle would take three whole frames, and only 20
  // would fit.
  EXPECT_EQ(cycles, 28);  // floor(1 / 0.035)
  EXPECT_NEAR(f.node->getPositionX(), 100 + 10 * (1.0f / 0.035f), 1e-2);
  EXPECT_EQ(f.node->numberOfRunningActions(), 1);
}

// A run adds 5 to the place where the one before stopped: 100, 105, 110, 115. The second that
// passes is far longer than the 0.3 s needed, so a fourth run would show in both numbers.
TEST(Actions, RepeatNRunsNTimesFromWhereEachRunLeftTheNode) {
  ActionWorld f;
  int calls = 0;
  f.node->runAction(Repeat::create(
      Sequence::create({MoveBy::create(0.1f, {5, 0}), CallFunc::create([&] { ++calls; })}), 3));
  f.driver.advance(1);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(f.node->getPositionX(), 115);
}

TEST(Actions, RunStopOneStopAllAndCount) {
  ActionWorld f;
  Action* move = f.node->runAction(MoveBy::create(1, {100, 0}));
  Action* fade = f.node->runAction(FadeOut::create(1));
  Action* turn = f.node->runAction(RotateBy::create(1, 90));
  turn->setTag(7);
  EXPECT_EQ(f.node->numberOfRunningActions(), 3);
  EXPECT_EQ(f.node->getActionByTag(7), turn);
  // Half a second in, the move has reached 150 and the turn 45 degrees. Both are stopped there,
  // one by pointer and one by tag, while the fade goes on to 0.
  f.driver.step(30);
  f.node->stopAction(move);
  f.node->stopActionByTag(7);
  EXPECT_EQ(f.node->numberOfRunningActions(), 1);
  f.driver.step(30);
  EXPECT_NEAR(f.node->getPositionX(), 150, 1e-3) << "a stopped move stays where it was";
  EXPECT_NEAR(f.node->getRotation(), 45, 1e-3);
  EXPECT_EQ(f.node->getOpacity(), 0);
  (void)fade;
  // Stopped before a single frame has passed, so these two moves must leave no trace in the
  // position.
  f.node->runAction(MoveBy::create(1, {10, 0}));
  f.node->runAction(MoveBy::create(1, {0, 10}));
  f.node->stopAllActions();
  EXPECT_EQ(f.node->numberOfRunningActions(), 0);
  f.driver.step(60);
  EXPECT_NEAR(f.node->getPositionX(), 150, 1e-3);
}

// Keeps the outcome independent of the order in which nodes are visited within a frame: an action
// started by a callback waits for the next frame, whichever node it runs on.
TEST(Actions, AnActionRunDuringAFrameFirstAdvancesOnTheNext) {
  ActionWorld f;
  Node* other = Node::create();
  f.scene->addChild(other);
  f.node->runAction(Sequence::create(
      {DelayTime::create(0.5f), CallFunc::create([&] { other->runAction(MoveBy::create(0.5f, {60, 0})); })}));
  f.driver.step(30);
  EXPECT_EQ(other->getPositionX(), 0) << "started this frame, not yet advanced";
  // 15 frames are half of the 0.5 s move, giving 30. Had the starting frame counted as well, it
  // would be 16 frames and 32.
  f.driver.step(15);
  EXPECT_NEAR(other->getPositionX(), 30, 1e-3);
}

// Both callbacks have no length and would run in the same frame, so the sequence has to notice
// between two steps that it has been stopped.
TEST(Actions, ACallBackThatStopsTheSequenceEndsIt) {
  ActionWorld f;
  bool after = false;
  f.node->runAction(Sequence::create({CallFunc::create([&] { f.node->stopAllActions(); }),
                                      CallFunc::create([&] { after = true; })}));
  f.driver.step(2);
  EXPECT_FALSE(after);
  EXPECT_EQ(f.node->numberOfRunningActions(), 0);
}

// Tells how many of these nodes exist. The counter is static and outlives a test, so a node left
// alive in one test would upset the check for zero in the next.
struct CountedTarget : Node {
  static inline int alive = 0;
  CountedTarget() { ++alive; }
  ~CountedTarget() override { --alive; }
};

// The scene is what keeps this node alive, so removing it inside the callback can destroy it while
// its sequence is still being worked on. The sequence must survive that, skip its last step and
// not hold on to the node.
TEST(Actions, ACallBackMayRemoveItsOwnNode) {
  ActionWorld f;
  auto* n = make<CountedTarget>();
  f.scene->addChild(n);
  bool after = false;
  n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([](Node* self) {
                                   self->removeFromParent();
                                 }),
                                 CallFunc::create([&] { after = true; })}));
  f.driver.advance(0.5);
  EXPECT_FALSE(after) << "the rest of the sequence stopped with the node";
  EXPECT_EQ(CountedTarget::alive, 0);
}

TEST(Actions, ActionsDieWithTheirNode) {
  ActionWorld f;
  auto* n = make<CountedTarget>();
  f.scene->addChild(n);
  bool called = false;
  n->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { called = true; })}));
  // Ten frames are about 0.17 s, well before the callback is due at 0.5 s, so the node is removed
  // while its action is still waiting.
  f.driver.step(10);
  f.scene->removeChild(n);
  f.driver.advance(1);
  EXPECT_FALSE(called);
  EXPECT_EQ(CountedTarget::alive, 0);
}

// Time spent outside a running scene does not count. The action waits at its start, so half a
// second after the node is added it has covered 50 and not the full 100.
TEST(Actions, ActionsRunOnlyInARunningScene) {
  ActionWorld f;
  Node* loose = Node::create();
  // Without a parent nothing else keeps the node alive over the frames below; the release() at the
  // end balances this.
  loose->retain();
  loose->runAction(MoveBy::create(1, {100, 0}));
  f.driver.advance(1);
  EXPECT_EQ(loose->getPositionX(), 0);
  f.scene->addChild(loose);
  f.driver.advance(0.5);
  EXPECT_NEAR(loose->getPositionX(), 50, 1e-3);
  loose->removeFromParent();
  loose->release();
}

TEST(Actions, OneActionRunOnTwoNodesGivesTheSecondItsOwnCopy) {
  ActionWorld f;
  Node* other = Node::create();
  f.scene->addChild(other);
  Action* a = MoveBy::create(1, {100, 0});
  f.node->runAction(a);
  // The returned pointer is the action that really runs on the second node, so a caller who wants
  // to stop or tag it must use this one and not the one passed in.
  Action* b = other->runAction(a);
  EXPECT_NE(a, b);
  EXPECT_TRUE(f.driver.logged("already running on another node"));
  f.driver.advance(1);
  // Both move by 100 from their own start, the first from 100 and the second from 0, so the two
  // runs do not share their progress.
  EXPECT_NEAR(f.node->getPositionX(), 200, 1e-3);
  EXPECT_NEAR(other->getPositionX(), 100, 1e-3);
}

TEST(Actions, ClonesStartAfresh) {
  ActionWorld f;
  auto* seq = Sequence::create({MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 30)});
  f.node->runAction(seq);
  // 45 frames are 0.75 s, in the middle of the second step. A clone that copied this progress
  // would skip the move and turn by less than 30 degrees.
  f.driver.step(45);
  Node* other = Node::create();
  f.scene->addChild(other);
  other->runAction(seq->clone());
  f.driver.advance(1);
  EXPECT_NEAR(other->getPositionX(), 10, 1e-3);
  EXPECT_NEAR(other->getRotation(), 30, 1e-3);
}

// Four frames of 0.1 s play one after another, and the eye must take over each picture's size
// along with the picture.
TEST(Actions, AnimateShowsEachFrameForItsDelayAndWholeAtItsOwnSize) {
  TestAssetFolder assets;
  ASSERT_TRUE(assets.addPicture("eye1.png", 40, 20, {255, 0, 0, 255}));
  ASSERT_TRUE(assets.addPicture("eye2.png", 60, 30, {0, 255, 0, 255}));
  ASSERT_TRUE(assets.addPicture("eye3.png", 40, 20, {0, 0, 255, 255}));
  ActionWorld f;
  Sprite* eye = Sprite::create("eye1.png");
  f.scene->addChild(eye);
  eye->runAction(Animate::create({"eye2.png", "eye3.png", "missing.png", "eye1.png"}, 0.1f));
  std::vector<std::string> shown;
  // 30 frames are 0.5 s, a little more than the 0.4 s of the animation, so the loop also sees what
  // stays after the end.
  for (int i = 0; i < 30; ++i) {
    f.driver.step();
    // Notes a name only when it changes, so the list shows the order of the pictures and not how
    // many frames each one stayed.
    if (shown.empty() || shown.back() != eye->textureName()) shown.push_back(eye->textureName());
    // A frame of another size shows whole, not cut to (or stretched over) the first one's.
    if (eye->textureName() == "eye2.png") {
      EXPECT_EQ(eye->getContentSize(), Size(60, 30));
    }
  }
  // The missing third frame keeps the second one showing; the last frame stays.
  EXPECT_EQ(shown, (std::vector<std::string>{"eye2.png", "eye3.png", "eye1.png"}));
  EXPECT_EQ(eye->getContentSize(), Size(40, 20));
  EXPECT_EQ(f.driver.countLogged("missing.png"), 1);
  EXPECT_EQ(eye->numberOfRunningActions(), 0);
}

// An action that wraps a single other one cannot exist without it, so its create() gives null. A
// sequence leaves the null part out and keeps the rest, which is why its move still brings the
// node to 101.
TEST(Actions, NullPartsAreRefusedWithALogLine) {
  ActionWorld f;
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
  auto* seq = Sequence::create({MoveBy::create(0.1f, {1, 0}), nullptr});
  ASSERT_NE(seq, nullptr);
  EXPECT_TRUE(f.driver.logged("null"));
  EXPECT_EQ(f.node->runAction(nullptr), nullptr);
  f.node->runAction(seq);
  f.driver.advance(0.5);
  EXPECT_NEAR(f.node->getPositionX(), 101, 1e-3);
}

}  // namespace
