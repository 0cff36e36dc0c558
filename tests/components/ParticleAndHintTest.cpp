// Particle bursts and hints through the headless driver: when a burst appears and where, how the
// one pending request takes the latest values, and how the hint pictures are reused.
#include <gtest/gtest.h>

#include <algorithm>

#include "ComponentsHarness.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace {

using components_test::Harness;

// Drives particle bursts and hint pictures on a simulated clock and checks the children,
// positions, scales and recorded sounds that result. Both fixtures put a plain layer into a
// running scene first and then add the component under test to it, so that stepping the driver
// reaches its timers and actions. The tests make a request, step to a moment just before or just
// after a deadline, and read the state there. The node pointers are plain references into the
// scene tree and are good only while that scene lives.
std::vector<engine::ParticleSystem*> bursts(ParticleSetup* layer) {
  std::vector<engine::ParticleSystem*> out;
  for (engine::Node* n : layer->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(n)) out.push_back(p);
  return out;
}

class ParticleSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = h.run(engine::Layer::create());
    particles = ParticleSetup::create();
    scene->addChild(particles, 500);
  }
  Harness h;
  engine::Layer* scene = nullptr;
  ParticleSetup* particles = nullptr;
};

TEST_F(ParticleSetupTest, ABurstWithDelayZeroFiresOnALaterFrameNeverDuringTheRequest) {
  particles->ResetParticle(false, {340, 252}, 0.0f, true);
  EXPECT_TRUE(bursts(particles).empty());
  EXPECT_TRUE(h.audio().effectsPlayed().empty()) << "nothing plays at the time of the request";
  h.frames(1);
  auto b = bursts(particles);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->getFile(), ParticleSetup::kEventFile);
  EXPECT_EQ(b[0]->getPosition(), (engine::Vec2{340, 252}));
  EXPECT_EQ(b[0]->getZOrder(), ParticleSetup::kEventZ);
  EXPECT_TRUE(b[0]->isActive());
  EXPECT_EQ(h.audio().effectsPlayed(), std::vector<std::string>{"particleSound.mp3"});
}

// The first request is due at 0.5 s. The second, made at 0.2 s, would be due at 0.3 s by its own
// delay, yet it only replaces the stored values: nothing shows at 0.45 s, and by 0.55 s there is
// one completion burst.
TEST_F(ParticleSetupTest, ASecondRequestWhilePendingFiresOnceAtTheFirstTimeWithTheLatestValues) {
  particles->ResetParticle(false, {100, 200}, 0.5f, true);
  h.advance(0.2);
  particles->ResetParticle(true, {5, 5}, 0.1f, false);
  h.advance(0.25);  // 0.45 s: the second request's own delay is long past, the first not yet
  EXPECT_TRUE(bursts(particles).empty());
  h.advance(0.1);
  auto b = bursts(particles);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->getFile(), ParticleSetup::kCompletionFile);
  EXPECT_EQ(b[0]->getPosition(), (engine::Vec2{512, 0})) << "completion bursts rise from the bottom centre";
  EXPECT_EQ(b[0]->getZOrder(), ParticleSetup::kCompletionZ);
  // The clock reaches 1.55 s here, long enough for a timer left over from the second request to
  // show itself as an extra burst.
  h.advance(1.0);
  EXPECT_EQ(bursts(particles).size(), 1u);
  EXPECT_TRUE(h.audio().effectsPlayed().empty()) << "the latest request asked for no sound";
}

TEST_F(ParticleSetupTest, EventBurstsDrawAboveCompletionBurstsAndInTheOrderTheyWereMade) {
  particles->ResetParticle(false, {200, 300}, 0.0f, false);
  // Two frames let this request fire before the next is made. Back-to-back requests would share
  // the one pending burst, and the count of three would fail.
  h.frames(2);
  particles->ResetParticle(true, {0, 0}, 0.0f, false);
  h.frames(2);
  particles->ResetParticle(false, {600, 300}, 0.0f, false);
  h.frames(2);
  auto b = bursts(particles);
  ASSERT_EQ(b.size(), 3u);
  // Draw order is z-order, ties in order of addition.
  std::vector<engine::ParticleSystem*> drawn = b;
  std::stable_sort(drawn.begin(), drawn.end(), [](auto* x, auto* y) { return x->getZOrder() < y->getZOrder(); });
  EXPECT_EQ(drawn[0]->getFile(), ParticleSetup::kCompletionFile);
  EXPECT_EQ(drawn[1]->getPosition().x, 200);
  EXPECT_EQ(drawn[2]->getPosition().x, 600);
  EXPECT_EQ(h.drawOrderIndex(drawn[0]) < h.drawOrderIndex(drawn[1]), true);
  EXPECT_EQ(h.drawOrderIndex(drawn[1]) < h.drawOrderIndex(drawn[2]), true);
}

// The burst is due at 1 s, but its scene is replaced first and the clock then runs to 2 s. Only
// the audio record is read afterwards, because the node pointers may have gone with the old scene.
TEST_F(ParticleSetupTest, NoBurstAndNoSoundOnceTheSceneIsGone) {
  particles->ResetParticle(false, {100, 100}, 1.0f, true);
  h.replaceWithEmptyScene();
  h.advance(2.0);
  EXPECT_TRUE(h.audio().effectsPlayed().empty());
}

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
  // Counted before the first hint, so the check below also fails if the marker were added on first
  // use.
  const int children = hint->getChildrenCount();
  hint->RoundHint({300, 400}, 0.001f);
  h.frames(2);
  EXPECT_EQ(hint->round()->getOpacity(), 255);
  EXPECT_NEAR(hint->round()->getScale(), 0.5f, 0.02f) << "shows practically at once at half the mean factor";
  h.advance(0.7);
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
  // Hiding must also cancel the show that is still waiting for its 0.5 s; otherwise the marker
  // would be back by 1.5 s.
  hint->HideRoundHint();
  h.advance(1.5);
  EXPECT_EQ(hint->round()->getOpacity(), 0);
  EXPECT_EQ(hint->round()->getPosition(), HintAnimation::kParked);
}

TEST_F(HintAnimationTest, OneWayHintRunsItsRepeatsAndRestsVisibleAtTheShiftedStart) {
  // The hand starts at 150, not 100, so the hint shifts the path by 50 in x. Half-way through the
  // first slide it is at 300, which puts the far end at 450: both ends are shifted alike.
  hint->OneWayHintAnimation(0.5f, 100, 100, 400, 100, 3, 1);
  h.advance(0.4);
  EXPECT_FALSE(hint->hand()->isVisible() && hint->hand()->getOpacity() > 0);
  h.advance(0.1 + 0.5);  // half-way through the first slide
  EXPECT_NEAR(hint->hand()->getPositionX(), 150 + 150, 5.0f);
  h.advance(0.5 + 1.2 * 2 + 0.25);  // past 3 × 1.2 s after the delay
  EXPECT_TRUE(hint->hand()->isVisible());
  EXPECT_EQ(hint->hand()->getOpacity(), 255);
  EXPECT_EQ(hint->hand()->getPosition(), (engine::Vec2{150, 100}));
  EXPECT_EQ(hint->hand()->numberOfRunningActions(), 0);
}

TEST_F(HintAnimationTest, ToolPutOnABreathingNodeLeavesItAtTheDesignScale) {
  engine::Sprite* tool = engine::Sprite::create("Back.png");
  scene->addChild(tool);
  hint->setScalingEffect(tool);
  h.advance(0.45);
  EXPECT_GT(tool->getScaleX(), 1.0f);
  // Called while the breathing holds the scale above 1, so an effect that returned to the scale it
  // found would end too large.
  hint->ToolPut(tool);
  h.advance(0.05);
  EXPECT_NEAR(tool->getScaleX(), 1.05f, 0.01f) << "stretched across";
  EXPECT_NEAR(tool->getScaleY(), 0.95f, 0.01f) << "and squashed";
  h.advance(1.0);
  EXPECT_FLOAT_EQ(tool->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(tool->getScaleY(), 1.0f);
  EXPECT_EQ(tool->numberOfRunningActions(), 0) << "the breathing is over";
}

TEST_F(HintAnimationTest, BlinkHintWithADelayStaysInvisibleUntilTheScaleComesBack) {
  hint->BlinkHint({500, 500}, 1.0f);
  h.advance(0.9);
  // The hand is hidden by its scale here, not by its opacity, so the scale is what has to be read.
  EXPECT_EQ(hint->hand()->getScaleX(), 0.0f);
  h.advance(0.2);
  EXPECT_EQ(hint->hand()->getScaleX(), 1.0f);
  EXPECT_EQ(hint->hand()->getPosition(), (engine::Vec2{500, 500}));
}

}  // namespace
