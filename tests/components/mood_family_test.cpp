// The mood family through a small test scene that configures it the way an activity does: the
// timers run on the scene node and call the scene's own entry points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ComponentsHarness.h"
#include "components/FollowingPupils.h"
#include "components/MoodFamily.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

using components_test::Harness;

// A scene with one or four skeleton characters and the family's entry points, counting the calls
// the timers make.
class MoodScene : public engine::Layer {
 public:
  // Returns null when init fails, after deleting the half-made scene. The settings are stored
  // before init runs, because init builds the characters and configures the family from them;
  // setting them later would have no effect.
  static MoodScene* create(const MoodFamily::Config& config, int characters = 1) {
    auto* s = new MoodScene();
    s->config_ = config;
    s->characters_ = characters;
    if (!s->init()) {
      delete s;
      return nullptr;
    }
    s->autorelease();
    return s;
  }
  bool init() override {
    if (!Layer::init()) return false;
    for (int i = 0; i < characters_; ++i) {
      // One skeleton per character, 100 units apart: four of them stand at x = 300, 400, 500 and
      // 600. The order of adding is the index that girl(i) uses later.
      engine::SkeletonNode* girl = engine::SkeletonNode::create("bath view.json", "bath view.atlas", 1);
      girl->setAnimation(0, "Idle", true);
      girl->setPosition(300 + 100 * i, 200);
      addChild(girl, 5);
      mood.addCharacter(girl);
    }
    mood.configure(config_);
    // This only names the replacement pictures. The hair stays dry until a test calls
    // setSlotPicturesShown(true).
    mood.setSlotPictures(MoodFamily::kWetHair);
    // The timers get the scene's methods rather than the family's own, so each call they make
    // passes through the lines that record its time.
    mood.bind(this, &MoodScene::eyeBlink, &MoodScene::sadeyeblink, &MoodScene::idleSad,
              &MoodScene::setAnimationVar, &MoodScene::happyExpression);
    // Comes last, when the characters, the settings and the callbacks are all in place for the
    // timers to use.
    mood.start();
    return true;
  }

  // The scene's entry points, as every activity keeps them.
  void eyeBlink(float) { blinks.push_back(Harness::now()); mood.eyeBlink(); }
  // Notes the engine time in seconds before passing the call on, so the vectors hold the calls in
  // order of time and their sizes are the call counts.
  void sadeyeblink(float) { sadBlinks.push_back(Harness::now()); mood.sadEyeBlink(); }
  void idleSad(float) { lookArounds.push_back(Harness::now()); mood.idleSad(); }
  void happyExpression(float) { happyFaces.push_back(Harness::now()); mood.happyExpression(); }
  void setAnimationVar(float) { mood.setAnimationVar(); }
  /// A tool picked up: the reaction (when not busy), then the tap, whatever happened.
  void pickUpTool(const char* reaction = "Down_Right_Happy") {
    // react returns false while an earlier reaction still holds, so reactions lists the accepted
    // pick-ups and not the attempts.
    if (mood.react(reaction)) reactions.push_back(Harness::now());
  }

  engine::SkeletonNode* girl(int i = 0) const { return mood.character(i); }

  // Public so that tests can call a member directly, without a timer and without leaving a record
  // in the vectors below.
  MoodFamily mood;
  std::vector<double> blinks, sadBlinks, lookArounds, happyFaces, reactions;

 private:
  MoodFamily::Config config_;
  int characters_ = 1;
};

// The values are positional: the first is the inactivity delay of 35 s that the timing checks
// below count from, the second is the table of look-around animations.
MoodFamily::Config bathConfig() {
  return {35.0f, MoodFamily::kBathLookAround, "HMMM.mp3", 0, true};
}

class MoodFamilyTest : public ::testing::Test {
 protected:
  // Constructed anew for every test. The scene is left to the test, since the settings and the
  // number of characters differ.
  Harness h;
};

// The reaction at 10 s moves the sad moment to 45 s. Had the refused pick-up at 11 s reset the
// timer too, it would be 46 s and the check at 45.2 s would find no look-around.
TEST_F(MoodFamilyTest, ToolPickedUpTwiceWithinTheHoldReactsOnceAndResetsTheSadTimerOnce) {
  MoodScene* scene = h.run(MoodScene::create(bathConfig()));
  h.advance(10.0);
  scene->pickUpTool();
  h.advance(1.0);
  scene->pickUpTool("Up_Left_Happy");  // 1 s later: still busy, no second reaction, no second reset
  ASSERT_EQ(scene->reactions.size(), 1u);
  EXPECT_EQ(h.animation(scene->girl()), "Down_Right_Happy") << "the first reaction goes on playing";

  // advance takes a duration, so subtracting the current time lands the clock on 44.9 s whatever
  // was stepped before.
  h.advance(44.9 - h.now());
  EXPECT_TRUE(scene->lookArounds.empty());
  h.advance(0.3);
  ASSERT_EQ(scene->lookArounds.size(), 1u) << "sad 35 s after the one reaction, at 45 s";
  EXPECT_NEAR(scene->lookArounds[0], 45.0, 0.05);

  // The busy flag clears within 1.8 s, so a later pick-up reacts again and resets the timer.
  scene->pickUpTool();
  EXPECT_EQ(scene->reactions.size(), 2u);
  // Look-arounds come 3 s apart, so without the reset a second one would have arrived at 48 s,
  // before this step ends at 50.2 s.
  h.advance(5.0);
  EXPECT_EQ(scene->lookArounds.size(), 1u);
}

TEST_F(MoodFamilyTest, ReactionsComeAtMostOncePerHold) {
  MoodScene* scene = h.run(MoodScene::create(bathConfig()));
  for (int i = 0; i < 40; ++i) {  // a pick-up every 0.25 s for 10 s
    scene->pickUpTool();
    h.advance(0.25);
  }
  // Pick-ups fall on multiples of 0.25 s up to 9.75 s. If the flag clears 1.8 s after each
  // reaction, they succeed at 0, 2, 4, 6 and 8 s, which makes five. If it clears on a steady 1.8-s
  // beat, they succeed at 0, 2, 3.75, 5.5, 7.25 and 9 s, which makes six. Both are accepted.
  ASSERT_GE(scene->reactions.size(), 5u);
  for (size_t i = 1; i < scene->reactions.size(); ++i)
    EXPECT_LE(scene->reactions[i] - scene->reactions[i - 1], 1.8 + 0.25 + 0.02);
  for (size_t i = 1; i < scene->reactions.size(); ++i)
    EXPECT_GT(scene->reactions[i] - scene->reactions[i - 1], 0.2);
  // The loose lower limit on the gaps would let a much shorter hold through; this cap on the count
  // is what rules it out.
  EXPECT_LE(scene->reactions.size(), 6u);
}

// The scene text is only a label for failure messages; delay is the inactivity delay in seconds.
struct DelayCase {
  const char* scene;
  float delay;
};

// One driver per case (the engine's director is shared), so no fixture here.
TEST(MoodFamilyDelays, WithNoTouchTheCharacterTurnsSadAtItsDelayAndLooksAround101Times) {
  const DelayCase cases[] = {{"bath", 35}, {"pool and beach spa", 25}, {"dance party and level", 15}};
  for (const DelayCase& c : cases) {
    // A new harness per case starts the clock again near zero, which lets the expected times below
    // be written as the delay plus multiples of 3 s.
    Harness run;
    MoodFamily::Config config = bathConfig();
    config.inactivityDelay = c.delay;
    MoodScene* scene = run.run(MoodScene::create(config));
    run.advance(c.delay - 0.1);
    EXPECT_TRUE(scene->lookArounds.empty()) << c.scene;
    EXPECT_TRUE(scene->sadBlinks.empty()) << c.scene;
    // The first look-around is followed by 100 more at 3-s steps, so with a delay of 35 s the last
    // is at 335 s. Running on to 355 s would expose a 102nd.
    run.advance(c.delay + 3.0 * 100 + 20 - run.now());
    ASSERT_EQ(scene->lookArounds.size(), 101u) << c.scene;
    for (size_t i = 0; i < scene->lookArounds.size(); ++i)
      ASSERT_NEAR(scene->lookArounds[i], c.delay + 3.0 * static_cast<double>(i), 0.05) << c.scene << i;
    // Sad from the first look-around on: the calm blink stops, the sad one takes over.
    for (double t : scene->blinks) EXPECT_LT(t, c.delay + 0.01) << c.scene;
    EXPECT_GT(scene->sadBlinks.size(), 100u) << c.scene;
  }
}

// Sadness began at 35 s, and the reaction comes at 40 s. The next look-around would have been at
// 41 s, inside the 2.9 s that must stay quiet. The calm blink returns at 43 s, and the last check
// at 63.1 s is still before the next sad moment at 75 s.
TEST_F(MoodFamilyTest, AReactionWhileSadCancelsTheSadBlinkAtOnce) {
  MoodScene* scene = h.run(MoodScene::create(bathConfig()));
  h.advance(40.0);
  ASSERT_FALSE(scene->lookArounds.empty());
  ASSERT_FALSE(scene->sadBlinks.empty());
  const size_t sadBefore = scene->sadBlinks.size();
  const size_t lookBefore = scene->lookArounds.size();
  const size_t calmBefore = scene->blinks.size();
  scene->pickUpTool();
  const double reactedAt = h.now();
  h.advance(2.9);
  EXPECT_EQ(scene->sadBlinks.size(), sadBefore);
  EXPECT_EQ(scene->lookArounds.size(), lookBefore);
  EXPECT_EQ(scene->blinks.size(), calmBefore) << "the calm blink comes 3 s after the reaction";
  h.advance(0.2);
  ASSERT_EQ(scene->blinks.size(), calmBefore + 1);
  EXPECT_NEAR(scene->blinks.back(), reactedAt + 3.0, 0.05);
  h.advance(20.0);
  EXPECT_EQ(scene->sadBlinks.size(), sadBefore);
}

TEST_F(MoodFamilyTest, WetHairPicturesSurviveEveryMoodAnimationAndTheSetupPoseReset) {
  MoodScene* scene = h.run(MoodScene::create(bathConfig()));
  engine::SkeletonNode* girl = scene->girl();
  // Read before the wet pictures are shown, to have the atlas picture to compare with at the end.
  const std::string dry = h.slotPicture(girl, "Hair_1");
  scene->mood.setSlotPicturesShown(true);
  auto expectWet = [&](const char* when) {
    EXPECT_EQ(h.slotPicture(girl, "Hair_1"), "hair3.png") << when;
    EXPECT_EQ(h.slotPicture(girl, "Hair_2"), "hair2.png") << when;
    EXPECT_EQ(h.slotPicture(girl, "Hair_3"), "hair1.png") << when;
  };
  h.advance(0.1);
  expectWet("at once");
  h.advance(3.0);
  ASSERT_FALSE(scene->blinks.empty());
  expectWet("after a blink");
  scene->pickUpTool();
  h.advance(0.5);
  expectWet("after a reaction");
  // Called directly and checked with no frame in between, so the wet hair must be back by the time
  // the call returns.
  scene->happyExpression(0);
  expectWet("right after the happy face's setup-pose reset");
  h.advance(0.5);
  expectWet("while the happy face plays");
  h.advance(45.0);
  ASSERT_FALSE(scene->lookArounds.empty());
  expectWet("after look-arounds and sad blinks");

  // Switching the pictures off is followed by a happy face because its setup-pose reset is what
  // puts the atlas pictures back into the slots.
  scene->mood.setSlotPicturesShown(false);  // the dryer starts
  scene->happyExpression(0);
  h.advance(0.1);
  EXPECT_EQ(h.slotPicture(girl, "Hair_1"), dry) << "the setup pose brings the dry hair back";
}

// The test skeleton's mood animations key no hair slot, so the timeline above cannot tell whether a
// member re-applies the wet hair itself. Here an animation key is played by hand: the slots go back
// to their setup pictures just before each member runs, and the member alone must bring the wet
// hair back before its animation.
struct MemberCase {
  const char* member;
  std::function<void(MoodScene*)> call;
};

TEST_F(MoodFamilyTest, EveryMoodMemberReappliesTheWetHairBeforeItsAnimation) {
  const MemberCase cases[] = {
      {"eyeBlink", [](MoodScene* s) { s->mood.eyeBlink(); }},
      {"sadeyeblink", [](MoodScene* s) { s->mood.sadEyeBlink(); }},
      {"idleSad", [](MoodScene* s) { s->mood.idleSad(); }},
      {"happyExpression", [](MoodScene* s) { s->mood.happyExpression(); }},
      {"pick-up reaction", [](MoodScene* s) { ASSERT_TRUE(s->mood.react("Down_Right_Happy")); }},
      {"reaction keeping the timers",
       [](MoodScene* s) { ASSERT_TRUE(s->mood.reactKeepingTimers("Up_Happy", MoodFamily::Play::Once)); }},
  };
  MoodScene* scene = h.run(MoodScene::create(bathConfig()));
  engine::SkeletonNode* girl = scene->girl();
  const std::string dry = h.slotPicture(girl, "Hair_1");
  scene->mood.setSlotPicturesShown(true);
  // The six cases take 12 s in all, well short of the 35-s delay, so no look-around from the
  // timers mixes in.
  for (const MemberCase& c : cases) {
    h.advance(2.0);  // the 1.8-s hold is over, so each reaction starts
    girl->setSlotsToSetupPose();  // an animation key put the dry hair back
    ASSERT_EQ(h.slotPicture(girl, "Hair_1"), dry) << c.member;
    // No frame runs between the reset and the checks, so no timer or other member can have
    // restored the hair on this one's behalf.
    c.call(scene);
    EXPECT_EQ(h.slotPicture(girl, "Hair_1"), "hair3.png") << c.member;
    EXPECT_EQ(h.slotPicture(girl, "Hair_2"), "hair2.png") << c.member;
    EXPECT_EQ(h.slotPicture(girl, "Hair_3"), "hair1.png") << c.member;
  }
}

TEST_F(MoodFamilyTest, TheBathLookAroundPlaysItsSoundOnlyInCasesZeroAndTwo) {
  MoodScene* scene = h.run(MoodScene::create(bathConfig()));
  engine::seedRandom(7);
  int withSound = 0;
  for (int i = 0; i < 30; ++i) {
    h.audio().clearCalls();
    // peekRandom reseeds the sequence, so the first number idleSad draws is this same one. A draw
    // of 12, for example, gives 12 % 5 = 2: row 2 of the table, with the sound. An extra draw made
    // earlier in idleSad would break the match.
    const uint32_t peek = h.peekRandom();
    scene->idleSad(0);
    const bool rotated = !h.audio().effectsPlayed().empty();
    EXPECT_EQ(rotated, peek % 5 == 0 || peek % 5 == 2);
    if (rotated) {
      ++withSound;
      EXPECT_EQ(h.audio().effectsPlayed()[0], "EYE ROTATE .mp3");
    }
    const char* expected = MoodFamily::kBathLookAround[peek % 5].animations[0];
    EXPECT_EQ(h.animation(scene->girl()), expected);
  }
  // Guards against a run in which no draw gave 0 or 2, where the sound's name would go unchecked.
  EXPECT_GT(withSound, 0);
}

TEST_F(MoodFamilyTest, TheLevelScreenMovesFourCharactersByItsTableAndEndsTheHappySpells) {
  MoodFamily::Config level{15.0f, MoodFamily::kLevelLookAround, nullptr, 10.0f, false};
  MoodScene* scene = h.run(MoodScene::create(level, 4));
  h.advance(14.9);
  EXPECT_EQ(scene->happyFaces.size(), 1u) << "happy every 10 s until the first look-around";
  // Peeked at 14.9 s, just ahead of the look-around at 15 s, because any draw in between would use
  // up the number. The one draw picks a row, and each character takes its own column of it.
  const uint32_t peek = h.peekRandom();
  h.advance(0.2);
  ASSERT_EQ(scene->lookArounds.size(), 1u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(h.animation(scene->girl(i)), MoodFamily::kLevelLookAround[peek % 5].animations[static_cast<size_t>(i)]) << i;
  // Runs to 45.1 s. Happy faces still coming every 10 s would have been added at 20, 30 and 40 s.
  h.advance(30.0);
  EXPECT_EQ(scene->happyFaces.size(), 1u);
}

TEST_F(MoodFamilyTest, DressUpPupilsNeverPassTheClampAndMoveByTheSameOffset) {
  engine::Layer* layer = h.run(engine::Layer::create());
  engine::Sprite* left = engine::Sprite::create("eye_1.png");
  engine::Sprite* right = engine::Sprite::create("eye_2.png");
  left->setPosition(380, 520);
  right->setPosition(430, 522);
  layer->addChild(left);
  layer->addChild(right);
  FollowingPupils pupils;
  // The pupils are added after being positioned, since the place they have now is the home that
  // offsets and jumpHome refer to.
  pupils.addPupil(left);
  pupils.addPupil(right);
  const float maxX = 414, minY = 494, k = FollowingPupils::kFollowB;
  // The furthest offset allowed, measured from the left pupil's home: 34 × k to the right and 26 ×
  // k down. The fingers lie beyond both limits, beyond one, inside them and exactly on the corner.
  const engine::Vec2 limit{(maxX - 380) * k, (minY - 520) * k};
  const engine::Vec2 fingers[] = {{2000, -500}, {1024, 0}, {0, 768}, {414, 494}, {300, 600}, {5000, 5000}};
  for (engine::Vec2 f : fingers) {
    pupils.followDressUp(f, maxX, minY);
    engine::Vec2 dl = left->getPosition() - engine::Vec2{380, 520};
    engine::Vec2 dr = right->getPosition() - engine::Vec2{430, 522};
    EXPECT_LE(dl.x, limit.x + 1e-4f);
    EXPECT_GE(dl.y, limit.y - 1e-4f);
    EXPECT_FLOAT_EQ(dl.x, dr.x);
    EXPECT_FLOAT_EQ(dl.y, dr.y);
  }
  pupils.jumpHome();
  EXPECT_EQ(left->getPosition(), (engine::Vec2{380, 520}));
  EXPECT_EQ(right->getPosition(), (engine::Vec2{430, 522}));
}

TEST_F(MoodFamilyTest, KindAPupilsLookAtTheFingerAndGlideHome) {
  engine::Layer* layer = h.run(engine::Layer::create());
  engine::Sprite* pupil = engine::Sprite::create("eye_1.png");
  pupil->setPosition(100, 100);
  layer->addChild(pupil);
  FollowingPupils pupils;
  pupils.addPupil(pupil);
  // A finger 500 units to the right moves the pupil by just 4, and the call sets this at once,
  // with no frame needed.
  pupils.followA({600, 100});
  EXPECT_NEAR(pupil->getPositionX(), 104.0f, 1e-3f);
  pupils.glideHome();
  h.advance(0.1);
  EXPECT_GT(pupil->getPositionX(), 100.0f);
  h.advance(0.15);
  EXPECT_NEAR(pupil->getPositionX(), 100.0f, 1e-3f);
}

TEST_F(MoodFamilyTest, BreathingHoldersSwellAndSettle) {
  engine::Layer* layer = h.run(engine::Layer::create());
  engine::Node* holder = engine::Node::create();
  layer->addChild(holder);
  // The holder is to rise by 3 and swell to 1.01, then return to its place. It has swelled fully
  // at 2 s and is back at rest at 5 s.
  const MoodFamily::Breath breath[] = {{holder, {0, 3}, {0, 0}, 1.01f}};
  MoodFamily::startBreathing(breath);
  h.advance(2.0);
  EXPECT_NEAR(holder->getScaleX(), 1.01f, 1e-3f);
  EXPECT_NEAR(holder->getPositionY(), 3.0f, 0.05f);
  h.advance(3.0);
  EXPECT_NEAR(holder->getScaleX(), 1.0f, 1e-3f);
  EXPECT_NEAR(holder->getPositionY(), 0.0f, 0.05f);
}

TEST_F(MoodFamilyTest, TheBoysFrameBlinkShowsItsEyelidOnlyWhileItBlinks) {
  engine::Layer* layer = h.run(engine::Layer::create());
  engine::Sprite* eyelid = engine::Sprite::create("eye_1.png");
  eyelid->setOpacity(0);
  layer->addChild(eyelid);
  constexpr const char* kFrames[] = {"eye_1.png", "eye_2.png", "eye_1.png"};
  MoodFamily::frameBlink(eyelid, {kFrames, 2.09f, true});
  h.advance(2.0);
  EXPECT_EQ(eyelid->getOpacity(), 0);
  // The wait ends at 2.09 s and the fade at 2.10 s, so 2.25 s is 0.15 s into the frames. Only the
  // middle picture differs from the other two, so seeing it proves that the frames advance.
  h.advance(0.09 + 0.01 + 0.15);  // the fade in, then into the second frame
  EXPECT_EQ(eyelid->getOpacity(), 255);
  EXPECT_EQ(eyelid->textureName(), "eye_2.png");
  h.advance(0.3);
  EXPECT_EQ(eyelid->getOpacity(), 0);
  // With no action left, the blink has run once and will not repeat by itself.
  EXPECT_EQ(eyelid->numberOfRunningActions(), 0);
}

}  // namespace
