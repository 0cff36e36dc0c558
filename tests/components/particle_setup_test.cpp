// Particle bursts through the headless driver: when a burst appears and where, how the one
// pending request takes the latest values, and the drawing order of the two kinds.
#include <gtest/gtest.h>

#include <algorithm>

#include "ComponentsHarness.h"
#include "components/ParticleSetup.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using components_test::Harness;

// Requests bursts from a particle layer in a running scene and checks when they appear, with which
// file, place and z-order, and what sound was recorded. Bursts are found as the layer's children
// of particle type, in child order, so their number tells whether requests fired separately or as
// one. Time moves only when a test steps it, which separates the effect of a request from that of
// the frames after it.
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
  // Checked before any frame runs: even a zero delay has to go through the scheduler, so the
  // caller sees no new child during its own call.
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

TEST_F(ParticleSetupTest, ASecondRequestWhilePendingFiresOnceAtTheFirstTimeWithTheLatestValues) {
  particles->ResetParticle(false, {100, 200}, 0.5f, true);
  h.advance(0.2);
  // Replaces all the stored values, the sound flag included, but not the deadline. The point {5,
  // 5} has no effect, since a completion burst takes its fixed place at {512, 0}.
  particles->ResetParticle(true, {5, 5}, 0.1f, false);
  h.advance(0.25);  // 0.45 s: the second request's own delay is long past, the first not yet
  EXPECT_TRUE(bursts(particles).empty());
  h.advance(0.1);
  auto b = bursts(particles);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->getFile(), ParticleSetup::kCompletionFile);
  EXPECT_EQ(b[0]->getPosition(), (engine::Vec2{512, 0})) << "completion bursts rise from the bottom centre";
  EXPECT_EQ(b[0]->getZOrder(), ParticleSetup::kCompletionZ);
  h.advance(1.0);
  EXPECT_EQ(bursts(particles).size(), 1u);
  EXPECT_TRUE(h.audio().effectsPlayed().empty()) << "the latest request asked for no sound";
}

// The completion burst is made second but must be drawn first, which shows that z-order outranks
// age. The two event bursts share a z-order, so their age decides: 200 before 600.
TEST_F(ParticleSetupTest, EventBurstsDrawAboveCompletionBurstsAndInTheOrderTheyWereMade) {
  particles->ResetParticle(false, {200, 300}, 0.0f, false);
  h.frames(2);
  particles->ResetParticle(true, {0, 0}, 0.0f, false);
  h.frames(2);
  particles->ResetParticle(false, {600, 300}, 0.0f, false);
  h.frames(2);
  auto b = bursts(particles);
  ASSERT_EQ(b.size(), 3u);
  // Draw order is z-order, ties in order of addition.
  std::vector<engine::ParticleSystem*> drawn = b;
  // The sort has to be stable to keep bursts of equal z-order in the order they were added.
  std::stable_sort(drawn.begin(), drawn.end(), [](auto* x, auto* y) { return x->getZOrder() < y->getZOrder(); });
  EXPECT_EQ(drawn[0]->getFile(), ParticleSetup::kCompletionFile);
  EXPECT_EQ(drawn[1]->getPosition().x, 200);
  EXPECT_EQ(drawn[2]->getPosition().x, 600);
  EXPECT_EQ(h.drawOrderIndex(drawn[0]) < h.drawOrderIndex(drawn[1]), true);
  EXPECT_EQ(h.drawOrderIndex(drawn[1]) < h.drawOrderIndex(drawn[2]), true);
}

TEST_F(ParticleSetupTest, NoBurstAndNoSoundOnceTheSceneIsGone) {
  particles->ResetParticle(false, {100, 100}, 1.0f, true);
  // Replaces the scene while the request is still waiting. The 2 s that follow pass its 1-s
  // deadline, so a timer that outlived the layer would be heard in the audio record.
  h.replaceWithEmptyScene();
  h.advance(2.0);
  EXPECT_TRUE(h.audio().effectsPlayed().empty());
}

}  // namespace
