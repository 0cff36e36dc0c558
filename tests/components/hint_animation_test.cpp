// Hints through the headless driver: the one hand and the one round marker are reused by every
// hint, and the scale effects leave a node at its design scale.
#include <gtest/gtest.h>

#include "ComponentsHarness.h"
#include "components/HintAnimation.h"
#include "engine/render/Sprite.h"

namespace {

using components_test::Harness;

// Checks the hints by stepping a simulated clock to chosen moments and reading the hand, the round
// marker or a tool sprite. The fixture runs a plain layer as the scene and adds the hint component
// above it, so its delayed actions advance with the frames. Tests check both the middle of an
// effect and its end, where the node must be at rest with no action left on it.
class HintAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = h.run(engine::Layer::create());
    hint = HintAnimation::create();
    scene->addChild(hint, 1000);
  }
  Harness h;
  engine::Layer* scene = nullptr;
  HintAnimation* hint = nullptr;
};

TEST_F(HintAnimationTest, RoundHintTwiceMovesTheOneMarkerAndRestartsItsPulse) {
  const int children = hint->getChildrenCount();
  hint->RoundHint({300, 400}, 0.001f);
  h.frames(2);
  EXPECT_EQ(hint->round()->getOpacity(), 255);
  EXPECT_NEAR(hint->round()->getScale(), 0.5f, 0.02f) << "shows practically at once at half the mean factor";
  h.advance(0.7);
  // Made 0.7 s into the first pulse. Position and scale are read with no frame in between, so the
  // call itself must move the marker and reset it.
  hint->RoundHint({700, 200}, 0.001f);
  EXPECT_EQ(hint->getChildrenCount(), children) << "no second marker";
  EXPECT_EQ(hint->round()->getPosition(), (engine::Vec2{700, 200}));
  EXPECT_EQ(hint->round()->getScale(), 0.0f) << "the pulse restarts from scale 0";
  EXPECT_EQ(hint->round()->getZOrder(), 100000);
  h.advance(0.26);
  EXPECT_GT(hint->round()->getScale(), 0.3f);
  EXPECT_LT(hint->round()->getScale(), 0.5f);
}

TEST_F(HintAnimationTest, HideRoundHintRightAfterRoundHintLeavesNothingVisible) {
  hint->RoundHint({300, 400}, 0.5f);
  hint->HideRoundHint();
  h.advance(1.5);
  EXPECT_EQ(hint->round()->getOpacity(), 0);
  EXPECT_EQ(hint->round()->getPosition(), HintAnimation::kParked);
}

TEST_F(HintAnimationTest, OneWayHintRunsItsRepeatsAndRestsVisibleAtTheShiftedStart) {
  hint->OneWayHintAnimation(0.5f, 100, 100, 400, 100, 3, 1);
  h.advance(0.4);
  EXPECT_FALSE(hint->hand()->isVisible() && hint->hand()->getOpacity() > 0);
  h.advance(0.1 + 0.5);  // half-way through the first slide
  EXPECT_NEAR(hint->hand()->getPositionX(), 150 + 150, 5.0f);
  // The clock stands at 4.15 s after this step. The three rounds end at 0.5 + 3 × 1.2 = 4.1 s,
  // which leaves 0.05 s of slack.
  h.advance(0.5 + 1.2 * 2 + 0.25);  // past 3 × 1.2 s after the delay
  EXPECT_TRUE(hint->hand()->isVisible());
  EXPECT_EQ(hint->hand()->getOpacity(), 255);
  EXPECT_EQ(hint->hand()->getPosition(), (engine::Vec2{150, 100}));
  EXPECT_EQ(hint->hand()->numberOfRunningActions(), 0);
}

// The hand is moved to its start at once but stays transparent until 1.0 s. It reaches the far end
// at 2.0 s, so one leg takes a second; two trips there and back then end at 5.0 s, and the last
// check comes at 5.1 s.
TEST_F(HintAnimationTest, TwoWayHintAppearsAfterItsDelayAndRestsAtTheStart) {
  hint->TwoWayHintAnimation(1.0f, 200, 300, 600, 300, 2, 1);
  h.advance(0.9);
  EXPECT_EQ(hint->hand()->getOpacity(), 0) << "a parked hand shows only once the delay has passed";
  EXPECT_EQ(hint->hand()->getPosition(), (engine::Vec2{200, 300})) << "no shift on the two-way hint";
  h.advance(0.1 + 1.0);
  EXPECT_EQ(hint->hand()->getOpacity(), 255);
  EXPECT_NEAR(hint->hand()->getPositionX(), 600, 1.0f);
  h.advance(3.1);
  EXPECT_EQ(hint->hand()->getPosition(), (engine::Vec2{200, 300}));
  EXPECT_EQ(hint->hand()->numberOfRunningActions(), 0);
}

TEST_F(HintAnimationTest, ToolPutOnABreathingNodeLeavesItAtTheDesignScale) {
  engine::Sprite* tool = engine::Sprite::create("Back.png");
  scene->addChild(tool);
  hint->setScalingEffect(tool);
  h.advance(0.45);
  EXPECT_GT(tool->getScaleX(), 1.0f);
  hint->ToolPut(tool);
  h.advance(0.05);
  EXPECT_NEAR(tool->getScaleX(), 1.05f, 0.01f) << "stretched across";
  EXPECT_NEAR(tool->getScaleY(), 0.95f, 0.01f) << "and squashed";
  // One second is enough for the squash to end. The action count matters as well as the scale,
  // since breathing that went on could pass through 1 at this moment.
  h.advance(1.0);
  EXPECT_FLOAT_EQ(tool->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(tool->getScaleY(), 1.0f);
  EXPECT_EQ(tool->numberOfRunningActions(), 0) << "the breathing is over";
}

TEST_F(HintAnimationTest, BlinkHintWithADelayStaysInvisibleUntilTheScaleComesBack) {
  hint->BlinkHint({500, 500}, 1.0f);
  h.advance(0.9);
  EXPECT_EQ(hint->hand()->getScaleX(), 0.0f);
  h.advance(0.2);
  EXPECT_EQ(hint->hand()->getScaleX(), 1.0f);
  EXPECT_EQ(hint->hand()->getPosition(), (engine::Vec2{500, 500}));
}

}  // namespace
