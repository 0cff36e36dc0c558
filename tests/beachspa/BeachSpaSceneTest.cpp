// The beach spa as it is built: what a child sees before any play, what runs on its own, and the
// start-up rules (touch off for 5.5 s, the dress-up choices cleared, the girl breathing once).
#include <gtest/gtest.h>

#include <set>

#include "SpaHarness.h"
#include "beachspa/Princess_Phase3.h"
#include "components/SkeletonSprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/HeadlessDriver.h"
#include "shell/GameGlobals.h"

namespace {

using engine::Vec2;

/// The spa as it is built, before touch comes on.
struct BuiltSpa : beachspa_test::Spa {
  // Only the eyelid test passes its own seed; every other test here runs with seed 1.
  explicit BuiltSpa(uint64_t seed = 1) : beachspa_test::Spa(seed, false) {}
};

TEST(BeachSpaScene, StartsWithEveryToolWaitingAndTheTubEmpty) {
  // Both globals are set to non-zero values before the spa is built, so the zeros checked below
  // can only come from its start-up. Set after construction, they would prove nothing.
  dressUpDress = 3;
  dreesUpLips = 2;
  BuiltSpa spa;
  Princess_Phase3* v = spa.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->stepNumber(), 1);
  EXPECT_EQ(dressUpDress, 0) << "the beach spa clears the dress-up choices";
  EXPECT_EQ(dreesUpLips, 0);
  // Tools that arrive later wait 300 units right of their homes.
  EXPECT_FLOAT_EQ(v->hairShelf()->getPosition().x, 869 + 300);
  EXPECT_FLOAT_EQ(v->decoration(9)->getPosition().x, 986 + 300);
  EXPECT_FLOAT_EQ(v->decoration(9)->getPosition().y, 162);
  EXPECT_FLOAT_EQ(v->hairBrush()->getScaleX(), 0);
  EXPECT_FLOAT_EQ(v->faceBrush()->getScaleX(), 0);
  EXPECT_FALSE(v->clock()->isVisible());
  EXPECT_FALSE(v->maskColourButton(0)->isVisible());
  EXPECT_FALSE(v->nextButton()->isVisible());
  EXPECT_FALSE(v->tubDesign()->isVisible());
  EXPECT_EQ(v->shower()->getOpacity(), 150);
  EXPECT_EQ(v->towel()->getOpacity(), 150);
  EXPECT_TRUE(v->shower()->isFlipX()) << "the shower is mirrored";
  EXPECT_FLOAT_EQ(v->shower()->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(v->bathWater()->getScaleY(), 0);
  EXPECT_FLOAT_EQ(v->waterStream()->getScaleY(), 0);
  EXPECT_EQ(v->largeDrop(0)->getOpacity(), 0);
  EXPECT_EQ(v->largeDrop(0)->getParent(), v->faceSprite());
  EXPECT_EQ(v->faceSprite()->getOpacity(), 0);
  EXPECT_EQ(v->princess()->getZOrder(), 10);
  // Body and hair hang in separate layers, so the hair can have a depth of its own, here order -1.
  EXPECT_EQ(v->figureLayer(beachspa::Holder::B)->getZOrder(), -1);
  EXPECT_EQ(v->figurePart(beachspa::Body)->getParent(), v->figureLayer(beachspa::Holder::A));
  EXPECT_EQ(v->figurePart(beachspa::Hair)->getParent(), v->figureLayer(beachspa::Holder::B));
}

TEST(BeachSpaScene, TheOpeningLineAndTheSeaStartTogetherAndTouchWaitsFiveAndAHalfSeconds) {
  BuiltSpa spa;
  spa.advance(0.3);
  EXPECT_EQ(spa.effectsPlayed("sea ambiance.mp3"), 1);
  EXPECT_EQ(spa.effectsPlayed("TIME TO TAKE THE BATH NEAT THE BEACH.mp3"), 1);
  // The clock now stands at 0.3 + 5.0 = 5.3 s, just short of the 5.5 s limit; the next 0.3 s
  // brings it to 5.6 s, just past it.
  spa.advance(5.0);
  EXPECT_FALSE(spa.view->isTouchEnabled());
  spa.advance(0.3);
  EXPECT_TRUE(spa.view->isTouchEnabled());
}

// The water's height is set by hand instead of through the tap, so the threshold can be tried on
// both sides. The zero count of actions taken first shows that the single action found later is
// the breathing.
TEST(BeachSpaScene, TheGirlStartsBreathingOnceWhenTheWaterPassesFourFifths) {
  BuiltSpa spa;
  Princess_Phase3* v = spa.view;
  engine::Node* a = v->figureLayer(beachspa::Holder::A);
  spa.advance(1);
  EXPECT_EQ(a->numberOfRunningActions(), 0);
  // The limit is strict and sensitive to float precision: 0.8f widened to double is slightly more
  // than 0.8, so comparing it with a double 0.8 would already start the breathing here.
  v->bathWater()->setScale(v->bathWater()->getScaleX(), 0.8f);
  spa.advance(0.1);
  EXPECT_FALSE(v->bathBreathingStarted()) << "exactly 0.8 is not above it";
  v->bathWater()->setScale(v->bathWater()->getScaleX(), 0.81f);
  spa.driver().step();
  EXPECT_TRUE(v->bathBreathingStarted());
  EXPECT_EQ(a->numberOfRunningActions(), 1);
  EXPECT_EQ(v->figureLayer(beachspa::Holder::B)->numberOfRunningActions(), 1);
  // It does not restart: the loop keeps running from where it is.
  spa.advance(1.0);
  // A restart would put the layer back near its starting height, so one frame later y must be no
  // lower than before. This holds only while the loop is rising, so a different wait above could
  // break the check.
  const Vec2 mid = a->getPosition();
  spa.driver().step();
  EXPECT_NE(a->getPosition().y, 0.0f);
  EXPECT_GE(a->getPosition().y, mid.y);
}

TEST(BeachSpaScene, TheEyelidIntervalIsThreeFourOrFiveSecondsFixedForTheVisit) {
  std::set<float> seen;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    BuiltSpa spa(seed);
    // Comparing floats with == is sound here, because 3, 4 and 5 are represented exactly.
    const float every = spa.view->eyelidInterval();
    EXPECT_TRUE(every == 3 || every == 4 || every == 5) << every;
    seen.insert(every);
  }
  EXPECT_GE(seen.size(), 2u) << "it differs from one visit to another";
}

TEST(BeachSpaScene, AmbientMotionRunsOnItsOwn) {
  BuiltSpa spa;
  Princess_Phase3* v = spa.view;
  // Read before time advances, as this cloud starts moving straight away.
  const float cloudX = v->clouds()[0]->getPosition().x;
  spa.advance(6);
  EXPECT_GT(v->clouds()[0]->getPosition().x, cloudX) << "the first cloud drifts at once";
  EXPECT_FLOAT_EQ(v->clouds()[2]->getPosition().x, -500) << "the third waits 6 s";
  EXPECT_EQ(v->background()->numberOfRunningActions(), 1) << "the background animates from 0.1 s";
  EXPECT_GT(v->tubDesign()->numberOfRunningActions(), 0) << "the hidden tub design already breathes";
}

TEST(BeachSpaScene, PupilsFollowTheFingerAndGlideHome) {
  BuiltSpa spa;
  Princess_Phase3* v = spa.view;
  engine::Sprite* left = v->figurePart(beachspa::LeftEyeball);
  const Vec2 home = left->getPosition();
  // The target is 1000 units to the right at the same height, so the whole shift falls on x, and
  // the pupil stops 8 units from home. Home has to be read before this call moves it.
  v->charEyeRotateStart({home.x + 1000, home.y});
  EXPECT_FLOAT_EQ(left->getPosition().x, home.x + 8);
  v->charEyeRotateStop();
  spa.advance(0.25);
  EXPECT_FLOAT_EQ(left->getPosition().x, home.x);
}

}  // namespace
